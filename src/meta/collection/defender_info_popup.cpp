/*
 * Shows one defender, either owned through a profile or known from the library alone, and drives
 * its upgrade. Each Init stores one of the two sources and clears the other, builds a row per
 * stat, then refreshes the card, rows and buttons. Hold buttons preview another level, grade or
 * tier in the same rows and put them back afterwards. An upgrade goes out through InfoPopupSteps
 * and returns to OnUpgraded, which may refresh with pulses; while these run, a global blocker is
 * held and further upgrades are refused.
 */
#include "meta/collection/defender_info_popup.h"

#include "core/global_extension.h"
#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/player/tower_profile.h"
#include "engine/text/text.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "meta/collection/collection_cards.h"
#include "meta/collection/info_popup_steps.h"
#include "meta/collection/stat_parameter_item.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "ui/framework/controls.h"
#include "ui/framework/localization_text.h"

namespace qx {

QX_BEHAVIOUR(DefenderInfoPopup);
QX_FIELDS(DefenderInfoPopup, PopupController, _closeButton, _updradeButton, _updradeDisableButton,
          _buttons, _upgradeCostText, _titleText, _descriptionText, _rarityText, _rarityImage,
          _raritySprites, _unlockedDefenderItem, _lockedDefenderItem, _parametersContainer,
          _parameterPrefab, _levelHold, _gradeHold, _tierHold, _openDescriptionPanel,
          _unlockDescriptionPanel, _openDescriptionText);

// The cost list starts at level 1, so raising from level 1 reads costs[0]. With a maxLevel of 10
// but only four costs, level 5 asks for index 4 and gets none, as level 10 does by the first test.
std::optional<int> DefenderInfoPopup::NextUpgradeGold(const LibraryData& library,
                                                      const LibDefender& defender, int level) {
  const auto& costs = library.globals->defenderUpgradeGoldCosts;
  if (level >= defender.maxLevel || !costs.hasIndex(level - 1)) {
    return std::nullopt;
  }
  return costs[level - 1];
}

void DefenderInfoPopup::OnCreate() {
  _closeButton->onClick.Connect(this, &DefenderInfoPopup::OnClose);
  if (_updradeButton) {
    _updradeButton->onClick.Connect(this, &DefenderInfoPopup::OnUpgrade);
  }
  // The three buttons share one reset, since each previews by rewriting the same rows. Each start
  // action changes a single thing: the level, the grade or the tier.
  const Action reset = [this] { OnHoldReset(); };
  _levelHold->Init([this] { OnHoldButton(true, 0, false); }, reset);
  _gradeHold->Init([this] { OnHoldButton(false, 1, false); }, reset);
  _tierHold->Init([this] { OnHoldButton(false, 0, true); }, reset);
}

void DefenderInfoPopup::OnDestroy() {
  // Its tweens end with it, the one that would lift the blocker too.
  SetAnimating(false);
}

void DefenderInfoPopup::Init(Contexts& contexts, Ref<DefenderProfile> profile, Action onUpgrade,
                             Action onMoveToShop) {
  PopupController::Init(contexts);
  // Just one of _profile and _lib is set after either Init. defender() and shownLevel() take _lib
  // without a check when there is no profile, so both fields must change together.
  _profile = std::move(profile);
  _lib = nullptr;
  _onUpgrade = std::move(onUpgrade);
  _onMoveToShop = std::move(onMoveToShop);
  // OnUpgraded ignores an answer for a profile that is no longer shown, so a flag left over from
  // that request has to be cleared here or it would block upgrades of the new defender.
  _upgrading = false;
  ShowTexts(*_profile->lib);
  _buttons->SetActive(true);
  _openDescriptionPanel->SetActive(false);
  _unlockDescriptionPanel->SetActive(false);
  // The rows must exist before Refresh, which reaches them by the position of their stat.
  CreateParameters(*_profile->lib);
  Refresh(false);
  Show();
}

void DefenderInfoPopup::Init(Contexts& contexts, Ref<LibDefender> lib) {
  PopupController::Init(contexts);
  _profile = nullptr;
  _lib = std::move(lib);
  _onUpgrade = nullptr;
  _onMoveToShop = nullptr;
  _upgrading = false;
  ShowTexts(*_lib);
  _unlockDescriptionPanel->SetActive(false);
  _buttons->SetActive(false);
  if (_lib->openDescription != 0) {
    _openDescriptionText->Set(_lib->openDescription);
  }
  _openDescriptionPanel->SetActive(_lib->openDescription != 0);
  CreateParameters(*_lib);
  Refresh(false);
  Show();
}

const LibDefender& DefenderInfoPopup::defender() const {
  return _profile ? *_profile->lib : *_lib;
}

int DefenderInfoPopup::shownLevel() const {
  return _profile ? _profile->level : _lib->startLevel;
}

bool DefenderInfoPopup::enoughPieces() const {
  // A defender without a profile never has enough pieces, so the rows show no next level for it
  // until a hold asks for one.
  return _profile && _profile->EnoughPieces(LibraryOf(contexts()));
}

void DefenderInfoPopup::ShowTexts(const LibDefender& defender) {
  if (_titleText) {
    _titleText->Set(defender.title);
  }
  _descriptionText->Set(defender.description);
  // The text key comes from the enum's name in lower case: a rarity named RARE would give
  // "str_rare". Renaming an enum value therefore changes the key that is looked up.
  _rarityText->Set("str_" + Text::ToLower(EnumName(defender.rarity)));
  const int rarity = static_cast<int>(defender.rarity);
  // The rarity's number is the index into the sprites; one beyond the list keeps the picture that
  // was there.
  if (_raritySprites.hasIndex(rarity)) {
    _rarityImage->SetSprite(_raritySprites[rarity]);
  }
}

void DefenderInfoPopup::CreateParameters(const LibDefender& defender) {
  // The handles go together with the nodes they point to. The new rows follow the order of
  // ShownDefenderStats, and later refreshes match rows to stats by index alone.
  _parameters.clear();
  _parametersContainer->DestroyChildren();
  for (ShownStat& shown : ShownDefenderStats(defender)) {
    StatParameterItem& row = _parameterPrefab.Instantiate(*_parametersContainer);
    row.Init(std::move(shown.name), false);
    _parameters.push_back(Handle<StatParameterItem>(&row));
  }
}

void DefenderInfoPopup::Refresh(bool animated) {
  ShowCard();
  // The animated path does not refresh the buttons here, because the card's pulse does so in its
  // action.
  if (animated) {
    AnimationRefreshParameters(shownLevel(), enoughPieces());
  } else {
    RefreshParameters(shownLevel(), enoughPieces(), 0, false);
    RefreshButtons();
  }
  RefreshLevelHold();
}

void DefenderInfoPopup::ShowCard() {
  _unlockedDefenderItem->node().SetActive(bool(_profile));
  _lockedDefenderItem->node().SetActive(!_profile);
  if (_profile) {
    _unlockedDefenderItem->Init(contexts(), _profile, nullptr);
  } else {
    _lockedDefenderItem->Init(contexts(), _lib, nullptr);
  }
}

void DefenderInfoPopup::RefreshParameters(int level, bool nextLevel, int grade, bool nextTier) {
  const LibDefender& lib = defender();
  const List<ShownStat> stats = ShownDefenderStats(lib);
  for (int i = 0; i < stats.count(); ++i) {
    _parameters[i]->Refresh(*stats[i].stat, lib.startLevel, level, nextLevel, grade, nextTier);
  }
}

void DefenderInfoPopup::AnimationStatRefresh(Node& target, Action action, float delay, float time) {
  InfoPopupSteps::Pulse(this, target, windowTransform().node(), std::move(action), delay, time);
}

// The card pulses first, then each row that showed a difference, one after the other.
void DefenderInfoPopup::AnimationRefreshParameters(int level, bool nextLevel) {
  // Taken before the first pulse starts and given back by the timer at the end, so that no upgrade
  // can start in between.
  SetAnimating(true);
  AnimationStatRefresh(
      _unlockedDefenderItem->node(),
      [this] {
        RefreshButtons();
        _unlockedDefenderItem->Init(contexts(), _profile, nullptr);
      },
      0, InfoPopupSteps::kCardPulse);
  const LibDefender& lib = defender();
  const List<ShownStat> stats = ShownDefenderStats(lib);
  float delay = InfoPopupSteps::kPulseStep;
  for (int i = 0; i < stats.count(); ++i) {
    StatParameterItem& row = *_parameters[i];
    // The action may run after a delay, when CreateParameters could have destroyed the row, so it
    // holds a handle and tests it. The stat is copied out of the local list for the same reason:
    // that list is gone by then.
    const Handle<StatParameterItem> handle(&row);
    const auto refresh = [handle, stat = stats[i].stat, start = lib.startLevel, level, nextLevel] {
      if (handle) {
        handle->Refresh(*stat, start, level, nextLevel, 0, false);
      }
    };
    // Only rows with a change take a step of the delay. If the first and third of three rows
    // changed, they pulse at one and two steps, the second is refreshed at once, and the blocker
    // lifts at three steps.
    if (row.Change()) {
      AnimationStatRefresh(row.node(), refresh, delay, InfoPopupSteps::kRowPulse);
      delay += InfoPopupSteps::kPulseStep;
    } else {
      refresh();
    }
  }
  Tweens::Timer(this, delay, [this] { SetAnimating(false); });
}

void DefenderInfoPopup::SetAnimating(bool animating) {
  // The blocker is touched only on a real change, so calling this with false when nothing is held,
  // as OnDestroy may, leaves it alone.
  if (_animating != animating) {
    _animating = animating;
    GlobalExtension::SetBlocker(contexts().global, BlockerSource::ANIMATION, animating);
  }
}

void DefenderInfoPopup::RefreshButtons() {
  if (!_updradeButton) {
    return;
  }
  const std::optional<int> gold =
      _profile ? NextUpgradeGold(LibraryOf(contexts()), defender(), _profile->level) : std::nullopt;
  _updradeButton->SetActive(gold.has_value());
  if (gold) {
    _upgradeCostText->SetNumber(*gold);
    const bool pieces = enoughPieces();
    // Too few pieces keep the button visible but inactive, with the disabled look on. Missing gold
    // is not reflected here; OnUpgrade deals with it on the tap.
    _updradeButton->SetInteractable(pieces);
    _updradeDisableButton->SetActive(!pieces);
  }
}

void DefenderInfoPopup::RefreshLevelHold() {
  // The hold is offered when the rows do not already show the next level: for a library defender,
  // or for an owned one that lacks pieces and is below the top.
  _levelHold->SetActive(!_profile || (!enoughPieces() && !_profile->IsMaxLevel() &&
                                      _profile->level < _profile->lib->maxLevel));
}

void DefenderInfoPopup::OnHoldButton(bool nextLevel, int grade, bool nextTier) {
  RefreshParameters(shownLevel(), nextLevel, grade, nextTier);
}

void DefenderInfoPopup::OnHoldReset() {
  RefreshParameters(shownLevel(), enoughPieces(), 0, false);
  Refresh(false);
}

void DefenderInfoPopup::OnClose() {
  Dismiss();
}

void DefenderInfoPopup::OnUpgrade() {
  // A tap is dropped silently while an answer is awaited, while the pulses run or when pieces are
  // short. Only a lack of gold, tested next, brings up a question to the player.
  if (!_profile || _upgrading || _animating || !enoughPieces()) {
    return;
  }
  if (!ProfileExtension::EnoughGold(*_profile, contexts().profile, LibraryOf(contexts()))) {
    InfoPopupSteps::AskForGold(contexts(), Handle<PopupController>(this), _onMoveToShop);
    return;
  }
  InfoPopupSteps::SendUpgrade(contexts(), *this, _profile, _upgrading,
                              &DefenderInfoPopup::OnUpgraded);
}

void DefenderInfoPopup::OnUpgraded(const Ref<DefenderProfile>& profile, bool success) {
  // Init may have switched the popup to another defender while the request was under way. Such a
  // late answer must neither end the new defender's upgrade nor run its _onUpgrade.
  if (_profile == profile) {
    InfoPopupSteps::EndUpgrade(
        _upgrading, success, [this](bool animated) { Refresh(animated); }, _onUpgrade);
  }
}

}  // namespace qx
