/*
 * Fills the two selectors from a profile or a library entry and turns their clicks into the
 * actions that the caller passed to Init. Buttons are connected once in OnCreate and read the
 * stored actions at click time, so a selector can be filled again for another card without
 * reconnecting. ShowUpgrade makes the choice between upgrade and info button for both owned cases.
 */
#include "meta/collection/selectors.h"

#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/player/tower_profile.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "meta/collection/collection_cards.h"
#include "meta/collection/deck_tower_item.h"
#include "profile/profile_support.h"
#include "ui/framework/localization_text.h"

namespace qx {
namespace {

// Runs a copy: the action may open another selector, which stores a new one.
void RunCopy(const Action& action) {
  // An empty action is skipped, so callers may pass none.
  if (Action run = action) {
    run();
  }
}

// The upgrade button with the price of the next level when the pieces are there, else the info
// button.
void ShowUpgrade(Button& upgradeButton, Button& infoButton, Label& costText, bool enoughPieces,
                 const std::function<int()>& goldCost) {
  // Exactly one of the two buttons is active afterwards.
  upgradeButton.SetActive(enoughPieces);
  infoButton.SetActive(!enoughPieces);
  if (enoughPieces) {
    // The price comes as a function so that the cost table is read only when the price will be
    // seen.
    costText.SetNumber(goldCost());
  }
}

}  // namespace

QX_BEHAVIOUR(TowerSelect);
QX_FIELDS(TowerSelect, Widget, _upgradeButton, _infoButton, _useButton, _costText, _tower,
          _nameText);

void TowerSelect::OnCreate() {
  // Upgrade and info lead to the same handler: both run `_onInfo`.
  _upgradeButton->onClick.Connect(this, &TowerSelect::OnInfo);
  _infoButton->onClick.Connect(this, &TowerSelect::OnInfo);
  _useButton->onClick.Connect(this, &TowerSelect::OnUse);
}

void TowerSelect::Init(Contexts& contexts, Ref<TowerProfile> profile, Action onInfo, Action onUse) {
  SetActive(true);
  _contexts = &contexts;
  _profile = std::move(profile);
  _onInfo = std::move(onInfo);
  _onUse = std::move(onUse);
  _tower->Init(contexts, _profile, {});
  const LibTower& lib = *_profile->lib;
  const LibraryData& library = LibraryOf(contexts);
  _nameText->Set(lib.title);
  _nameText->Component().SetColor(library.globals->RarityColor(lib.rarity));
  ShowUpgrade(*_upgradeButton, *_infoButton, *_costText, _profile->EnoughPieces(library),
              [&] { return library.globals->UpgradeStep(lib, _profile->level).goldCost; });
}

void TowerSelect::OnInfo() {
  RunCopy(_onInfo);
  // Hiding comes after the action, so the selector ends up hidden even if the action had made it
  // active again.
  SetActive(false);
}

void TowerSelect::OnUse() {
  RunCopy(_onUse);
  SetActive(false);
}

QX_BEHAVIOUR(DefenderSelect);
QX_FIELDS(DefenderSelect, Widget, _infoButton, _upgradeButton, _useButton, _defenderUnlocked,
          _defenderLocked, _costText);

void DefenderSelect::OnCreate() {
  _infoButton->onClick.Connect(this, &DefenderSelect::OnInfo);
  _upgradeButton->onClick.Connect(this, &DefenderSelect::OnInfo);
  // The use button is optional in the layout, hence the test before connecting.
  if (_useButton) {
    // Unlike OnInfo, this leaves the selector open; closing it is up to the action.
    _useButton->onClick.Connect(this, [this] { RunCopy(_onUseButtonClick); });
  }
}

void DefenderSelect::Init(Contexts& contexts, Ref<DefenderProfile> profile, Action onInfo,
                          Action onUseButtonClick) {
  _onUseButtonClick = std::move(onUseButtonClick);
  SetActive(true);
  _defenderUnlocked->SetActive(true);
  _defenderLocked->SetActive(false);
  _contexts = &contexts;
  _profile = std::move(profile);
  // The two Init overloads keep one of `_profile` and `_lib` set and clear the other, so no data
  // of the card shown before remains.
  _lib = nullptr;
  _onInfo = std::move(onInfo);
  const LibraryData& library = LibraryOf(contexts);
  ShowUpgrade(*_upgradeButton, *_infoButton, *_costText, _profile->EnoughPieces(library),
              [&] { return library.globals->GetDefenderGoldCost(_profile->level); });
  _defenderUnlocked->Init(contexts, _profile, {});
}

void DefenderSelect::Init(Contexts& contexts, Ref<LibDefender> lib, Action onInfo) {
  SetActive(true);
  _defenderUnlocked->SetActive(false);
  _defenderLocked->SetActive(true);
  _contexts = &contexts;
  _profile = nullptr;
  _lib = std::move(lib);
  _onInfo = std::move(onInfo);
  // Without a profile there are no pieces to count, so ShowUpgrade is bypassed and the info button
  // is set directly.
  _upgradeButton->SetActive(false);
  _infoButton->SetActive(true);
  _defenderLocked->Init(contexts, _lib, {});
}

void DefenderSelect::OnInfo() {
  RunCopy(_onInfo);
  SetActive(false);
}

}  // namespace qx
