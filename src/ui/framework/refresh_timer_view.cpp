/*
 * Turns a timer type into a target date and the time left into text, and writes that text to a
 * label about once a second while the view is enabled. `TargetOf` takes the date from the profile
 * or works it out, unless a custom date is set. `TextFor` then chooses between a full storage, a
 * passed date, a bare countdown and a formatted one. The date is read afresh on each tick, so a
 * change in the profile shows at the next one without an event.
 */
#include "ui/framework/refresh_timer_view.h"

#include "data/battle/lib_modes.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_clan.h"
#include "data/rest/clan_info.h"
#include "data/rest/clan_rules.h"
#include "data/rest/clan_war_info.h"
#include "ecs/contexts.h"
#include "engine/scene/stage.h"
#include "engine/text/string_hash.h"
#include "engine/time/clock.h"
#include "engine/ui/label.h"
#include "profile/profile_support.h"
#include "ui/framework/format_utils.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/time_utils.h"

namespace qx {
namespace {

using enum RefreshTimerType;

constexpr char kPassed[] = "---";

// A store of battle rewards that fills up again.
struct Storage {
  // Below 1, nothing is missing from the store.
  int taken;
  int restoreCount;
};

const ProfileContext& Profile() {
  return Contexts::sharedInstance().profile;
}

// Empty for the other types, which is how `TextFor` tells a storage from a plain timer.
std::optional<Storage> StorageOf(RefreshTimerType type) {
  if (type == PVP_STORAGE) {
    return Storage{Profile().pvpBpPointsTake().value,
                   LibraryOf(Contexts::sharedInstance()).pvp->restoreCount};
  }
  if (type == COOP_STORAGE) {
    return Storage{Profile().coopKeysTake().value,
                   LibraryOf(Contexts::sharedInstance()).coop->restoreCount};
  }
  return {};
}

DateTime WarDate(std::int64_t ClanWarInfo::* date) {
  // Unary `*` binds tighter than `.*`: the war info is dereferenced first, then the chosen date is
  // read from it. The profile must hold a war info by then.
  return TimeUtils::ToDateTime(*Profile().clanWarInfo().value.*date);
}

DateTime ShieldEnd() {
  const ProfileContext& profile = Profile();
  const Ref<ClanWarInfo> war = profile.hasClanWarInfo() ? profile.clanWarInfo().value : nullptr;
  if (!war || war->state == ClanWarState::NONE) {
    // No war means no shield. The present moment serves as its end, so no time is left; the same
    // holds below when the own clan is not in the war.
    return TimeUtils::ServerNow();
  }
  const Ref<ClanWarClanInfo> own = war->clans.Find(
      [&](const auto& clan) { return clan->clanId == profile.clanCurrent().clanId; });
  return own ? TimeUtils::ToDateTime(own->shieldEndDate) : TimeUtils::ServerNow();
}

DateTime NextRename() {
  return Service<Clock>().ToLocal(ClanRules::NextRename(
      *Profile().clanCurrentInfo().value->info, *LibraryOf(Contexts::sharedInstance()).clan));
}

DateTime TargetOf(RefreshTimerType type) {
  const ProfileContext& profile = Profile();
  switch (type) {
    case DAY:
      return profile.dayRefreshDate().value;
    case SHOP:
      return profile.shopRefreshDate().value;
    case BATTLE_PASS:
      return profile.battlePassEndDate().value;
    case SHOP_DAILY_REFRESH:
      // The earlier date counts: with the daily items due in 5 hours and the whole shop in 3, it
      // counts down 3.
      return std::min(profile.shopDailyItemsRefreshDate().value, profile.shopRefreshDate().value);
    case DAILY_REWARDS:
      return profile.dailyRewardsDates().date;
    case BATTLE_PASS_QUESTS:
      return profile.hasBattlePassQuestsRefreshDate() ? profile.battlePassQuestsRefreshDate().value
                                                      : Service<Clock>().Now();
    case CLAN_WARS_STATE:
      return WarDate(&ClanWarInfo::nextStateDate);
    case CLAN_WARS_REFRESH:
      return WarDate(&ClanWarInfo::nextRefreshDate);
    case CLAN_WARS_STAGE:
      return WarDate(&ClanWarInfo::nextStageDate);
    case CLAN_WARS_DUEL:
      return WarDate(&ClanWarInfo::nextDuelDate);
    case PVP_STORAGE:
      // The stored date is where the wait began: 10:00 with `restoreHours` of 4 gives 14:00.
      return profile.pvpStorageDate().value.AddHours(
          LibraryOf(Contexts::sharedInstance()).pvp->restoreHours);
    case COOP_STORAGE:
      return profile.coopStorageDate().value.AddHours(
          LibraryOf(Contexts::sharedInstance()).coop->restoreHours);
    case HOLIDAY:
      return profile.holidayEndDate().value;
    case CLAN_WARS_SHIELD:
      return ShieldEnd();
    case CLAN_PREMIUM:
      return profile.clanPremium().endDate;
    case CLAN_SHOP:
      return profile.clanShopRefreshDate().value;
    case CLAN_RENAME:
      return NextRename();
    case LEAGUES_SEASON:
      return profile.leaguesSeasonEndDate().value;
    case LEAGUES_GRAND_SEASON:
      return profile.leaguesGrandSeasonEndDate().value;
  }
  // Each enumerator returns above, so only a value outside the enum gets here. A new type needs
  // its own case.
  Fail("There is no timer of type {}", EnumName(type));
}

}  // namespace

QX_BEHAVIOUR(RefreshTimerView);
QX_FIELDS(RefreshTimerView, Behaviour, _type, _textString, _timerText);

void RefreshTimerView::OnEnable() {
  // `SetType` calls this on a view that is already ticking. Without the stop, two routines would
  // write the label.
  _ticking.Stop();
  _ticking = StartRoutine(Tick());
}

// Guarded, so that it recovers when a date was absent for a moment.
Routine RefreshTimerView::Tick() {
  while (true) {
    Guarded(typeid(*this), [this] { UpdateTimer(); });
    co_await Seconds(1);
  }
}

void RefreshTimerView::SetType(RefreshTimerType newType) {
  _type = newType;
  // A view that is not running only stores the type; its next `OnEnable` starts the ticking with
  // it.
  if (isRunning()) {
    OnEnable();
  }
}

void RefreshTimerView::SetCustomRefresh(DateTime date) {
  _customRefresh = date;
  UpdateTimer();
}

void RefreshTimerView::UpdateTimer() {
  // A custom date replaces only the target. The wording still follows `_type`, so a storage type
  // keeps its full text and its two arguments.
  const DateTime target = _customRefresh ? *_customRefresh : TargetOf(_type);
  _timerText->SetText(TextFor(TimeUtils::TimeLeft(target)));
}

std::string RefreshTimerView::TextFor(TimeSpan left) const {
  // Exactly zero left is not passed yet and still shows as a countdown.
  const bool passed = left < TimeSpan();
  const std::optional<Storage> storage = StorageOf(_type);
  // Tested before `passed`, so a storage never shows the dashes. With nothing taken, 5 hours left
  // reads as full but 30 hours still count down, since `days()` is then 1. With 3 taken, 5 hours
  // left count down as well.
  if (storage && (passed || (storage->taken < 1 && left.days() < 1))) {
    return Localize("str_storage_full");
  }
  if (passed) {
    return kPassed;
  }
  const std::string countdown = FormatUtils::Countdown(left);
  const std::string format = _textString.empty() ? "" : Localize(StringHash(_textString));
  // Also true when there is a key but its text is empty.
  if (format.empty()) {
    return countdown;
  }
  return storage ? Format(format, storage->restoreCount, countdown) : Format(format, countdown);
}

}  // namespace qx
