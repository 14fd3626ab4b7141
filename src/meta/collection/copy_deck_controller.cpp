/*
 * Fills the copy popup with numbered buttons and writes the current deck's towers over the deck
 * whose button is tapped. Init makes the buttons once, then on each opening shows them all and
 * hides the one of the current deck. A tap copies, saves and closes.
 */
#include "meta/collection/copy_deck_controller.h"

#include "data/player/deck_profile.h"
#include "ecs/contexts.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "profile/profile_extension.h"

namespace qx {

QX_BEHAVIOUR(CopyDeckButton);
QX_FIELDS(CopyDeckButton, Behaviour, _button, _text);

void CopyDeckButton::OnCreate() {
  _button->onClick.Connect(this, [this] {
    // Runs a copy of the action, which stays valid even if the call sets a new _action through
    // Init.
    if (Action run = _action) {
      run();
    }
  });
}

void CopyDeckButton::Init(std::string_view name, Action action) {
  _action = std::move(action);
  _text->SetText(name);
}

QX_BEHAVIOUR(CopyDeckController);
QX_FIELDS(CopyDeckController, PopupController, _copyDeckButtons, _togglePrefab, _closeButton,
          _myTransform);

void CopyDeckController::OnCreate() {
  if (_closeButton) {
    _closeButton->onClick.Connect(this, &CopyDeckController::OnClose);
  }
}

void CopyDeckController::Init(Contexts& contexts, const RectTransform& rect) {
  PopupController::Init(contexts);
  if (_myTransform) {
    _myTransform->node().SetPosition(rect.node().position());
  }
  // Read before the loop, since the first push_back would make the list non-empty and end the
  // creation after one button.
  const bool made = !_toggles.empty();
  MakeAllActive();
  const ProfileContext& profile = contexts.profile;
  const List<Ref<DeckProfile>>& decks = profile.decks().decks;
  for (int i = 0; i < decks.count(); ++i) {
    if (!made) {
      CopyDeckButton& button = _togglePrefab.Instantiate(*_copyDeckButtons);
      // The button keeps the index, not the deck, so the deck is looked up at the tap. Index 0 is
      // labelled "1".
      button.Init(std::to_string(i + 1), WhileAlive([this, i] { CopyCurrentDeckTo(i); }));
      _toggles.push_back(&button);
    }
    // A deck added after the first opening has no button, hence the index check.
    if (_toggles.hasIndex(i) && decks[i] == profile.currentDeck().value) {
      _toggles[i]->SetActive(false);
    }
  }
  Show();
}

// Undoes the hiding of the last opening, when another deck may have been the current one.
void CopyDeckController::MakeAllActive() {
  for (const auto& toggle : _toggles) {
    toggle->SetActive(true);
  }
}

void CopyDeckController::CopyCurrentDeckTo(int index) {
  ProfileContext& profile = contexts().profile;
  const List<Ref<DeckProfile>>& decks = profile.decks().decks;
  // An index that no longer fits copies and saves nothing; the popup still closes.
  if (decks.hasIndex(index)) {
    // The same tower objects, so that the copy follows their upgrades.
    decks[index]->towers = profile.currentDeck().value->towers;
    ProfileExtension::Save(contexts());
  }
  OnClose();
}

void CopyDeckController::OnClose() {
  Hide({}, /*disable=*/true, /*tutorialEvent=*/true, /*delay=*/0);
}

}  // namespace qx
