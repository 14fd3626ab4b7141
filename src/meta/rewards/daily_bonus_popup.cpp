/*
 * Lists the daily bonuses and gives out a take when one is tapped, at once if it is free and
 * otherwise after a video. A take is rolled, noted as pending, spent and saved before the server
 * is asked. The answer then brings the currency or the chest, or gives the take back. The items
 * hold the bonus objects of the profile, so a changed `step` shows once a badge refresh fills them
 * again.
 */
#include "meta/rewards/daily_bonus_popup.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "core/bootstrap_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/global_extension.h"
#include "data/meta/lib_chest.h"
#include "data/meta/lib_daily_rewards.h"
#include "data/player/reward_profiles.h"
#include "data/rest/currency.h"
#include "engine/text/format.h"
#include "engine/tween/ease.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "meta/rewards/chest_info_popup.h"
#include "meta/rewards/chest_open_info_popup.h"
#include "meta/rewards/reward_refusal.h"
#include "platform/ads_manager.h"
#include "platform/sprites_asset.h"
#include "profile/pending_takes.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/status_views.h"

namespace qx {
namespace {

using enum CurrencyType;

// One entry for each take, true where it costs a video. Without a library entry there are 0 takes,
// so the callers' step tests fail before `lib` is read.
int TakesPerDay(const DailyBonusProfile& bonus) {
  return bonus.lib ? bonus.lib->priceVideo.count() : 0;
}

// The next take is free.
bool NextIsFree(const DailyBonusProfile& bonus) {
  // The range test also guards the lookup: with three takes, a step of 3 has no entry to read.
  return bonus.step < TakesPerDay(bonus) && !bonus.lib->priceVideo[bonus.step];
}

// Long enough to read the amount while the coins fly.
constexpr float kAmountToastSeconds = 2;

// The amount of a take is a surprise until it is in: the toast tells it.
void TellAmount(const LibCurrency& reward) {
  const char* key = reward.type == GOLD      ? "str_daily_bonus_gold_taken"
                    : reward.type == CRYSTAL ? "str_daily_bonus_crystals_taken"
                                             : nullptr;
  if (key != nullptr) {
    SharedUI().notification->Init(Format(Localize(key), reward.value), kAmountToastSeconds);
  }
}

}  // namespace

namespace DailyBonusRoll {

// Runs from the maximum at an eased value of 0 down to the minimum at 1. For 10 to 20 and an eased
// 0.25, the span of 10 gives 7.5, which rounds to 8, so the amount is 18; an eased 0.75 gives 2.5,
// then 2, so 12.
int Amount(const LibDailyBonus& bonus, double t) {
  const float eased = Evaluate(static_cast<Ease>(bonus.rewardEase), static_cast<float>(t));
  // Widened before the subtraction, so that far apart bounds cannot overflow an int.
  const double span = static_cast<double>(bonus.maxCount) - bonus.minCount;
  // The default rounding, to nearest, sends an exact half to the even neighbour.
  const double amount = bonus.minCount + std::nearbyint((1.0 - eased) * span);
  // An ease may overshoot 0 or 1, which would carry the amount out of its range. The bounds are
  // sorted because std::clamp needs the lower one first.
  const double low = std::min(bonus.minCount, bonus.maxCount);
  const double high = std::max(bonus.minCount, bonus.maxCount);
  return static_cast<int>(std::clamp(amount, low, high));
}

// Dropping 11 of 64 bits leaves 53, as many as a double holds exactly. Dividing by the largest
// such number makes both 0 and 1 possible results.
double Draw() {
  constexpr std::uint64_t kSteps = (std::uint64_t{1} << 53) - 1;
  return static_cast<double>(Service<Random>().NextBits() >> 11) / static_cast<double>(kSteps);
}

}  // namespace DailyBonusRoll

// An item

QX_BEHAVIOUR(DailyBonusItem);
QX_FIELDS(DailyBonusItem, Behaviour, _button, _goldIcon, _crystalIcon, _chestIcon, _nameText,
          _priceText, _countText, _priceVideoIcon, _badge, _buyObject, _goldColor, _crystalColor);

void DailyBonusItem::OnCreate() {
  _button->onClick.Connect(this, &DailyBonusItem::OnTap);
}

// Serves the first showing and each refresh alike. The contexts are kept by address, so they must
// outlive the item.
void DailyBonusItem::Init(Contexts& contexts, Ref<DailyBonusProfile> dailyBonus, TapAction onTap) {
  _contexts = &contexts;
  _dailyBonus = std::move(dailyBonus);
  _onTap = std::move(onTap);
  const DailyBonusProfile& bonus = *_dailyBonus;
  const int takes = TakesPerDay(bonus);
  _buyObject->SetActive(bonus.step >= takes);
  if (NextIsFree(bonus)) {
    _priceText->SetText(Localize("str_free"));
    _priceVideoIcon->SetActive(false);
  } else {
    // Shows the videos still ahead out of the day's videos; free takes do not count. With free,
    // video, video and a step of 2, it reads "1/2".
    const List<bool> videos = bonus.lib ? bonus.lib->priceVideo : List<bool>();
    int ahead = 0;
    int all = 0;
    for (int i = 0; i < videos.count(); ++i) {
      all += videos[i] ? 1 : 0;
      ahead += videos[i] && i >= bonus.step ? 1 : 0;
    }
    _priceText->SetText(Format("{0}/{1}", ahead, all));
    _priceVideoIcon->SetActive(true);
  }
  // The step can exceed the takes, for one when the library entry is missing, and the badge then
  // shows 0.
  _badge->Set(std::max(takes - bonus.step, 0));
  if (bonus.lib && bonus.lib->reward) {
    ShowReward(*bonus.lib);
  }
}

void DailyBonusItem::ShowReward(const LibDailyBonus& lib) {
  const auto show = [&](bool gold, bool crystal, bool chest) {
    _goldIcon->SetActive(gold);
    _crystalIcon->SetActive(crystal);
    _chestIcon->SetActive(chest);
    _countText->SetActive(true);
  };
  const std::string range = Format("{0}~{1}", lib.minCount, lib.maxCount);
  switch (lib.reward->type) {
    case CHEST: {
      show(false, false, true);
      const Ref<LibChest> chest = LibraryOf(*_contexts).GetChest(lib.reward->id);
      // For a chest that the library lacks, the title and picture stay as they were, but the count
      // is still written.
      if (chest) {
        _nameText->Set(chest->title);
        _chestIcon->SetSprite(SpritesAsset::GetSprite(chest->icon));
      }
      _nameText->Component().SetColor(Color::White());
      _countText->SetText(lib.minCount == lib.maxCount
                              ? Format("x{0}", lib.minCount)
                              : Format("x{0}~x{1}", lib.minCount, lib.maxCount));
      break;
    }
    case CRYSTAL:
      show(false, true, false);
      _nameText->Set("str_crystals");
      _nameText->Component().SetColor(_crystalColor);
      _countText->SetText(range);
      break;
    case GOLD:
      show(true, false, false);
      _nameText->Set("str_gold");
      _nameText->Component().SetColor(_goldColor);
      _countText->SetText(range);
      break;
    default:
      break;
  }
}

void DailyBonusItem::OnTap() {
  if (_onTap) {
    _onTap(*this);
  }
}

// The popup

QX_BEHAVIOUR(DailyBonusPopup);
QX_FIELDS(DailyBonusPopup, PopupController, _closeButton, _rewardsGrid, _rewardPrefab,
          _chestInfoPopup, _chestOpenInfoPopup);

void DailyBonusPopup::OnCreate() {
  _closeButton->onClick.Connect(this, &DailyBonusPopup::OnClose);
}

void DailyBonusPopup::OnEnable() {
  PopupController::OnEnable();
  _listening = &contexts().global;
  _listening->badgeRefreshEntity()->AddBadgeRefreshListener(this);
}

void DailyBonusPopup::OnDisable() {
  PopupController::OnDisable();
  // Clearing the pointer makes a second disable harmless, and the listener leaves the same context
  // that it joined.
  if (GlobalContext* global = std::exchange(_listening, nullptr)) {
    global->badgeRefreshEntity()->RemoveBadgeRefreshListener(this);
  }
}

void DailyBonusPopup::Init(Contexts& contexts) {
  PopupController::Init(contexts);
  // Both the nodes and the list are emptied, so that showing the popup again does not double the
  // items.
  _rewardsGrid->DestroyChildren();
  _items.clear();
  for (const Ref<DailyBonusProfile>& bonus : contexts.profile.dailyBonuses().items) {
    DailyBonusItem& item = _rewardPrefab.Instantiate(*_rewardsGrid);
    item.Init(contexts, bonus, TapAction());
    _items.push_back(&item);
  }
  Show();
}

// Pairs items and bonuses by position, which holds because Init creates them in the profile's
// order. Both lengths are checked, as the profile's list may have changed since.
void DailyBonusPopup::Refresh() {
  const List<Ref<DailyBonusProfile>>& bonuses = contexts().profile.dailyBonuses().items;
  for (int i = 0; i < bonuses.count() && i < _items.count(); ++i) {
    if (DailyBonusItem* item = _items[i].get()) {
      item->Init(contexts(), bonuses[i], TapAction());
    }
  }
}

// The items keep this callback, so it holds a handle that is tested at the tap, not a bare
// pointer.
DailyBonusItem::TapAction DailyBonusPopup::TapAction() {
  return [self = Handle<DailyBonusPopup>(this)](DailyBonusItem& item) {
    if (self) {
      self->OnTap(item);
    }
  };
}

void DailyBonusPopup::OnBadgeRefresh(GlobalEntity&, BadgeRefreshType value) {
  if (HasFlag(value, BadgeRefreshType::DAILY_BONUS)) {
    Refresh();
  }
}

// While takes are left, a tap gives a free one or starts a video. After the last, it just opens
// the contents of a chest bonus and does nothing for other kinds.
void DailyBonusPopup::OnTap(DailyBonusItem& item) {
  const Ref<DailyBonusProfile> bonus = item.Profile();
  if (!bonus || !bonus->lib || !bonus->lib->reward) {
    return;
  }
  const LibDailyBonus& lib = *bonus->lib;
  if (bonus->step < TakesPerDay(*bonus)) {
    if (NextIsFree(*bonus)) {
      return GiveReward(item);
    }
    // The video ends later, when the popup or the item may be gone, hence the handles. `confirm`
    // is called just after a rewarded video has gone through GiveReward.
    const Handle<DailyBonusItem> target = &item;
    const Handle<DailyBonusPopup> self = this;
    AdsBootstrapExtension::ShowAdsAsync(BootstrapController::Instance(), AdsPlace::DAILY_BONUS,
                                        [self, target](bool rewarded, const Action& confirm) {
                                          if (!rewarded || !self || !target) {
                                            return;
                                          }
                                          self->GiveReward(*target);
                                          Invoke(confirm);
                                        });
    return;
  }
  if (lib.reward->type == CHEST) {
    _chestInfoPopup->Init(contexts(), lib.reward->id, lib.minCount, ChestSource::OTHER, nullptr,
                          /*svalue=*/0, /*buttons=*/false, /*close=*/true);
  }
}

namespace {

// A take that the server refuses is left to the player, who hears why.
void GiveBack(Contexts& contexts, DailyBonusProfile& bonus) {
  // Takes off the step that GiveReward added. The floor of 0 keeps it usable as an index into
  // `priceVideo`.
  bonus.step = std::max(bonus.step - 1, 0);
  ProfileExtension::Save(contexts);
  GlobalExtension::RefreshBadges(contexts.global, BadgeRefreshType::DAILY_BONUS);
  TellRewardRefused();
}

}  // namespace

void DailyBonusPopup::GiveReward(DailyBonusItem& item) {
  const Ref<DailyBonusProfile> bonus = item.Profile();
  // A video that ends after the day's last take has nothing left to give.
  if (!bonus || bonus->step >= TakesPerDay(*bonus) || !bonus->lib->reward) {
    return;
  }
  // Spent before the request: one that never succeeds is still a take of the day, though one that
  // the server refuses is given back. It is noted first, so that a game gone before the answer
  // asks for it again at its next start.
  const LibDailyBonus& lib = *bonus->lib;
  // A copy, because the rolled amount is written into it and the library's record must keep its
  // own.
  Ref<LibCurrency> reward = MakeRef<LibCurrency>(*lib.reward);
  reward->value = DailyBonusRoll::Amount(lib, DailyBonusRoll::Draw());
  // The callbacks below may run after the popup has gone, so they take the contexts and not
  // `this`.
  Contexts* const all = &contexts();
  // The mark is the step as it will stand after this take: 1 for the first of the day.
  const PendingTake take{.kind = PendingTakeKind::DAILY_BONUS,
                         .id = lib.id,
                         .mark = bonus->step + 1,
                         .source = reward_source::kDailyBonus,
                         .reward = reward,
                         .test = all->global.testTowers().value};
  const int note = PendingTakes::Note(*all, {take}).front();
  // Without a kept note the take ends here, before the step is spent, so the player loses nothing.
  if (!PendingTakes::Kept({note})) {
    return;
  }
  bonus->step += 1;
  // Copied now, because the item may be gone when the answer sends the currency off from this
  // place.
  const Vec3 source = item.node().position();
  const Handle<DailyBonusPopup> self = this;
  // The request waits for the save's callback, so the spent step is handed to the save first. The
  // callback's flag is not looked at.
  ProfileExtension::Save(*all, [all, bonus, take, note, source, self](bool) {
    GlobalExtension::RefreshBadges(all->global, BadgeRefreshType::DAILY_BONUS);
    const bool chest = take.reward->type == CHEST;
    PendingTakes::Ask(*all, take, note,
                      [all, bonus, chest, take, source, self](const Ref<CurrencyRes>& answer) {
                        // No answer leaves the step spent; an answer without a change is the
                        // refusal that gives it back.
                        if (!answer) {
                          return;
                        }
                        if (!answer->change) {
                          return GiveBack(*all, *bonus);
                        }
                        if (!chest) {
                          ProfileExtension::UpdateCurrency(*all, answer->currency, source);
                          TellAmount(*take.reward);
                          return;
                        }
                        // The profile takes the chest's content even if the popup has closed; just
                        // the display needs `self`. It comes first because the opening shows the
                        // player's own units as they are after the result.
                        ProfileExtension::UpdateCurrency(*all, answer);
                        if (self && answer->chestOpenResult) {
                          self->_chestOpenInfoPopup->Init(*all, answer->chestOpenResult, [] {});
                        }
                      });
  });
}

}  // namespace qx
