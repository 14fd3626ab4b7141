/*
 * Lists the boards as buttons, and lets a tap choose an owned one, explain how one is earned, lead
 * to the shop when the balance is short, or ask before buying. The profile changes only in the
 * server's answers, which hold handles to the widgets and a plain pointer to the contexts, because
 * the page may be gone by then. A new choice only redraws the marks, while a purchase rebuilds the
 * grid, as an owned board moves to the front.
 */
#include "meta/cosmetics/locations_menu_ui.h"

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/battle/lib_board.h"
#include "data/battle/library_data.h"
#include "data/rest/cosmetics.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "meta/cosmetics/short_balance_question.h"
#include "meta/shop/buy_popup.h"
#include "platform/analytics_manager.h"
#include "platform/sprites_asset.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "ui/framework/currency_views.h"
#include "ui/framework/localization_text.h"

namespace qx {

// A button

QX_BEHAVIOUR(LocationButton);
QX_FIELDS(LocationButton, Widget, _button, _icon, _title, _currentMark, _lockMark, _price);

void LocationButton::OnCreate() {
  _button->onClick.Connect(this, &LocationButton::Clicked);
}

void LocationButton::Init(LocationsMenuUi& menu, Ref<LibBoard> board) {
  _menu = &menu;
  _board = std::move(board);
  _icon->SetSprite(SpritesAsset::GetSprite(_board->uiFullIcon));
  _title->SetText(_board->title);
  Refresh();
}

int LocationButton::id() const {
  return _board->id;
}

void LocationButton::Refresh() {
  const ProfileContext& profile = _menu->contexts().profile;
  const bool owned = LocationsMenuUi::IsOwned(profile, _board->id);
  _icon->SetGrey(!owned);
  // The current id is compared only for an owned board, so a locked one never carries the mark of
  // the chosen.
  _currentMark->SetActive(owned && profile.currentBoard().value == _board->id);
  _lockMark->SetActive(!owned);
  // The test for a price comes last and guards the dereference below. A board that is for sale but
  // has no price shows the lock alone.
  const bool forSale = !owned && _board->caseAchive == ItemCaseGetType::BUY && _board->price;
  _price->SetActive(forSale);
  if (forSale) {
    _price->Set(*_board->price);
  }
}

void LocationButton::Clicked() {
  Contexts& contexts = _menu->contexts();
  if (LocationsMenuUi::IsOwned(contexts.profile, _board->id)) {
    // A tap on the board already in use sends nothing.
    if (contexts.profile.currentBoard().value != _board->id) {
      _menu->SetNewBoard(_board->id);
    }
    return;
  }
  // Past this point the board has a price, and both the balance check and the question below rely
  // on it.
  if (_board->caseAchive == ItemCaseGetType::CONDITION || !_board->price) {
    SharedUI().bubble->Init(_board->unlockDescription, transform());
    return;
  }
  if (!ProfileExtension::EnoughCurrency(contexts.profile, *_board->price)) {
    AskToBuyInShop(contexts, _board->price->type);
    return;
  }
  // The question can outlast the button, for example when the grid is rebuilt, so the answer goes
  // through a handle and does nothing once the button is gone.
  const Handle<LocationButton> self = this;
  SharedUI().buy->Init(
      [self] {
        if (self) {
          self->Buy();
        }
      },
      "str_buy", "str_buy_in_shop_body", *_board->price,
      MakeCurrency(CurrencyType::BOARD, 1, _board->id));
}

// The balance may have fallen while the question stood, and the answer may come after the
// button has gone; the profile changes all the same.
void LocationButton::Buy() {
  Contexts& contexts = _menu->contexts();
  // Two guards against paying twice: a purchase still awaiting its answer, and a board that became
  // owned while the question stood.
  if (_buying || LocationsMenuUi::IsOwned(contexts.profile, _board->id)) {
    return;
  }
  if (!ProfileExtension::EnoughCurrency(contexts.profile, *_board->price)) {
    AskToBuyInShop(contexts, _board->price->type);
    return;
  }
  _buying = true;
  const Handle<LocationButton> self = this;
  const Handle<LocationsMenuUi> menu = _menu;
  Contexts* shared = &contexts;
  RestOf(contexts).BoardsBuy(
      _board->id, [shared, self, menu, board = _board](const Ref<BoardsBuyRes>& answer) {
        if (self) {
          self->_buying = false;
        }
        // Done before `unlock` is looked at, so that the balance follows the server's answer also
        // when the board was not granted.
        ProfileExtension::UpdateCurrency(*shared, answer->currency);
        if (!answer->unlock) {
          return;
        }
        AnalyticsManager::LogEvent("Board buy", {{"Board", board->name}, {"Board id", board->id}});
        // In place: no screen listens to the owned boards.
        List<int>& owned = shared->profile.boards().value;
        // The list may already hold the id by the time the answer comes, and adding it again would
        // leave a duplicate.
        if (!owned.Contains(board->id)) {
          owned.push_back(board->id);
        }
        // The page is tested apart from the button, as a rebuilt grid may have dropped the button
        // while the page lives on. This Refresh destroys the old buttons, so nothing after it
        // should touch `self`.
        if (menu) {
          menu->Refresh();
        }
      });
}

// The page

QX_BEHAVIOUR(LocationsMenuUi);
QX_FIELDS(LocationsMenuUi, MenuBaseUI, _grid, _buttonPrefab);

List<Ref<LibBoard>> LocationsMenuUi::BoardsToShow(const ProfileContext& profile,
                                                  const LibraryData& library) {
  // Two passes over the library. With boards 1, 2, 3 and 4, where 3 is owned and 2 is hidden, the
  // first takes 3 and the second adds 1 and 4. The `hide` flag is read only in the second pass, so
  // an owned board is listed even when hidden.
  List<Ref<LibBoard>> boards = Where(
      library.boards, [&](const Ref<LibBoard>& board) { return IsOwned(profile, board->id); });
  for (const Ref<LibBoard>& board : library.boards) {
    if (!board->hide && !IsOwned(profile, board->id)) {
      boards.push_back(board);
    }
  }
  return boards;
}

bool LocationsMenuUi::IsOwned(const ProfileContext& profile, int id) {
  return profile.boards().value.Contains(id);
}

void LocationsMenuUi::Init(Contexts& contexts) {
  _contexts = &contexts;
}

void LocationsMenuUi::Refresh() {
  _grid->DestroyChildren();
  for (const Ref<LibBoard>& board : BoardsToShow(_contexts->profile, LibraryOf(*_contexts))) {
    _buttonPrefab.Instantiate(*_grid).Init(*this, board);
  }
}

void LocationsMenuUi::RefreshButtons() {
  for (const std::unique_ptr<Node>& child : _grid->children()) {
    if (LocationButton* button = child->Get<LocationButton>()) {
      button->Refresh();
    }
  }
}

void LocationsMenuUi::SetNewBoard(int id) {
  Contexts* contexts = _contexts;
  const Handle<LocationsMenuUi> self = this;
  RestOf(*contexts).BoardsSetCurrent(id, [contexts, self, id] {
    contexts->profile.ReplaceCurrentBoard(id);
    if (self) {
      // Choosing a board changes neither what is owned nor the order, so the marks are redrawn and
      // the buttons stay.
      self->RefreshButtons();
    }
  });
}

}  // namespace qx
