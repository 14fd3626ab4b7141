/*
 * Shows a deck's towers on a fixed row of tiles and lets the player switch decks with numbered
 * toggles. Init sets up the toggles and the two callbacks, and Refresh then selects the current
 * deck and fills the tiles. A tap on a toggle marks it, redraws the tiles and reports the deck to
 * the owner, which stores it. InitTowers is a separate way in, which fills the same tiles from a
 * plain list of tower infos and leaves the toggles alone. While enabled, the controller also keeps
 * the board background in step with the profile.
 */
#include "meta/collection/deck_select_controller.h"

#include "data/battle/lib_board.h"
#include "data/battle/lib_tower.h"
#include "data/player/deck_profile.h"
#include "data/player/tower_info.h"
#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "meta/collection/copy_deck_controller.h"
#include "meta/collection/deck_tower_item.h"
#include "platform/sprites_asset.h"
#include "profile/profile_support.h"

namespace qx {
namespace {

// Trigger names that the toggles' animators have to know.
constexpr char kNormal[] = "Normal";
constexpr char kSelected[] = "Selected";

}  // namespace

QX_BEHAVIOUR(DeckSelectToggle);
QX_FIELDS(DeckSelectToggle, Behaviour, _toggle, _text, _animator);

void DeckSelectToggle::OnCreate() {
  _toggle->onValueChanged.Connect(this, &DeckSelectToggle::OnTap);
}

void DeckSelectToggle::Init(std::string_view name, Action action) {
  _action = std::move(action);
  _text->SetText(name);
}

void DeckSelectToggle::OnTap(bool on) {
  // The toggle being left reports as well, with `on` false, and must not run its action.
  if (on) {
    if (Action run = _action) {
      run();
    }
  }
}

QX_BEHAVIOUR(DeckSelectController);
QX_FIELDS(DeckSelectController, Behaviour, _deckSelectGroup, _deckSelectToggles, _towerItems,
          _boardBackIcon, _copyDeckButton, _copyDeckController);

void DeckSelectController::OnCreate() {
  // Keeps the contexts of an Init that came before OnCreate.
  if (!_contexts) {
    _contexts = &Contexts::sharedInstance();
  }
  // Both parts are optional; without either of them there is no copying.
  if (_copyDeckButton && _copyDeckController) {
    _copyDeckButton->onClick.Connect(
        this, [this] { _copyDeckController->Init(*_contexts, _copyDeckButton->transform()); });
  }
}

void DeckSelectController::OnEnable() {
  if (_boardBackIcon) {
    ProfileContext& profile = Contexts::sharedInstance().profile;
    if (profile.hasCurrentBoard()) {
      profile.currentBoardEntity()->AddCurrentBoardListener(this);
      _listening = true;
      // The listener hears of later changes, so the present board is drawn by hand.
      OnCurrentBoard(*profile.currentBoardEntity(), profile.currentBoard().value);
    }
  }
}

void DeckSelectController::OnDisable() {
  if (_listening) {
    Contexts::sharedInstance().profile.currentBoardEntity()->RemoveCurrentBoardListener(this);
    _listening = false;
  }
}

void DeckSelectController::OnCurrentBoard(ProfileEntity&, int value) {
  const GlobalContext& global = Contexts::sharedInstance().global;
  // Without a library, or with a board id that it does not know, the present picture stays.
  const Ref<LibBoard> board = global.hasLibrary() ? LibraryOf(*_contexts).GetBoard(value) : nullptr;
  if (_boardBackIcon && board) {
    _boardBackIcon->SetSprite(SpritesAsset::GetSprite(board->uiBackIcon));
  }
}

void DeckSelectController::Init(Contexts& contexts, TowerAction onTap, DeckAction onDeck) {
  _contexts = &contexts;
  _onTap = std::move(onTap);
  _onDeck = std::move(onDeck);
  _deckToggles = List<Handle<DeckSelectToggle>>::Empty();
  const List<Ref<DeckProfile>>& decks = contexts.profile.decks().decks;
  // The toggles are fixed and the decks are fitted to them: with 5 toggles and 3 decks the last
  // two toggles are hidden, and decks beyond the number of toggles get none.
  for (int i = 0; i < _deckSelectToggles.count(); ++i) {
    _deckSelectToggles[i]->SetActive(i < decks.count());
  }
  for (int i = 0; i < decks.count() && i < _deckSelectToggles.count(); ++i) {
    CreateDeckSelectToggle(i, WhileAlive([this, i] {
                             // The deck of this moment: a profile load keeps the deck objects, but
                             // may add decks.
                             const Ref<DeckProfile> deck = _contexts->profile.decks().decks[i];
                             RefreshTowers(deck);
                             if (DeckAction run = _onDeck) {
                               run(deck);
                             }
                           }));
  }
}

void DeckSelectController::CreateDeckSelectToggle(int index, Action action) {
  DeckSelectToggle& toggle = *_deckSelectToggles[index];
  toggle.toggle().SetGroup(_deckSelectGroup.get());
  // Toggles are added in deck order from an empty list, so an index in _deckToggles is also the
  // index of the deck. MarkSelected and Refresh rely on this.
  _deckToggles.push_back(_deckSelectToggles[index]);
  toggle.Init(std::to_string(index + 1), [this, index, action = std::move(action)] {
    MarkSelected(index);
    action();
  });
}

// An index that fits no toggle, such as -1, sets them all to normal.
void DeckSelectController::MarkSelected(int index) {
  for (int i = 0; i < _deckToggles.count(); ++i) {
    if (Animator* animator = _deckToggles[i]->animator()) {
      animator->SetTrigger(i == index ? kSelected : kNormal);
    }
  }
}

void DeckSelectController::Refresh(const Ref<DeckProfile>& currentDeck) {
  if (!_contexts || !_contexts->profile.hasDecks()) {
    return;
  }
  const List<Ref<DeckProfile>>& decks = _contexts->profile.decks().decks;
  // Compared by object; a deck that is not in the list gives -1, and then no toggle is selected.
  const int current = decks.IndexOf(currentDeck);
  if (_deckToggles.hasIndex(current)) {
    // Set silently, so that a refresh does not count as the player's choice and have the deck
    // stored again. The toggle's action does not run, hence the call of MarkSelected below.
    _deckToggles[current]->toggle().SetOnSilently(true);
  }
  MarkSelected(current);
  RefreshTowers(currentDeck);
}

void DeckSelectController::RefreshTowers(const Ref<DeckProfile>& deck) {
  // A missing deck shows no towers, and all tiles are hidden. With 4 towers and 6 tiles the last
  // two are hidden.
  const int shown = deck ? std::min(deck->towers.count(), _towerItems.count()) : 0;
  for (int i = 0; i < _towerItems.count(); ++i) {
    DeckTowerItem& item = *_towerItems[i];
    const Ref<TowerProfile> tower = i < shown ? deck->towers[i] : nullptr;
    // A tower that the library has lost leaves its tile hidden; the towers after it keep their own
    // places.
    item.SetActive(tower && tower->lib);
    if (!tower || !tower->lib) {
      continue;
    }
    // The tile hands over the tower itself, not its index, which is what the deck page compares
    // when it swaps towers.
    item.Init(*_contexts, tower, WhileAlive([this, tower] {
      if (TowerAction run = _onTap) {
        run(tower);
      }
    }));
    item.node().SetName(DeckTowerName(tower->lib->id));
  }
}

// Shows towers that need not belong to the player's profile: an id and a level are enough. `onTap`
// is kept by the tiles and not in _onTap, and may be empty, in which case a tap does nothing.
// Tiles without a tower are hidden.
void DeckSelectController::InitTowers(Contexts& contexts, const List<Ref<TowerInfo>>& towers,
                                      InfoAction onTap) {
  _contexts = &contexts;
  for (int i = 0; i < _towerItems.count(); ++i) {
    DeckTowerItem& item = *_towerItems[i];
    const Ref<TowerInfo> tower = i < towers.count() ? towers[i] : nullptr;
    item.SetActive(tower != nullptr);
    if (!tower) {
      continue;
    }
    item.Init(contexts, tower->id, tower->level, [onTap, tower] {
      if (onTap) {
        onTap(tower);
      }
    });
    item.node().SetName(DeckTowerName(tower->id));
  }
}

}  // namespace qx
