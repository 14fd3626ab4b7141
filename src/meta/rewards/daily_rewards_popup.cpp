/*
 * Draws the login-reward calendar from the profile's list of taken days and its next-take date,
 * and sends the take of the day that is due. The popup gives each row its index and two callbacks;
 * a row works out in Refresh whether it is due, and a tap then goes to OnTake or OnInfo. The
 * answer to a take is written to the profile first, since the badges and the row are refreshed
 * from there. OnUpdate watches the clock and sets the rows up anew once the next day begins.
 */
#include "meta/rewards/daily_rewards_popup.h"

#include "core/global_extension.h"
#include "data/meta/lib_daily_rewards.h"
#include "data/rest/daily_rewards.h"
#include "engine/ui/button.h"
#include "meta/rewards/chest_info_popup.h"
#include "meta/rewards/chest_open_info_popup.h"
#include "meta/rewards/reward_view_item.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/time_utils.h"

namespace qx {
namespace {

// The calendar compares with the server's time as last received.
bool NextDayBegun(const ProfileContext& profile) {
  return profile.dailyRewardsDates().date < TimeUtils::SyncNow();
}

}  // namespace

// The time of day is dropped before the day is added, so the wait is rarely 24 hours: a take at
// 23:50 on the 4th opens the next day at 00:00 on the 5th, ten minutes later.
DateTime DailyRewardsDays::NextDay(std::int64_t takeTime) {
  return TimeUtils::ToDateTime(takeTime).date().AddDays(1);
}

// A day

QX_BEHAVIOUR(DailyRewardItem);
QX_FIELDS(DailyRewardItem, Behaviour, _button, _rewardView, _dayText, _glowObject, _takedObject);

void DailyRewardItem::OnCreate() {
  _button->onClick.Connect(this, &DailyRewardItem::OnTap);
}

// Reads the library through _contexts and _index, so Init must have set both before this is
// called.
Ref<LibCurrency> DailyRewardItem::Reward() const {
  const List<Ref<LibCurrency>>& rewards = LibraryOf(*_contexts).dailyRewards->rewards;
  return rewards.hasIndex(_index) ? rewards[_index] : nullptr;
}

void DailyRewardItem::Init(Contexts& contexts, int index, Action onTake, Action onInfo) {
  _contexts = &contexts;
  _index = index;
  _onTake = std::move(onTake);
  _onInfo = std::move(onInfo);
  const Ref<LibCurrency> reward = Reward();
  // A day without a library reward is drawn with a default LibCurrency, as the view needs a value
  // and not a null.
  _rewardView->Init(contexts, reward ? *reward : LibCurrency(), /*towerColorChange=*/false, {});
  _dayText->Set("str_day_format", _index + 1);
  Refresh();
}

void DailyRewardItem::Refresh() {
  const ProfileContext& profile = _contexts->profile;
  const List<int>& taken = profile.dailyRewardsTaked().value;
  _taked = taken.Contains(_index);
  _takedObject->SetActive(_taked);
  // Three conditions make a day due: it is not taken, the day before it is, and the date has come.
  // With days 0 and 1 taken, index 2 can be due but index 3 cannot, since 2 is missing from the
  // list. Index 0 has no day before it and skips that test.
  _active = !_taked && (_index == 0 || taken.Contains(_index - 1)) && NextDayBegun(profile);
  _glowObject->SetActive(_active);
}

// Relies on the state of the last Refresh and does not look at the clock itself; OnUpdate of the
// popup keeps that state current when the day turns.
void DailyRewardItem::OnTap() {
  Invoke(_active ? _onTake : _onInfo, *this);
}

// The popup

QX_BEHAVIOUR(DailyRewardsPopup);
QX_FIELDS(DailyRewardsPopup, PopupController, _closeButton, _chestOpenInfoPopup, _chestInfoPopup,
          _rewards, _refreshTimerView);

void DailyRewardsPopup::OnCreate() {
  _closeButton->onClick.Connect(this, &DailyRewardsPopup::OnClose);
}

void DailyRewardsPopup::Init(Contexts& contexts) {
  PopupController::Init(contexts);
  _taking = -1;
  const int days = LibraryOf(contexts).dailyRewards->rewards.count();
  const Handle<DailyRewardsPopup> self = this;
  const auto take = [self](DailyRewardItem& item) {
    if (self) {
      self->OnTake(item);
    }
  };
  const auto info = [self](DailyRewardItem& item) {
    if (self) {
      self->OnInfo(item);
    }
  };
  // The shorter of the two lists sets the limit: with 7 rewards and 5 rows, days 0 to 4 are set
  // up, and rows beyond the last reward are left untouched.
  for (int i = 0; i < days && i < _rewards.count(); ++i) {
    if (_rewards[i]) {
      _rewards[i]->Init(contexts, i, take, info);
    }
  }
  _refreshTimerView->SetActive(!NextDayBegun(contexts.profile));
  Show();
}

void DailyRewardsPopup::OnUpdate() {
  // The timer view's visibility doubles as the flag for a pending day change. Init hides it once
  // the day has begun, so the rows are set up once and not on each frame.
  if (_refreshTimerView->activeSelf() && NextDayBegun(contexts().profile)) {
    Init(contexts());
  }
}

void DailyRewardsPopup::OnInfo(DailyRewardItem& item) {
  const Ref<LibCurrency> reward = item.Reward();
  if (reward && reward->type == CurrencyType::CHEST) {
    _chestInfoPopup->Init(contexts(), reward->id, reward->value, ChestSource::OTHER, nullptr,
                          /*svalue=*/-1, /*buttons=*/false, /*close=*/true);
  }
}

// One take at a time: a second tap before the answer sends nothing.
void DailyRewardsPopup::OnTake(DailyRewardItem& item) {
  if (_taking >= 0) {
    return;
  }
  _taking = item.Index();
  // The answer may come after the popup is gone, so the contexts are held apart from it and the
  // popup and row are checked before use.
  Contexts* const all = &contexts();
  const Handle<DailyRewardsPopup> self = this;
  const Handle<DailyRewardItem> target = &item;
  const Ref<LibCurrency> reward = item.Reward();
  const Vec3 source = item.node().position();
  RestOf(*all).DailyRewardsTakeReward(
      item.Index(), all->global.testTowers().value,
      [all, self, target, reward, source](const Ref<DailyRewardsTakeRewardRes>& res) {
        // Released before the answer is checked, so that after a failed request the day can be
        // tapped again.
        if (self) {
          self->_taking = -1;
        }
        if (!res) {
          return;
        }
        const DailyRewardsTakeRewardRes& answer = *res;
        ProfileContext& profile = all->profile;
        profile.ReplaceDailyRewardsTaked(answer.taked);
        profile.ReplaceDailyRewardsDates(DailyRewardsDays::NextDay(answer.takeDate),
                                         TimeUtils::ToDateTime(answer.takeDate));
        ProfileExtension::UpdateCurrency(*all, answer.data, source);
        if (self && reward && reward->type == CurrencyType::CHEST && answer.data &&
            answer.data->chestOpenResult) {
          self->_chestOpenInfoPopup->Init(*all, answer.data->chestOpenResult, [] {});
        }
        GlobalExtension::RefreshBadges(all->global, BadgeRefreshType::DAILY_REWARDS);
        if (!self) {
          return;
        }
        self->_refreshTimerView->SetActive(true);
        // Refreshing the taken row is enough: the day after it stays closed until the new date,
        // when OnUpdate sets up the rows again.
        if (target) {
          target->Refresh();
        }
      });
}

}  // namespace qx
