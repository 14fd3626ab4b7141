/*
 * Fills a small card from the profile and redraws only what a change touches. Level and points
 * events lead to ShowProgress, season and badge events to RefreshBadge, and a language change to
 * ShowSeason alone. The methods read `_contexts`, which OnCreate sets to the shared instance and
 * Init may replace, so one of the two has to run before OnEnable. Without a current season, the
 * redraws return early and leave the widgets as they were.
 */
#include "meta/rewards/battle_pass_panel.h"

#include "data/meta/lib_battle_pass.h"
#include "ecs/contexts.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "meta/rewards/battle_pass_popup.h"
#include "meta/rewards/battle_pass_progress.h"
#include "platform/sprites_asset.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/status_views.h"

namespace qx {

QX_BEHAVIOUR(BattlePassPanel);
QX_FIELDS(BattlePassPanel, Widget, _button, _progress, _level, _titleText, _seasonText,
          _battlePassPopup, _badge, _artImage, _rewardsExist);

void BattlePassPanel::OnCreate() {
  _contexts = &Contexts::sharedInstance();
  _button->onClick.Connect(this, [this] { _battlePassPopup->Init(*_contexts, /*show=*/true); });
}

void BattlePassPanel::Init(Contexts& contexts) {
  _contexts = &contexts;
  const ProfileContext& profile = contexts.profile;
  ShowProgress(profile.battlePassLevel().value, profile.battlePassPoints().value);
  RefreshBadge();
}

// `_listening` remembers the contexts registered on here. Init may change `_contexts` while the
// card is enabled, and OnDisable must still unregister from the same place.
void BattlePassPanel::OnEnable() {
  _listening = _contexts;
  ProfileContext& profile = _listening->profile;
  profile.battlePassLevelEntity()->AddBattlePassLevelListener(this);
  profile.battlePassPointsEntity()->AddBattlePassPointsListener(this);
  profile.battlePassSeasonEntity()->AddBattlePassSeasonListener(this);
  _listening->global.badgeRefreshEntity()->AddBadgeRefreshListener(this);
  _listening->global.languageEntity()->AddLanguageListener(this);
}

// The exchange clears `_listening` as it reads it, so a second call, or one without an OnEnable
// before it, does nothing.
void BattlePassPanel::OnDisable() {
  if (Contexts* contexts = std::exchange(_listening, nullptr)) {
    ProfileContext& profile = contexts->profile;
    profile.battlePassLevelEntity()->RemoveBattlePassLevelListener(this);
    profile.battlePassPointsEntity()->RemoveBattlePassPointsListener(this);
    profile.battlePassSeasonEntity()->RemoveBattlePassSeasonListener(this);
    contexts->global.badgeRefreshEntity()->RemoveBadgeRefreshListener(this);
    contexts->global.languageEntity()->RemoveLanguageListener(this);
  }
}

void BattlePassPanel::ShowProgress(int level, int points) {
  const Ref<LibBattlePassSeason> season = BattlePassProgress::Season(*_contexts);
  if (!season) {
    return;
  }
  _level->SetText(std::to_string(BattlePassProgress::ShownLevel(level, *season)));
  const BattlePassBar bar = BattlePassProgress::Bar(level, points, *season);
  _progress->Set(bar.current, bar.max, /*showMax=*/false);
}

// An event carries one of the two numbers; the other comes from the profile, because the bar needs
// both.
void BattlePassPanel::OnBattlePassLevel(ProfileEntity&, int value) {
  ShowProgress(value, _contexts->profile.battlePassPoints().value);
}

void BattlePassPanel::OnBattlePassPoints(ProfileEntity&, int value) {
  ShowProgress(_contexts->profile.battlePassLevel().value, value);
}

void BattlePassPanel::OnBattlePassSeason(ProfileEntity&, int) {
  RefreshBadge();
}

// `value` is a set of flags, so one refresh may concern several badges; others than the battle
// pass's are skipped.
void BattlePassPanel::OnBadgeRefresh(GlobalEntity&, BadgeRefreshType value) {
  if (HasFlag(value, BadgeRefreshType::BATTLE_PASS)) {
    RefreshBadge();
  }
}

void BattlePassPanel::OnLanguage(GlobalEntity&, int) {
  if (BattlePassProgress::Season(*_contexts)) {
    ShowSeason();
  }
}

void BattlePassPanel::ShowSeason() {
  _seasonText->Set("str_bp_season_format", _contexts->profile.battlePassSeason().value);
}

// Redraws the picture, title and season number along with the badge, which is why a new season
// needs no more than this call. A count of 0 also hides `_rewardsExist`.
void BattlePassPanel::RefreshBadge() {
  const Ref<LibBattlePassSeason> season = BattlePassProgress::Season(*_contexts);
  if (!season) {
    return;
  }
  const ProfileContext& profile = _contexts->profile;
  const int count = BattlePassProgress::Badge(profile, *season);
  _badge->Set(count);
  _rewardsExist->SetActive(count > 0);
  _artImage->SetSprite(SpritesAsset::GetSprite(season->iconSmall));
  _titleText->Set(season->title);
  ShowSeason();
}

}  // namespace qx
