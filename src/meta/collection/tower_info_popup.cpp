/*
 * Shows one tower in a popup, either an owned one by its profile or a library one, and lets the
 * player preview and buy the next level. Both Init overloads store the tower, create the rows and
 * then call Refresh, which redraws everything from the current level. An upgrade goes from
 * OnUpgrade through the shared steps to OnUpgraded, which refreshes with animation on success. The
 * hold buttons redraw the rows with another comparison until released. With `_battleUi` set, the
 * popup shows an enemy's tower and skips the buttons and holds.
 */
#include "meta/collection/tower_info_popup.h"

#include "core/global_extension.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/player/battle_side.h"
#include "data/player/deck_profile.h"
#include "data/player/tower_profile.h"
#include "engine/text/text.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "meta/collection/collection_cards.h"
#include "meta/collection/info_popup_steps.h"
#include "meta/collection/stat_parameter_item.h"
#include "meta/collection/tower_info_parameters.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "ui/framework/controls.h"
#include "ui/framework/format_utils.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/rank_icon.h"

namespace qx {
namespace {

// The damage type and the target choice stand above the stats.
constexpr int kTextRows = 2;

// Builds a text key from the enumerator's name: one called EPIC would give str_epic. Renaming an
// enumerator therefore changes the key.
std::string RarityKey(RarityType rarity) {
  return "str_" + Text::ToLower(EnumName(rarity));
}

}  // namespace

QX_BEHAVIOUR(TowerInfoPopup);
QX_FIELDS(TowerInfoPopup, PopupController, _closeButton, _updradeButton, _useButton,
          _updradeDisableButton, _spaceButton, _buttons, _titleText, _descriptionText, _rarityText,
          _rarityImage, _raritySprites, _unlockedTowerItem, _lockedTowerItem, _parametersContainer,
          _parameterPrefab, _critDamageTransform, _critDamageText, _upgradeCostText, _scrollRect,
          _levelsTransform, _levelPrefab, _fillCullomnTowerInfo, _levelHold, _gradeHold, _tierHold,
          _holds, _battleUi, _openDescriptionPanel, _unlockDescriptionPanel, _openDescriptionText,
          _unlockRankImage);

// The entry that pays for the step from `level` to the next, or null at the highest level or where
// the table has no such entry. Steps count from the tower's start level: a tower that starts at 3
// and stands at 5 uses index 2 of its rarity.
const LibUpgradeTower* TowerInfoPopup::NextUpgrade(const LibraryData& library,
                                                   const LibTower& tower, int level) {
  const auto& byRarity = library.globals->upgradeTowers;
  const int rarity = static_cast<int>(tower.rarity);
  const int step = level - tower.startLevel;
  if (level >= tower.maxLevel || !byRarity.hasIndex(rarity) || !byRarity[rarity].hasIndex(step)) {
    return nullptr;
  }
  return byRarity[rarity][step].get();
}

// Current value and gain are turned into whole percents separately; without a gain the coloured
// part is left out.
std::string TowerInfoPopup::CritDamageText(float critDamage, std::optional<float> gain) {
  const int percent = FormatUtils::WholePercent(critDamage);
  if (!gain) {
    return Format("{0}%", percent);
  }
  return Format("{0}% <color=#0AFD00>+{1}%</color>", percent, FormatUtils::WholePercent(*gain));
}

void TowerInfoPopup::OnCreate() {
  PopupController::OnCreate();
  _closeButton->onClick.Connect(this, &TowerInfoPopup::OnClose);
  if (_updradeButton) {
    _updradeButton->onClick.Connect(this, &TowerInfoPopup::OnUpgrade);
  }
  if (_useButton) {
    _useButton->onClick.Connect(this, &TowerInfoPopup::OnUse);
  }
  if (_battleUi) {
    // The enemy's tower: neither buttons, previews nor the player's own crit damage belong here.
    _buttons->SetActive(false);
    if (_holds) {
      _holds->SetActive(false);
    }
    if (_critDamageTransform) {
      _critDamageTransform->SetActive(false);
    }
    return;
  }
  // Each hold previews one comparison, next level, first grade or next tier, and they share the
  // same way back.
  const Action reset = [this] { OnHoldReset(); };
  _levelHold->Init([this] { OnHoldButton(true, 0, false); }, reset);
  _gradeHold->Init([this] { OnHoldButton(false, 1, false); }, reset);
  _tierHold->Init([this] { OnHoldButton(false, 0, true); }, reset);
}

void TowerInfoPopup::OnDestroy() {
  // Its tweens end with it, the one that would lift the blocker too.
  SetAnimating(false);
  PopupController::OnDestroy();
}

void TowerInfoPopup::Init(Contexts& contexts, Ref<TowerProfile> profile, Action onUpgrade,
                          Action onUse) {
  // Comes first because the refresh below reads the contexts.
  PopupController::Init(contexts);
  _profile = std::move(profile);
  _lib = nullptr;
  _onUpgrade = std::move(onUpgrade);
  _onUse = std::move(onUse);
  // A request of the profile shown before no longer counts; OnUpgraded ignores its answer because
  // the profiles differ.
  _upgrading = false;
  ShowTexts(*_profile->lib);
  // Without an upgrade action the popup is for reading only and the whole button group is hidden.
  _buttons->SetActive(bool(_onUpgrade));
  _openDescriptionPanel->SetActive(false);
  _unlockDescriptionPanel->SetActive(false);
  // Rows must exist before Refresh, which fills them by index.
  CreateParameters(*_profile->lib);
  Refresh(false);
  Show();
}

void TowerInfoPopup::Init(Contexts& contexts, Ref<LibTower> lib) {
  PopupController::Init(contexts);
  _profile = nullptr;
  _lib = std::move(lib);
  _onUpgrade = nullptr;
  _onUse = nullptr;
  _upgrading = false;
  ShowTexts(*_lib);
  // In a battle OnCreate has already hidden the buttons, and how to obtain the tower is of no
  // interest there.
  if (!_battleUi) {
    _buttons->SetActive(false);
    ShowLibraryPanels(*_lib);
  }
  CreateParameters(*_lib);
  Refresh(false);
  Show();
  // Has to follow Refresh, which writes the rows without a grade and would overwrite the
  // comparison.
  if (_battleUi) {
    ShowEnemyGrade();
  }
}

// Each Init sets one of `_profile` and `_lib` and clears the other, so one of them can be used
// here once Init has run.
const LibTower& TowerInfoPopup::tower() const {
  return _profile ? *_profile->lib : *_lib;
}

// A tower without a profile is shown at its start level.
int TowerInfoPopup::shownLevel() const {
  return _profile ? _profile->level : _lib->startLevel;
}

// False without a profile, so the rows of a library tower show no next level until a hold asks for
// it.
bool TowerInfoPopup::enoughPieces() const {
  return _profile && _profile->EnoughPieces(LibraryOf(contexts()));
}

void TowerInfoPopup::ShowTexts(const LibTower& tower) {
  if (_titleText) {
    _titleText->Set(tower.title);
  }
  _descriptionText->Set(tower.description);
  _rarityText->Set(RarityKey(tower.rarity));
  const int rarity = static_cast<int>(tower.rarity);
  // A rarity without a sprite leaves the image as it was.
  if (_raritySprites.hasIndex(rarity)) {
    _rarityImage->SetSprite(_raritySprites[rarity]);
  }
  if (_scrollRect) {
    _scrollRect->SetNormalizedPosition({1, 1});
  }
}

// How a tower that the player does not own is obtained: by a rank still ahead, or as its
// description tells.
void TowerInfoPopup::ShowLibraryPanels(const LibTower& tower) {
  // Hidden up front because its active state decides further down whether the description may
  // show.
  _unlockDescriptionPanel->SetActive(false);
  const ProfileContext& profile = contexts().profile;
  // Matches by the address of the library entry, not by id. An owned tower needs no hint, so both
  // panels are hidden.
  if (AnyOf(profile.towers().towers,
            [&](const auto& owned) { return owned->lib.get() == &tower; })) {
    _openDescriptionPanel->SetActive(false);
    return;
  }
  const auto& unlocks = LibraryOf(contexts()).globals->towerUnlocks;
  const int unlock = unlocks.FindIndex([&](const auto& entry) { return entry->id == tower.id; });
  // The rank must still be ahead: with an unlock at rank 5, a player of rank 4 sees the rank icon,
  // while one of rank 5 gets the description if there is one.
  if (unlock >= 0 && profile.rank().value < unlocks[unlock]->rank) {
    _unlockDescriptionPanel->SetActive(true);
    _unlockRankImage->SetSprite(RankIcon(unlocks[unlock]->rank));
  }
  const bool described = tower.openDescription != 0 && !_unlockDescriptionPanel->activeSelf();
  if (described) {
    _openDescriptionText->Set(tower.openDescription);
  }
  _openDescriptionPanel->SetActive(described);
}

// Row 0 is the damage type, row 1 the target, and the stats follow in the order of
// ShownTowerStats. The refresh methods depend on this layout, so a new text row also needs a
// change of kTextRows.
void TowerInfoPopup::CreateParameters(const LibTower& tower) {
  _parameters.clear();
  _parametersContainer->DestroyChildren();
  const auto add = [&](std::string name) {
    StatParameterItem& row = _parameterPrefab.Instantiate(*_parametersContainer);
    row.Init(std::move(name), true);
    _parameters.push_back(Handle<StatParameterItem>(&row));
  };
  add(Localize("str_type"));
  add(Localize("str_target"));
  for (ShownStat& shown : ShownTowerStats(tower)) {
    add(std::move(shown.name));
  }
}

void TowerInfoPopup::Refresh(bool animated) {
  ShowCard();
  const int level = shownLevel();
  if (animated) {
    // The animated way redraws crit damage and buttons itself, as part of its sequence; the plain
    // way does so at once.
    AnimationRefreshParameters(level, enoughPieces(), 0, false);
  } else {
    RefreshParameters(level, enoughPieces(), 0, false);
    RefreshCritDamage(enoughPieces());
    RefreshButtons();
  }
  RefreshLevels(level);
  RefreshLevelHold();
}

void TowerInfoPopup::ShowCard() {
  _unlockedTowerItem->node().SetActive(bool(_profile));
  _lockedTowerItem->node().SetActive(!_profile);
  if (_profile) {
    // The card is not given a click action here, since the popup is already open.
    _unlockedTowerItem->Init(contexts(), _profile, nullptr);
  } else {
    _lockedTowerItem->Init(contexts(), _lib, nullptr, _battleUi);
  }
}

void TowerInfoPopup::RefreshTextRows() {
  const LibTower& lib = tower();
  const std::string damage = Text::ToLower(EnumName(lib.damageType));
  // The same lower-case name serves as text key and sprite name: an enumerator FIRE would need
  // str_fire and icon_stat_fire.
  _parameters[0]->Refresh(Localize("str_" + damage), "icon_stat_" + damage);
  _parameters[1]->Refresh(Localize("str_" + Text::ToLower(EnumName(lib.targetType))),
                          "icon_stat_target");
}

void TowerInfoPopup::RefreshParameters(int level, bool nextLevel, int grade, bool nextTier) {
  RefreshTextRows();
  const LibTower& lib = tower();
  const List<ShownStat> stats = ShownTowerStats(lib);
  for (int i = 0; i < stats.count(); ++i) {
    // The text rows shift the index, so the first stat goes to row 2.
    _parameters[kTextRows + i]->Refresh(*stats[i].stat, lib.startLevel, level, nextLevel, grade,
                                        nextTier);
  }
}

// `target` pulses, and the popup's window shakes once `action` has run.
void TowerInfoPopup::AnimationStatRefresh(Node& target, Action action, float delay, float time) {
  InfoPopupSteps::Pulse(this, target, windowTransform().node(), std::move(action), delay, time);
}

// The card pulses first, then each row that showed a difference, one after the other.
void TowerInfoPopup::AnimationRefreshParameters(int level, bool nextLevel, int grade,
                                                bool nextTier) {
  // Raises the input blocker; the timer at the end lifts it, or OnDestroy if the popup goes
  // earlier.
  SetAnimating(true);
  AnimationStatRefresh(
      _unlockedTowerItem->node(),
      [this] {
        // Buttons and card are redrawn after the card has swelled and settled, not at the start.
        RefreshButtons();
        _unlockedTowerItem->Init(contexts(), _profile, nullptr);
      },
      0, InfoPopupSteps::kCardPulse);
  RefreshTextRows();
  const LibTower& lib = tower();
  const List<ShownStat> stats = ShownTowerStats(lib);
  // The card starts at 0 and the first changed row at 0.1 s. Row pulses last 0.2 s, so neighbours
  // overlap.
  float delay = InfoPopupSteps::kPulseStep;
  for (int i = 0; i < stats.count(); ++i) {
    StatParameterItem& row = *_parameters[kTextRows + i];
    const Handle<StatParameterItem> handle(&row);
    const Ref<LibStat> stat = stats[i].stat;
    // Captures by value because it may run long after this method has returned, and by handle
    // because the row may have been destroyed meanwhile.
    const auto refresh = [handle, stat, start = lib.startLevel, level, nextLevel, grade, nextTier] {
      if (handle) {
        handle->Refresh(*stat, start, level, nextLevel, grade, nextTier);
      }
    };
    // Still the state of the last refresh before the upgrade: a row that showed a gain for the
    // next level is one whose value now changes. It has to be read before `refresh` runs, which
    // overwrites it.
    if (row.Change()) {
      AnimationStatRefresh(row.node(), refresh, delay, InfoPopupSteps::kRowPulse);
      delay += InfoPopupSteps::kPulseStep;
    } else {
      // Rows without a difference are updated at once and take no time slot, so the pulses follow
      // each other without gaps.
      refresh();
    }
  }
  if (_critDamageTransform) {
    AnimationStatRefresh(
        *_critDamageTransform, [this, nextLevel] { RefreshCritDamage(nextLevel); }, delay,
        InfoPopupSteps::kRowPulse);
  } else {
    RefreshCritDamage(nextLevel);
  }
  // With two changed rows, these start at 0.1 and 0.2 s, the crit damage at 0.3 s, and the timer
  // fires at 0.4 s.
  Tweens::Timer(this, delay + InfoPopupSteps::kPulseStep, [this] { SetAnimating(false); });
}

void TowerInfoPopup::SetAnimating(bool animating) {
  // Acts on a change only, so the blocker is set and lifted in pairs, and OnDestroy can call this
  // whether or not an animation runs.
  if (_animating != animating) {
    _animating = animating;
    GlobalExtension::SetBlocker(contexts().global, BlockerSource::ANIMATION, animating);
  }
}

void TowerInfoPopup::RefreshCritDamage(bool nextLevel) {
  // The text is optional, and in a battle it is left alone unless a next level is asked for.
  if (!_critDamageText || (_battleUi && !nextLevel)) {
    return;
  }
  const float crit = contexts().profile.critDamage().value;
  const LibUpgradeTower* next =
      nextLevel ? NextUpgrade(LibraryOf(contexts()), tower(), shownLevel()) : nullptr;
  // Without a next entry, as at the highest level, the current value stands alone.
  _critDamageText->SetText(
      CritDamageText(crit, next ? std::optional(next->critDamage) : std::nullopt));
}

void TowerInfoPopup::RefreshButtons() {
  if (_battleUi) {
    return;
  }
  // A tower that is not owned can be neither upgraded nor used.
  if (!_profile) {
    if (_updradeButton) {
      _updradeButton->SetActive(false);
    }
    if (_useButton) {
      _useButton->SetActive(false);
    }
    return;
  }
  if (_useButton) {
    _useButton->SetActive(bool(_onUse));
  }
  const LibUpgradeTower* next = NextUpgrade(LibraryOf(contexts()), tower(), _profile->level);
  // Takes the place of the upgrade button when there is no further level to buy.
  _spaceButton->SetActive(!next);
  if (!_updradeButton) {
    return;
  }
  _updradeButton->SetActive(next != nullptr);
  if (next) {
    _upgradeCostText->SetNumber(next->goldCost);
    const bool pieces = enoughPieces();
    // Missing pieces disable the button, missing gold does not: OnUpgrade checks the gold at the
    // click and offers the shop instead.
    _updradeButton->SetInteractable(pieces);
    _updradeDisableButton->SetActive(!pieces);
  }
}

void TowerInfoPopup::RefreshLevels(int level) {
  const LibTower& lib = tower();
  // The table is rebuilt on each refresh, since the values in its rows depend on the level.
  _levelsTransform->DestroyChildren();
  const int tiers = LibraryOf(contexts()).globals->maxTier;
  // One row per tier from 0 to `maxTier` - 1, at the same level and with grade 0, so the rows
  // differ by tier alone.
  for (int tier = 0; tier < tiers; ++tier) {
    _levelPrefab.Instantiate(*_levelsTransform).Init(lib, level, 0, tier);
  }
  if (_fillCullomnTowerInfo) {
    _fillCullomnTowerInfo->Init(contexts(), lib, level);
  }
}

void TowerInfoPopup::RefreshLevelHold() {
  if (_battleUi) {
    return;
  }
  if (!_profile) {
    _levelHold->SetActive(true);
    return;
  }
  // With enough pieces the rows already show the next level, so the preview would add nothing; at
  // the highest level there is nothing to preview.
  _levelHold->SetActive(!enoughPieces() && !_profile->IsMaxLevel() &&
                        _profile->level < _profile->lib->maxLevel);
}

// Redraws the rows and the crit damage for one preview. A grade or tier preview shows the crit
// damage without a gain, because that gain belongs to the level step.
void TowerInfoPopup::OnHoldButton(bool nextLevel, int grade, bool nextTier) {
  RefreshParameters(shownLevel(), nextLevel, grade, nextTier);
  if (!_critDamageText || _battleUi) {
    return;
  }
  const float crit = contexts().profile.critDamage().value;
  const LibUpgradeTower* next =
      nextLevel ? NextUpgrade(LibraryOf(contexts()), tower(), shownLevel()) : nullptr;
  _critDamageText->SetText(
      CritDamageText(crit, next ? std::optional(next->critDamage) : std::nullopt));
}

void TowerInfoPopup::OnHoldReset() {
  // Returns to the comparison that Refresh shows: the next level if the pieces are there, else
  // plain values.
  RefreshParameters(shownLevel(), enoughPieces(), 0, false);
  RefreshCritDamage(enoughPieces());
}

// In a battle the rows compare with the grade that the enemy has raised the tower to.
void TowerInfoPopup::ShowEnemyGrade() {
  const ProgressContext& progress = contexts().progress;
  if (!progress.hasDeckProgressEnemy()) {
    return;
  }
  for (const auto& entry : progress.deckProgressEnemy().towers) {
    if (entry->libTower != _lib) {
      continue;
    }
    const ProgressEntity* kind = ContextsExtensions::GetEntityWithId(progress, entry->entityID);
    // An entity that is missing or still at grade 0 leaves the plain values from Refresh in place.
    if (kind && kind->hasGrade() && kind->grade().value > 0) {
      // Reuses the grade preview with the real grade: at grade 2 the rows show the gain of grade 2
      // over grade 0.
      OnHoldButton(false, kind->grade().value, false);
    }
    return;
  }
}

void TowerInfoPopup::OnClose() {
  Dismiss();
}

void TowerInfoPopup::OnUse() {
  // The action is copied into the callback, which then does not depend on the popup's own field.
  Dismiss([onUse = _onUse] { Invoke(onUse); });
}

void TowerInfoPopup::OnUpgrade() {
  // Ignores a click while a request is pending, while the animation of the last one runs, or when
  // pieces are lacking.
  if (!_profile || _upgrading || _animating || !enoughPieces()) {
    return;
  }
  if (!ProfileExtension::EnoughGold(*_profile, contexts().profile, LibraryOf(contexts()))) {
    AskForGold();
    return;
  }
  // Sets `_upgrading` until EndUpgrade clears it, which blocks a second request for the same step.
  InfoPopupSteps::SendUpgrade(contexts(), *this, _profile, _upgrading, &TowerInfoPopup::OnUpgraded);
}

void TowerInfoPopup::OnUpgraded(const Ref<TowerProfile>& profile, bool success) {
  // The popup may have been filled with another tower while the request was under way. That answer
  // is then dropped, and the flag stays as the later Init or request left it.
  if (_profile == profile) {
    InfoPopupSteps::EndUpgrade(
        _upgrading, success, [this](bool animated) { Refresh(animated); }, _onUpgrade);
  }
}

void TowerInfoPopup::AskForGold() {
  // The popup has nothing to do between its closing and the shop, so no action is passed.
  InfoPopupSteps::AskForGold(contexts(), Handle<PopupController>(this), nullptr);
}

}  // namespace qx
