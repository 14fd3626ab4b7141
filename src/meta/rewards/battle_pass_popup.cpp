/*
 * Draws the season from the profile and sends the player's taps to the server. Init fills the
 * header and calls the listener handlers by hand; later the same handlers run on profile changes,
 * and the level and active ones rebuild the list. Each row works out its own state from the
 * profile and passes a tap up through one of two actions, to take a reward or to explain it.
 * Answers are written to the profile first, then the badges and the row are redrawn from it.
 * Callbacks that may outlive the popup hold a Handle to it and test it before use.
 */
#include "meta/rewards/battle_pass_popup.h"

#include <algorithm>

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/global_extension.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_chest.h"
#include "data/rest/battle_pass.h"
#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "meta/collection/tower_info_popup.h"
#include "meta/rewards/battle_pass_buy_popup.h"
#include "meta/rewards/battle_pass_progress.h"
#include "meta/rewards/chest_info_popup.h"
#include "meta/rewards/chest_open_info_popup.h"
#include "meta/rewards/reward_view_item.h"
#include "meta/shop/buy_popup.h"
#include "meta/shop/first_buy_bonus.h"
#include "platform/analytics_manager.h"
#include "platform/sprites_asset.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "ui/framework/currency_views.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/sound_manager.h"
#include "ui/framework/status_views.h"

namespace qx {
namespace {

// Returns a reference into `reward`, so it is valid only as long as that object is. The Ref may be
// null, when a track has nothing at this level, and callers have to allow for that.
const Ref<LibCurrency>& TrackReward(const LibBattlePassReward& reward, bool free) {
  return free ? reward.free : reward.payed;
}

// Buying a level: the server names the level reached.
void ApplyBoughtLevel(Contexts& contexts, const BattlePassBuyLevelRes& answer) {
  ProfileContext& profile = contexts.profile;
  ProfileExtension::UpdateCurrency(contexts, MakeCurrency(CurrencyType::CRYSTAL, answer.crystal));
  // Compared before PSetBattlePass is given the new level. With 4 in the profile, an answer of 5
  // logs the event with Level 5, while an answer of 4 logs nothing.
  if (answer.level != profile.battlePassLevel().value) {
    AnalyticsManager::LogEvent(
        "Battle pass buy level",
        {{"Season", profile.battlePassSeason().value}, {"Level", answer.level}});
  }
  ProfileExtension::PSetBattlePass(profile, answer.level, answer.points, answer.chestLimit,
                                   /*init=*/false);
  GlobalExtension::RefreshBadges(contexts.global, BadgeRefreshType::BATTLE_PASS);
}

}  // namespace

// A track's reward

QX_BEHAVIOUR(BattlePassRewardButton);
QX_FIELDS(BattlePassRewardButton, Behaviour, rewardView, button, takeObject, lockObject,
          glowObject);

// A level's row

QX_BEHAVIOUR(BattlePassRewardItem);
QX_FIELDS(BattlePassRewardItem, Widget, _lineObject, _activeObject, _activeLevelText,
          _inactiveObject, _inactiveLevelText, _payedReward, _freeReward, _buyLevelButton,
          _buyLevelPrice);

void BattlePassRewardItem::OnCreate() {
  _payedReward->button->onClick.Connect(this, [this] { OnRewardTap(/*free=*/false); });
  _freeReward->button->onClick.Connect(this, [this] { OnRewardTap(/*free=*/true); });
  _buyLevelButton->onClick.Connect(this, &BattlePassRewardItem::OnBuyLevelTap);
}

// `index` counts from 0 and the shown level from 1, so row 0 reads "1". Both level labels get the
// text, since Refresh may switch between the active and inactive look without another Init.
void BattlePassRewardItem::Init(Contexts& contexts, const Ref<LibBattlePassReward>& reward,
                                int index, const Rect& rect) {
  DynamicScrollItem::Init(contexts, reward, index, rect);
  _contexts = &contexts;
  _reward = reward;
  _index = index;
  const std::string level = std::to_string(index + 1);
  _activeLevelText->SetText(level);
  _inactiveLevelText->SetText(level);
  _buyLevelPrice->Set(CurrencyType::CRYSTAL, reward->price);
  Refresh();
}

// Kept apart from Init, whose signature is set by the base class. The list calls this right after
// it has set up the row.
void BattlePassRewardItem::InitActions(TakeAction action, InfoAction info) {
  _action = std::move(action);
  _info = std::move(info);
}

bool BattlePassRewardItem::TakenOn(bool free) const {
  const Ref<LibCurrency>& reward = TrackReward(*_reward, free);
  return BattlePassProgress::Taken(_contexts->profile, _index, free, reward.get());
}

// The profile's level equals the number of rows reached: at level 3, rows 0, 1 and 2 can be taken
// and row 3 can't yet. The paid track also needs the pass to be active.
bool BattlePassRewardItem::CanTake(bool free) const {
  const ProfileContext& profile = _contexts->profile;
  const bool reached = _index < profile.battlePassLevel().value;
  return reached && !TakenOn(free) && (free || profile.battlePassActive().value);
}

// Reads all state afresh from the profile, so it can be called again on a live row, as after a
// reward is taken, with no new Init.
void BattlePassRewardItem::Refresh() {
  const ProfileContext& profile = _contexts->profile;
  const int level = profile.battlePassLevel().value;
  const bool bought = profile.battlePassActive().value;
  for (const bool free : {false, true}) {
    RewardButton& view = ButtonOf(free);
    const Ref<LibCurrency>& reward = TrackReward(*_reward, free);
    // A track with no reward is drawn from a default LibCurrency, because the view takes an object
    // and not a null.
    view.rewardView->Init(*_contexts, reward ? *reward : LibCurrency(), /*towerColorChange=*/false,
                          {});
    view.takeObject->SetActive(TakenOn(free));
    view.glowObject->SetActive(CanTake(free));
    view.lockObject->SetActive(!free && !bought);
  }
  // At level 3, row 2 is active, row 3 is inactive and has the line with the buy button, and row 4
  // is just inactive. At a level equal to the row count, no row has the line.
  _lineObject->SetActive(_index == level);
  _activeObject->SetActive(_index < level);
  _inactiveObject->SetActive(_index >= level);
}

// CanTake is asked at the moment of the tap and not remembered from the last Refresh, so the
// choice follows the profile as it is now.
void BattlePassRewardItem::OnRewardTap(bool free) {
  if (CanTake(free)) {
    Invoke(_action, *this, ButtonOf(free).button->node().position(), _index, free);
  } else {
    Invoke(_info, _index, free);
  }
}

// The answer may come after this row shows another level, or after the popup is gone: it needs
// only the contexts.
void BattlePassRewardItem::OnBuyLevelTap() {
  Contexts* const contexts = _contexts;
  const int price = _reward->price;
  // Too few crystals ends here with an offer to go to the shop; the server is not asked.
  if (!ProfileExtension::EnoughCrystal(contexts->profile, price)) {
    SharedUI().dialog->Init(
        {}, [contexts] { contexts->global.ReplaceMoveToShop(false, true, false, false); }, {},
        "str_no_crystal_title", "str_buy_in_shop_body", "str_no", "str_yes", /*isClose=*/true);
    return;
  }
  // The request goes out from the buy popup's action. The level stays as it is until the answer
  // reaches ApplyBoughtLevel.
  SharedUI().buy->Init(
      [contexts] {
        RestOf(*contexts).BattlePassBuyLevel([contexts](const Ref<BattlePassBuyLevelRes>& res) {
          ApplyBoughtLevel(*contexts, *res);
        });
      },
      "str_buy", "str_buy_battle_pass_level_body", *MakeCurrency(CurrencyType::CRYSTAL, price),
      nullptr);
}

// The list of levels

QX_BEHAVIOUR(BattlePassDynamicScroll);

// The actions are stored before the base Init, so that rows it sets up through OnInitItem already
// receive the new ones.
void BattlePassDynamicScroll::Init(Contexts& contexts, List<Ref<LibBattlePassReward>> list,
                                   BattlePassRewardItem::TakeAction action,
                                   BattlePassRewardItem::InfoAction info) {
  _action = std::move(action);
  _info = std::move(info);
  DynamicScroll::Init(contexts, std::move(list));
}

// The base call comes first: GetItem must find the row before the actions can be handed to it.
void BattlePassDynamicScroll::OnInitItem(Contexts& contexts, int index, const Rect& rect,
                                         bool firstPass) {
  DynamicScroll::OnInitItem(contexts, index, rect, firstPass);
  GetItem(index)->InitActions(_action, _info);
}

// The popup

QX_BEHAVIOUR(BattlePassPopup);
QX_FIELDS(BattlePassPopup, PopupController, _progress, _level, _titleText, _seasonText,
          _closeButton, _activateButton, _chestInfoPopup, _chestOpenInfoPopup, _towerInfoPopup,
          _chestSound, _goldSound, _crystalSound, _tapSound, _timerObject, _artImage,
          _battlePassDynamicScroll, _firstBuyBonusBadge, _infChestHeaderText, _infChestCountText,
          _infChestDescriptionText, _infChestLimitText, _infChestTakeButton,
          _infChestTakeButtonText, _infChestIcon, _infChestImage, _battlePassBuyPopup);

// The buy popup gets an empty action, since a bought pass shows up here through OnBattlePassActive
// once the profile changes.
void BattlePassPopup::OnCreate() {
  _closeButton->onClick.Connect(this, &BattlePassPopup::OnBack);
  _activateButton->onClick.Connect(this, [this] { _battlePassBuyPopup->Init(contexts(), [] {}); });
  _infChestTakeButton->onClick.Connect(this, &BattlePassPopup::OnTakeInfinityReward);
}

// The profile listened to is kept in `_listening` for OnDisable. The first-buy mark is set by hand
// at the end, because a change made while the popup was disabled sent it no event.
void BattlePassPopup::OnEnable() {
  PopupController::OnEnable();
  _listening = &contexts().profile;
  ProfileContext& profile = *_listening;
  profile.battlePassLevelEntity()->AddBattlePassLevelListener(this);
  profile.battlePassPointsEntity()->AddBattlePassPointsListener(this);
  profile.battlePassActiveEntity()->AddBattlePassActiveListener(this);
  profile.battlePassSeasonEntity()->AddBattlePassSeasonListener(this);
  profile.firstBuyBonusEntity()->AddFirstBuyBonusListener(this);
  OnFirstBuyBonus(*profile.firstBuyBonusEntity(), profile.firstBuyBonus().value);
}

// Unregisters from the profile that OnEnable used, even if Init has since been given other
// contexts. The exchange makes a repeated call harmless.
void BattlePassPopup::OnDisable() {
  PopupController::OnDisable();
  if (ProfileContext* profile = std::exchange(_listening, nullptr)) {
    profile->battlePassLevelEntity()->RemoveBattlePassLevelListener(this);
    profile->battlePassPointsEntity()->RemoveBattlePassPointsListener(this);
    profile->battlePassActiveEntity()->RemoveBattlePassActiveListener(this);
    profile->battlePassSeasonEntity()->RemoveBattlePassSeasonListener(this);
    profile->firstBuyBonusEntity()->RemoveFirstBuyBonusListener(this);
  }
}

void BattlePassPopup::OnBack() {
  Dismiss();
}

// Returns a reference, unlike the card's lookup, which may yield null: code that calls this counts
// on a current season.
const LibBattlePassSeason& BattlePassPopup::season() const {
  return BattlePassProgress::RequireSeason(contexts());
}

// The base Init comes first, as season() and the handlers go through contexts().
// OnBattlePassSeason comes here with `show` false to refill everything in place.
void BattlePassPopup::Init(Contexts& contexts, bool show) {
  PopupController::Init(contexts);
  if (show) {
    Show();
  }
  const LibBattlePassSeason& current = season();
  _titleText->Set(current.title);
  _timerObject->SetActive(current.showTimer);
  _artImage->SetSprite(SpritesAsset::GetSprite(current.iconFull));
  ProfileContext& profile = contexts.profile;
  // One entity serves all three calls below, because the handlers ignore that argument and use the
  // value and the profile.
  ProfileEntity& entity = *profile.battlePassLevelEntity();
  OnBattlePassLevel(entity, profile.battlePassLevel().value);
  OnBattlePassPoints(entity, profile.battlePassPoints().value);
  OnBattlePassActive(entity, profile.battlePassActive().value);
  RefreshInfinityReward();
  // The scroll routine is started only when the popup is active in the tree; a fill while it is
  // hidden leaves the list's position alone.
  if (node().activeInTree()) {
    StartRoutine(ScrollToLevel());
  }
}

void BattlePassPopup::ShowLevel(int level, int points) {
  const LibBattlePassSeason& current = season();
  _level->SetText(std::to_string(BattlePassProgress::ShownLevel(level, current)));
  const BattlePassBar bar = BattlePassProgress::Bar(level, points, current);
  _progress->Set(bar.current, bar.max, /*showMax=*/false);
}

// Gives the list the season's rewards and new actions. The actions hold a Handle instead of
// `this`, so a tap that arrives after the popup has gone does nothing.
void BattlePassPopup::RebuildList() {
  const Handle<BattlePassPopup> self = this;
  _battlePassDynamicScroll->Init(
      contexts(), season().rewards,
      [self](BattlePassRewardItem&, Vec3 source, int index, bool free) {
        if (self) {
          self->OnRewardTap(source, index, free);
        }
      },
      [self](int index, bool free) {
        if (self) {
          self->OnRewardInfo(index, free);
        }
      });
}

// Only the header uses `value`. The rows and the infinity chest read the profile, so it must
// already hold the new level when this runs.
void BattlePassPopup::OnBattlePassLevel(ProfileEntity&, int value) {
  ShowLevel(value, contexts().profile.battlePassPoints().value);
  RebuildList();
  _seasonText->Set("str_bp_season_format", contexts().profile.battlePassSeason().value);
  // Infinity chests can be taken only from the last level on.
  RefreshInfinityReward();
}

// Points move the bar but change no row, so the list is not rebuilt.
void BattlePassPopup::OnBattlePassPoints(ProfileEntity&, int value) {
  ShowLevel(contexts().profile.battlePassLevel().value, value);
}

// The paid track's locks and glows depend on the pass, so the rows are set up again.
void BattlePassPopup::OnBattlePassActive(ProfileEntity&, bool value) {
  _activateButton->node().SetActive(!value);
  RebuildList();
}

void BattlePassPopup::OnBattlePassSeason(ProfileEntity&, int) {
  Init(contexts(), /*show=*/false);
}

// Ignores the passed value and asks ShopExtension, which judges by the contexts; that is why
// OnEnable can call it as well.
void BattlePassPopup::OnFirstBuyBonus(ProfileEntity&, bool) {
  _firstBuyBonusBadge->SetActive(ShopExtension::IsFirstBuyBonusOpen(contexts()));
}

// The level worked on comes to the top of the list, or as near as the list's end allows.
Routine BattlePassPopup::ScrollToLevel() {
  // Waits for the end of the frame, so that the rows set up in Init have been laid out before
  // sizes and positions are measured.
  co_await EndOfFrame();
  BattlePassDynamicScroll& list = *_battlePassDynamicScroll;
  // How far the content can travel. Content 2000 high in a viewport of 800 gives 1200; a row at y
  // 600 gives 600 / 1200 = 0.5 and so position 0.5. A row at y 1500 gives 1.25, cut to 1, and so
  // position 0, the end of the list.
  const float range = list.content().size().y - list.viewport().size().y;
  // Guards both steps below: a range of 0 would be divided by, and with no rows the clamp's upper
  // bound would be -1, below its lower one.
  if (range <= 0 || list.count() == 0) {
    co_return;
  }
  // Once the last level is reached, the level is one past the last row: 50 with 50 rows becomes
  // row 49.
  const int row = std::clamp(contexts().profile.battlePassLevel().value, 0, list.count() - 1);
  list.SetVerticalPosition(1 - std::clamp(list.GetItemRect(row).y / range, 0.0f, 1.0f));
}

// GetItem gives null for a level that has no row at the moment. Nothing is lost then, as a row
// reads the profile when it is set up.
void BattlePassPopup::RefreshRow(int index) {
  if (BattlePassRewardItem* row = _battlePassDynamicScroll->GetItem(index)) {
    row->Refresh();
  }
}

// Taking a level's reward

void BattlePassPopup::OnRewardTap(Vec3 source, int index, bool free) {
  // The sound follows the season's data and plays at once, before the server answers. Types other
  // than these three are silent.
  const Ref<LibCurrency>& reward = TrackReward(*season().rewards[index], free);
  const CurrencyType type = reward ? reward->type : CurrencyType{};
  SoundManager& sounds = SoundManager::Instance();
  if (type == CurrencyType::GOLD) {
    sounds.Play(_goldSound);
  } else if (type == CurrencyType::CRYSTAL) {
    sounds.Play(_crystalSound);
  } else if (type == CurrencyType::CHEST) {
    sounds.Play(_chestSound);
  }
  // The answer changes the profile even when the popup or the row has gone meanwhile.
  Contexts* const all = &contexts();
  // Used only for what is on screen; changes to the profile go through `all`.
  const Handle<BattlePassPopup> self = this;
  RestOf(*all).BattlePassTakeReward(
      all->profile.battlePassSeason().value, free, index, all->global.testTowers().value,
      [all, self, source, index](const Ref<BattlePassTakeRewardRes>& res) {
        const BattlePassTakeRewardRes& answer = *res;
        // Both tracks' lists are replaced before the badges and the row are redrawn, since those
        // read the profile.
        all->profile.ReplaceBattlePassRewards(answer.rewardsFree, answer.rewardsPayed);
        // Decided by what the server gave and not by the season's data. Each link is tested,
        // because the answer may come without data or currency.
        const bool chest = answer.data && answer.data->currency &&
                           answer.data->currency->type == CurrencyType::CHEST;
        // A chest uses the default burst source. Other rewards burst from `source`, the position
        // saved at the tap, because by now the row may have moved or show another level.
        ProfileExtension::UpdateCurrency(
            *all, answer.data,
            chest ? ProfileExtension::BurstSource() : ProfileExtension::BurstSource(source));
        // The profile has been updated by this point; only the view of the opened chest needs the
        // popup to be there still.
        if (chest && answer.data->chestOpenResult && self) {
          self->_chestOpenInfoPopup->Init(*all, answer.data->chestOpenResult, [] {});
        }
        GlobalExtension::RefreshBadges(all->global, BadgeRefreshType::BATTLE_PASS);
        if (self) {
          // Looked up by index and not through the tapped row, since rows are reused for other
          // levels while scrolling.
          self->RefreshRow(index);
        }
      });
}

// Reached when a reward can't be taken: its level lies ahead, it is already taken, or its track is
// locked. Towers and chests open their own popups, the rest a plain message.
void BattlePassPopup::OnRewardInfo(int index, bool free) {
  const Ref<LibCurrency>& reward = TrackReward(*season().rewards[index], free);
  SoundManager::Instance().Play(_tapSound);
  // An empty track gives the tap sound and nothing more.
  if (!reward) {
    return;
  }
  if (reward->type == CurrencyType::TOWER) {
    // A tower id that the library doesn't know opens nothing.
    if (const Ref<LibTower> tower = LibraryOf(contexts()).GetTower(reward->id)) {
      _towerInfoPopup->Init(contexts(), tower);
    }
    return;
  }
  if (reward->type == CurrencyType::CHEST) {
    _chestInfoPopup->Init(contexts(), reward->id, reward->value, ChestSource::OTHER, nullptr,
                          /*svalue=*/-1, /*buttons=*/false, /*close=*/true);
    return;
  }
  // The lock text is for the paid track without a pass. A free reward, or a paid one with the pass
  // active, gets the ordinary text even if its level is not reached.
  const bool locked = !free && !contexts().profile.battlePassActive().value;
  SharedUI().info->Init(
      {}, locked ? "str_battle_pass_item_lock_title" : "str_battle_pass_item_title",
      locked ? "str_battle_pass_item_lock_body" : "str_battle_pass_item_body", "str_yes");
}

// Infinity chests

void BattlePassPopup::RefreshInfinityReward() {
  // A season without infinity chests leaves these widgets untouched.
  const LibBattlePassSeason& current = season();
  if (!current.infinityReward) {
    return;
  }
  const ProfileContext& profile = contexts().profile;
  const Ref<LibChest> chest = LibraryOf(contexts()).GetChest(current.infinityChest);
  // Tested before `chest` is used below; the message names the id that the library lacks.
  Check(chest != nullptr, "No infinity chest {}", current.infinityChest);
  _infChestHeaderText->Set(chest->title);
  _infChestImage->SetSprite(std::string_view(chest->skin));
  _infChestIcon->Play("idle");
  const int count = BattlePassProgress::InfinityChests(profile, current);
  _infChestCountText->SetText(std::to_string(count));
  // -1 stands for no limit. With a limit of 10 and a battlePassChestLimit of 3, the limit text is
  // given 3 and 10; with -1 that text is hidden and the description leaves the limit out.
  const bool limited = current.infinityChestLimit != -1;
  if (limited) {
    _infChestDescriptionText->Set("str_battle_pass_infinity_chest_info", current.infinityChestPrice,
                                  current.infinityChestLimit);
    _infChestLimitText->Set("str_battle_pass_chest_limit", profile.battlePassChestLimit().value,
                            current.infinityChestLimit);
  } else {
    _infChestDescriptionText->Set("str_battle_pass_infinity_chest_no_limit_info",
                                  current.infinityChestPrice);
  }
  _infChestLimitText->node().SetActive(limited);
  // With no chest to take, the button stays and offers information instead.
  _infChestTakeButtonText->Set(count > 0 ? "str_take" : "str_info");
}

// Serves both meanings of the button: with a count of 0 the chest popup opens without its own
// buttons, just to show the contents.
void BattlePassPopup::OnTakeInfinityReward() {
  const LibBattlePassSeason& current = season();
  if (!current.infinityReward) {
    return;
  }
  const int count = BattlePassProgress::InfinityChests(contexts().profile, current);
  GlobalContext* const global = &contexts().global;
  const Handle<BattlePassPopup> self = this;
  // The last action refreshes the badges through `global` even when this popup has gone; only its
  // own redraw depends on `self`.
  _chestInfoPopup->Init(contexts(), current.infinityChest, count, ChestSource::BATTLE_PASS_INF,
                        nullptr, current.id,
                        /*buttons=*/count > 0, /*close=*/true, [global, self] {
                          if (self) {
                            self->RefreshInfinityReward();
                          }
                          GlobalExtension::RefreshBadges(*global, BadgeRefreshType::BATTLE_PASS);
                        });
}

}  // namespace qx
