/*
 * Runs the battle tab's page: the searches for a battle, the rank, the fire boosts, the deck, the
 * clan and the buttons that open popups. The state lives in the profile and global contexts;
 * OnEnable paints the page from it and listeners keep it current until OnDisable. Rank and
 * battle-pass points are also compared with the values last shown, which the profile keeps, so
 * that a gain can be animated. Searches go through the network controller under a wait popup.
 * Their callbacks, and those of the ads, hold a tested handle or just the contexts, since the page
 * may be gone when they run.
 */
#include "meta/modes/battle_menu_ui.h"

#include "battle/net/network_controller.h"
#include "core/bootstrap_controller.h"
#include "core/bootstrap_ui/boot_screens.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/battle/battle_type.h"
#include "data/battle/lib_modes.h"
#include "data/meta/lib_cosmetics.h"
#include "data/meta/lib_daily_rewards.h"
#include "data/meta/lib_holiday.h"
#include "data/meta/lib_shop.h"
#include "data/rest/clan_emblem.h"
#include "data/rest/clan_info.h"
#include "data/save/menu_battle_type.h"
#include "debug/cheats_popup.h"
#include "engine/anim/animator.h"
#include "engine/math/scalar.h"
#include "engine/scene/stage.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "meta/collection/deck_select_controller.h"
#include "meta/collection/tower_info_popup.h"
#include "meta/modes/battle_badges.h"
#include "meta/modes/battle_wait_hint_popup.h"
#include "meta/modes/choose_battle_popup.h"
#include "meta/modes/friend_room_popup.h"
#include "meta/modes/regime_selection_popup.h"
#include "meta/ranks/coop_chest_ui.h"
#include "meta/ranks/pvp_rewards_popup.h"
#include "meta/rewards/battle_pass_panel.h"
#include "meta/rewards/daily_bonus_popup.h"
#include "meta/rewards/daily_rewards_popup.h"
#include "meta/rewards/inbox_popup.h"
#include "meta/rewards/quests_panel.h"
#include "meta/shop/first_buy_bonus.h"
#include "meta/shop/first_buy_bonus_popup.h"
#include "meta/shop/shop_holiday_popup.h"
#include "platform/ads_manager.h"
#include "profile/profile_extension.h"
#include "profile/profile_popup.h"
#include "profile/profile_support.h"
#include "social/friends/friends_popup.h"
#include "social/ratings/ratings_popup.h"
#include "ui/framework/library_icons.h"
#include "ui/framework/particle_attractor.h"
#include "ui/framework/rank_icon.h"
#include "ui/framework/sound_manager.h"
#include "ui/framework/status_views.h"
#include "ui/framework/time_utils.h"
#include "ui/menu/clan_emblem_view.h"
#include "ui/menu/main_menu_buttons_popup.h"

namespace qx {
namespace {

constexpr char kFireClip[] = "animation3";
constexpr ClanEmblem kNoEmblem{
    .back = kNoEmblemLayer, .middle = kNoEmblemLayer, .front = kNoEmblemLayer};
constexpr float kCupDelay = 0.5f;
constexpr float kCountUpDelay = 1.5f;
constexpr float kCountUpSeconds = 1;
constexpr float kPulseScale = 1.2f;
constexpr float kPulseSeconds = 0.1f;
constexpr float kBpPointsDelay = 0.7f;

void ShowFire(Node& object, Animator* animation, bool fire) {
  object.SetActive(fire);
  if (fire && animation) {
    animation->Play(kFireClip, /*loop=*/true);
  }
}

}  // namespace

QX_BEHAVIOUR(BattleMenuUI);
QX_FIELDS(BattleMenuUI, MenuBaseUI, _matchmakingMusic, _rankImage, _rankButton, _rankRewardsBadge,
          _rankPointsText, _rankPointsProgress, _regimeButton, _pvpButton, _coopButton,
          _coopClanButton, _fireButton, _pvpFireActiveObject, _coopFireActiveObject,
          _coopClanFireActiveObject, _fireActiveObject, _pvpFireActiveAnimation,
          _coopFireActiveAnimation, _coopClanFireActiveAnimation, _fireActiveAnimation,
          _regimeSelectionPopup, _battlePassPanel, _storageProgressView, _battleWaitHintPopup,
          _playerAvatar, _playerAvatarFrame, _playerName, _profileButton, _profilePopup, _clanName,
          _notInClanObject, _clanObject, _clanEmblem, _towerTapSound, _rankUpSound,
          _deckSelectController, _towerInfoPopup, _menuButtonsButton, _menuButtonsBadge,
          _menuButtonsPopup, _inboxButton, _inboxBadge, _inboxPopup, _firstBuyBonusButton,
          _firstBuyBonusObject, _valentineDayButton, _valentineDayObject, _crystalMadnessButton,
          _crystalMadnessObject, _firstBuyBonusPopup, _holidayPopup, _dailyBonusButton,
          _dailyBonusBadge, _dailyBonusPopup, _calendarButton, _calendarObject, _calendarBadge,
          _dailyRewardsPopup, _questsPanel, _chooseBattleButton, _chooseBattlePopup,
          _friendRoomPopup, _friendsPopup, _coopChest, _pvpRewardsPopup, _cheatsObject,
          _cheatsButton, _cheatsPopup, _ratingsButton, _ratingsPopup);

// Ranks count from 1, and the last threshold not above the points wins, so rankRatings has to
// ascend. With thresholds 0, 100 and 300, 150 points give rank 2. Points below the first
// threshold, or an empty list, give rank 1.
int BattleMenuUI::GetCurRank(const LibPvP& pvp, int rankPointsValue) {
  int rank = 1;
  for (int index = 0; index < pvp.rankRatings.count(); ++index) {
    if (pvp.rankRatings[index] <= rankPointsValue) {
      rank = index + 1;
    }
  }
  return rank;
}

// Measures the bar from the rank's own threshold, not from zero. With thresholds 0, 100 and 300,
// rank 2 and 150 points give 50 of 200. The rank has to fit the points, as one from GetCurRank
// does, or the first number falls outside the bar.
RankBar BattleMenuUI::RankBarOf(const LibPvP& pvp, int rank, int points) {
  const List<int>& ratings = pvp.rankRatings;
  if (ratings.empty()) {
    return {};
  }
  const int index = Clamp(rank, 1, ratings.count()) - 1;
  // The top rank has no next threshold to fill towards, so its bar is full.
  if (index == ratings.count() - 1) {
    return {static_cast<float>(ratings[index]), static_cast<float>(ratings[index])};
  }
  return {static_cast<float>(points - ratings[index]),
          static_cast<float>(ratings[index + 1] - ratings[index])};
}

void BattleMenuUI::OnCreate() {
  // OnEnable and the tap handlers use _contexts unchecked, so it has to be set before they run.
  _contexts = &Contexts::sharedInstance();
  _pvpButton->onClick.Connect(this, &BattleMenuUI::OnPvP);
  _coopButton->onClick.Connect(this, &BattleMenuUI::OnCoop);
  _coopClanButton->onClick.Connect(this, &BattleMenuUI::OnCoopClan);
  _fireButton->onClick.Connect(this, &BattleMenuUI::OnFire);
  _regimeButton->onClick.Connect(this, &BattleMenuUI::OnRegime);
  _rankButton->onClick.Connect(this, &BattleMenuUI::OnRankTap);
  _profileButton->onClick.Connect(this, &BattleMenuUI::OnProfile);
  _menuButtonsButton->onClick.Connect(this, &BattleMenuUI::OnMenuButtons);
  _inboxButton->onClick.Connect(this, &BattleMenuUI::OnInbox);
  _ratingsButton->onClick.Connect(this, [this] { _ratingsPopup->Init(*_contexts); });
  _firstBuyBonusButton->onClick.Connect(this, &BattleMenuUI::OnFirstBuyBonusTap);
  _valentineDayButton->onClick.Connect(this, &BattleMenuUI::OnHolidayTap);
  _crystalMadnessButton->onClick.Connect(this, &BattleMenuUI::OnHolidayTap);
  _dailyBonusButton->onClick.Connect(this, &BattleMenuUI::OnDailyBonusTap);
  _calendarButton->onClick.Connect(this, &BattleMenuUI::OnCalendar);
  _chooseBattleButton->onClick.Connect(this, &BattleMenuUI::OnChooseBattle);
  _cheatsButton->onClick.Connect(this, &BattleMenuUI::OnCheats);
}

void BattleMenuUI::Init(Contexts& contexts) {
  _contexts = &contexts;
  _coopChest->Init(contexts);
  InitDeckSelector();
  _battlePassPanel->Init(contexts);
  _questsPanel->Init(contexts);
  _pvpRewardsPopup->AwakeInit(contexts);
  ShowClan(contexts.profile.clanCurrentInfo().value);
  _cheatsObject->SetActive(contexts.global.cheats().value);
}

void BattleMenuUI::Refresh() {
  _contexts = &Contexts::sharedInstance();
  RefreshDeck();
  RefreshFireButtons();
}

void BattleMenuUI::OnEnable() {
  MenuBaseUI::OnEnable();
  // Each listener added here needs its removal in OnDisable, and through the same contexts, or a
  // disabled page would go on being called.
  ProfileContext& profile = _contexts->profile;
  profile.rankEntity()->AddRankListener(this);
  profile.rankPointsEntity()->AddRankPointsListener(this);
  profile.pvpFireBoostEntity()->AddPvpFireBoostListener(this);
  profile.pvpFireUseEntity()->AddPvpFireUseListener(this);
  profile.pvpBpPointsTakeEntity()->AddPvpBpPointsTakeListener(this);
  profile.coopFireBoostEntity()->AddCoopFireBoostListener(this);
  profile.coopFireUseEntity()->AddCoopFireUseListener(this);
  profile.firstBuyBonusEntity()->AddFirstBuyBonusListener(this);
  profile.holidayEntity()->AddHolidayListener(this);
  profile.currentAvatarEntity()->AddCurrentAvatarListener(this);
  profile.menuBattleTypeEntity()->AddMenuBattleTypeListener(this);
  profile.currentAvatarFrameEntity()->AddCurrentAvatarFrameListener(this);
  profile.clanCurrentInfoEntity()->AddClanCurrentInfoListener(this);
  profile.towersEntity()->AddTowersListener(this);
  profile.dailyRewardsTakedEntity()->AddDailyRewardsTakedListener(this);
  ShowClan(profile.clanCurrentInfo().value);
  _contexts->global.playerNameEntity()->AddPlayerNameListener(this);

  // Changes made while the page was disabled reached no listener, so the handlers are called with
  // the current values. They ignore the entity, which is why the rank's serves for all of them.
  ProfileEntity& entity = *profile.rankEntity();
  OnRank(entity, profile.rank().value);
  OnRankPoints(entity, profile.rankPoints().value);
  // Covers the use count too, which the handler reads from the profile, so OnPvpFireUse needs no
  // call here. OnCoopFireBoost does the same for co-op.
  OnPvpFireBoost(entity, profile.pvpFireBoost().value);
  OnPvpBpPointsTake(entity, profile.pvpBpPointsTake().value);
  OnDailyRewardsTaked(entity, profile.dailyRewardsTaked().value);
  OnCoopFireBoost(entity, profile.coopFireBoost().value);
  OnFirstBuyBonus(entity, profile.firstBuyBonus().value);
  OnCurrentAvatar(entity, profile.currentAvatar().value);
  OnCurrentAvatarFrame(entity, profile.currentAvatarFrame().value);
  _playerName->SetText(_contexts->global.playerName().value);
  OnMenuBattleType(entity, profile.menuBattleType().value);
  OnHoliday(entity, profile.holiday().value);
  _contexts->network.connectedEntity()->AddConnectedListener(this);
}

void BattleMenuUI::OnDisable() {
  MenuBaseUI::OnDisable();
  ProfileContext& profile = _contexts->profile;
  profile.rankEntity()->RemoveRankListener(this);
  profile.rankPointsEntity()->RemoveRankPointsListener(this);
  profile.pvpFireBoostEntity()->RemovePvpFireBoostListener(this);
  profile.pvpFireUseEntity()->RemovePvpFireUseListener(this);
  profile.pvpBpPointsTakeEntity()->RemovePvpBpPointsTakeListener(this);
  profile.coopFireBoostEntity()->RemoveCoopFireBoostListener(this);
  profile.coopFireUseEntity()->RemoveCoopFireUseListener(this);
  profile.firstBuyBonusEntity()->RemoveFirstBuyBonusListener(this);
  profile.holidayEntity()->RemoveHolidayListener(this);
  profile.currentAvatarEntity()->RemoveCurrentAvatarListener(this);
  profile.menuBattleTypeEntity()->RemoveMenuBattleTypeListener(this);
  profile.currentAvatarFrameEntity()->RemoveCurrentAvatarFrameListener(this);
  profile.clanCurrentInfoEntity()->RemoveClanCurrentInfoListener(this);
  profile.towersEntity()->RemoveTowersListener(this);
  profile.dailyRewardsTakedEntity()->RemoveDailyRewardsTakedListener(this);
  _contexts->global.playerNameEntity()->RemovePlayerNameListener(this);
  _contexts->network.connectedEntity()->RemoveConnectedListener(this);
}

// Recounts everything, whichever kind of change was reported, so that the badges and the total
// come from the same moment. A type that does not match kBattleBadgeBits, or a null badge, ends it
// before any work.
void BattleMenuUI::UpdateBadge(Contexts& contexts, BadgeView* badge, BadgeRefreshType type) {
  if (!badge || !HasFlag(type, kBattleBadgeBits)) {
    return;
  }
  _contexts = &contexts;
  RefreshFireButtons();
  // The calendar counts by the server's time as last told, as its popup does.
  const BattleBadgeCounts counts = BattleBadges::Count(contexts, TimeUtils::SyncNow());
  // The badges are tested one by one, so an absent one does not keep the others or the total from
  // being set.
  if (_rankRewardsBadge) {
    _rankRewardsBadge->Set(counts.rankRewards);
  }
  if (_menuButtonsBadge) {
    // The inbox is part of this sum and has its own badge as well. The total still counts it once,
    // because it adds up the counts and not the badges.
    _menuButtonsBadge->Set(counts.inbox + counts.friendInvites);
  }
  if (_inboxBadge) {
    _inboxBadge->Set(counts.inbox);
  }
  if (_dailyBonusBadge) {
    _dailyBonusBadge->Set(counts.dailyBonus);
  }
  if (_calendarBadge) {
    _calendarBadge->Set(counts.calendar);
  }
  badge->Set(counts.Total());
}

// The deck

void BattleMenuUI::InitDeckSelector() {
  // A tapped tower opens its info popup, whose callback redraws the deck. A chosen deck goes into
  // the profile before the save, so that the save contains it.
  _deckSelectController->Init(*_contexts, WhileAlive([this](const Ref<TowerProfile>& tower) {
    SoundManager::Instance().Play(_towerTapSound);
    _towerInfoPopup->Init(*_contexts, tower, WhileAlive([this] { RefreshDeck(); }),
                          /*onUse=*/{});
  }),
                              WhileAlive([this](const Ref<DeckProfile>& deck) {
                                _contexts->profile.ReplaceCurrentDeck(deck);
                                ProfileExtension::Save(*_contexts);
                              }));
}

void BattleMenuUI::RefreshDeck() {
  _deckSelectController->Refresh(_contexts->profile.currentDeck().value);
}

void BattleMenuUI::OnTowers(ProfileEntity&, const List<Ref<TowerProfile>>&) {
  RefreshDeck();
}

// The player

void BattleMenuUI::OnCurrentAvatar(ProfileEntity&, int value) {
  _playerAvatar->SetSprite(IconOf(LibraryOf(*_contexts).GetAvatar(value)));
}

void BattleMenuUI::OnCurrentAvatarFrame(ProfileEntity&, int value) {
  _playerAvatarFrame->SetSprite(IconOf(LibraryOf(*_contexts).GetAvatarFrame(value)));
}

void BattleMenuUI::OnPlayerName(GlobalEntity&, const String& value) {
  _playerName->SetText(value);
}

void BattleMenuUI::OnClanCurrentInfo(ProfileEntity&, const Ref<ClanFullInfo>& value) {
  ShowClan(value);
}

void BattleMenuUI::ShowClan(const Ref<ClanFullInfo>& clan) {
  // A null record means that the player is in no clan; the name and the emblem are then left
  // untouched.
  const bool inClan = bool(clan);
  _clanObject->SetActive(inClan);
  _notInClanObject->SetActive(!inClan);
  if (!inClan) {
    return;
  }
  // What the record lacks is cleared, so that nothing of the clan shown before stays.
  const Ref<ClanInfo>& info = clan->info;
  _clanName->SetText(info ? info->name : String());
  _clanEmblem->Init(*_contexts, info && info->emblem ? *info->emblem : kNoEmblem);
}

void BattleMenuUI::OnProfile() {
  _profilePopup->Init(*_contexts);
}

void BattleMenuUI::OnMenuButtons() {
  _menuButtonsPopup->Init(*_contexts);
}

void BattleMenuUI::OnInbox() {
  _inboxPopup->Init(*_contexts);
}

void BattleMenuUI::OnCheats() {
  if (_contexts->global.cheats().value) {
    _cheatsPopup->Init(*_contexts);
  }
}

// The shop's side buttons

void BattleMenuUI::OnFirstBuyBonus(ProfileEntity&, bool value) {
  const Ref<LibShopFirstBuyBonus>& bonus = LibraryOf(*_contexts).shop->firstBuyBonus;
  // The offer needs a library entry that is active and a profile flag that is still false. The
  // entry may be null, so it is tested first.
  _firstBuyBonusObject->SetActive(bonus && bonus->active && !value);
}

void BattleMenuUI::OnFirstBuyBonusTap() {
  _firstBuyBonusPopup->Init(*_contexts);
}

// Only the two holidays that double the crystal packs have a way into the holiday shop.
void BattleMenuUI::OnHoliday(ProfileEntity&, HolidayType value) {
  _valentineDayObject->SetActive(value == HolidayType::VALENTINE);
  _crystalMadnessObject->SetActive(value == HolidayType::CRYSTAL_MADNESS);
}

void BattleMenuUI::OnHolidayTap() {
  _holidayPopup->Init(*_contexts);
}

// The daily gifts

void BattleMenuUI::OnDailyBonusTap() {
  _dailyBonusPopup->Init(*_contexts);
}

// Shown until every day of the calendar is taken.
void BattleMenuUI::OnDailyRewardsTaked(ProfileEntity&, const List<int>& value) {
  // Compares counts, not dates: with 7 rewards, 6 taken ones keep the button and the 7th removes
  // it. Whether a day is due now is told by the badge alone.
  _calendarObject->SetActive(value.count() < LibraryOf(*_contexts).dailyRewards->rewards.count());
}

void BattleMenuUI::OnCalendar() {
  _dailyRewardsPopup->Init(*_contexts);
}

// The rank

void BattleMenuUI::ShowRankIcon(int rank) {
  _rankImage->SetSprite(RankIcon(rank));
}

// The text shows the full points, the bar only the part within the rank. The rank is a parameter
// because the count-up passes through ranks that differ from the profile's.
void BattleMenuUI::ShowRankPoints(int rank, int points) {
  _rankPointsText->SetText(std::to_string(points));
  const RankBar bar = RankBarOf(*LibraryOf(*_contexts).pvp, rank, points);
  _rankPointsProgress->Set(bar.current, bar.max);
}

// Tells a rise from a plain refresh by the rank recorded before. With no record, the icon is set
// and the record made; an equal or lower rank is shown at once. On a rise, say from 3 to 4, the
// icon of 3 stays up and the count-up brings in that of 4.
void BattleMenuUI::OnRank(ProfileEntity&, int value) {
  ProfileContext& profile = _contexts->profile;
  if (!profile.hasPvpPrevRankValue()) {
    ShowRankIcon(value);
    profile.ReplacePvpPrevRankValue(value);
  } else if (const int shown = profile.pvpPrevRankValue().value; shown >= value) {
    ShowRankIcon(value);
  } else {
    ShowRankIcon(shown);
    profile.ReplacePvpPrevRankValue(value);
  }
}

void BattleMenuUI::OnRankPoints(ProfileEntity&, int value) {
  ProfileContext& profile = _contexts->profile;
  // The first time there is nothing to count from: the current points are recorded, and the
  // comparison below finds no gain.
  if (!profile.hasPvpPrevRankPointsValue()) {
    profile.ReplacePvpPrevRankPointsValue(value);
  }
  const int shown = profile.pvpPrevRankPointsValue().value;
  // Only a gain is animated; equal or fewer points are drawn at once, with the profile's rank.
  if (shown < profile.rankPoints().value) {
    // The bar starts in the rank of the points shown, which may be below the new rank.
    ShowRankPoints(GetCurRank(*LibraryOf(*_contexts).pvp, shown), shown);
    StartRoutine(BeginRankPointsAnim());
  } else {
    ShowRankPoints(profile.rank().value, value);
  }
}

// The count-up is for the player to see: it waits for the loading screen to go.
Routine BattleMenuUI::BeginRankPointsAnim() {
  // RankAnimation reads the points after these waits instead of being handed them, so it counts up
  // to the latest ones.
  co_await EndOfFrame();
  co_await Until([] {
    const Handle<LoadingUI>& loading = SharedUI().loading;
    return !loading || !loading->isOpen();
  });
  RankAnimation();
}

void BattleMenuUI::RankAnimation() {
  ProfileContext& profile = _contexts->profile;
  _shownRank = profile.pvpPrevRankValue().value;
  const Handle<ParticleAttractorBhv> cup = _contexts->global.particleAttractors().cup;
  Tweens::Timer(this, kCupDelay, [this, cup] {
    if (cup) {
      cup->Burst(_pvpButton->node().position());
    }
  });
  // Another gain may start a new count while the last one still runs. Ending the old tween keeps
  // the two from writing to the same text and bar.
  _rankTween.Kill();
  const float from = static_cast<float>(profile.pvpPrevRankPointsValue().value);
  const float to = static_cast<float>(profile.rankPoints().value);
  _rankTween =
      Tweens::Value(
          this, from, to, kCountUpSeconds,
          [this](float step) {
            const int points = RoundToInt(step);
            // Stored at each step, so that a count-up cut short goes on from the points last shown
            // and not from the old ones.
            _contexts->profile.pvpPrevRankPointsValue().value = points;
            // The rank comes from the counted points, so it changes right at the threshold. With
            // thresholds 0, 100 and 300, a count from 90 to 120 moves the bar from 90 of 100 to 0
            // of 200 at 100 points, and ends at 20 of 200.
            const int rank = GetCurRank(*LibraryOf(*_contexts).pvp, points);
            ShowRankPoints(rank, points);
            if (rank != _shownRank) {
              if (rank > _shownRank) {
                SoundManager::Instance().Play(_rankUpSound);
              }
              _shownRank = rank;
              // The icon is swapped at the peak of the pulse, between growing and shrinking. The
              // rank is captured by value, so the pulse shows its own rank even if _shownRank has
              // moved on.
              _rankPulse =
                  Tweens::Sequence(this)
                      .Append(Tweens::Scale(_rankImage->node(), kPulseScale, kPulseSeconds))
                      .AppendCallback([this, rank] { ShowRankIcon(rank); })
                      .Append(Tweens::Scale(_rankImage->node(), 1, kPulseSeconds));
            }
          })
          .SetDelay(kCountUpDelay)
          .OnComplete([this] {
            // Records the profile's points as shown, so the next OnRankPoints counts only what is
            // gained after them.
            ProfileContext& profile = _contexts->profile;
            profile.ReplacePvpPrevRankPointsValue(profile.rankPoints().value);
          });
}

void BattleMenuUI::OnRankTap() {
  _pvpRewardsPopup->Init(*_contexts);
}

// The battle-pass points storage

void BattleMenuUI::OnPvpBpPointsTake(ProfileEntity&, int value) {
  ProfileContext& profile = _contexts->profile;
  if (!profile.hasPvpPrevBpPoints()) {
    profile.ReplacePvpPrevBpPoints(value);
  }
  // Has to be compared before the record is replaced below. The particles fly only if more has
  // been taken than was recorded, so never on the first call, which has just made the record.
  if (profile.pvpPrevBpPoints().value < value) {
    StartRoutine(BeginAnimBpPointsTakeDelayed());
  }
  const int capacity = LibraryOf(*_contexts).pvp->maxBpPoints;
  // The bar shows what is left in the storage, not what was taken: with a capacity of 100 and 30
  // taken, it stands at 70 of 100.
  _storageProgressView->Set(static_cast<float>(capacity - profile.pvpBpPointsTake().value),
                            static_cast<float>(capacity));
  // Replaced even when the value fell, so that later takes are measured from the lower value.
  profile.ReplacePvpPrevBpPoints(value);
}

Routine BattleMenuUI::BeginAnimBpPointsTakeDelayed() {
  co_await EndOfFrame();
  co_await Seconds(kBpPointsDelay);
  // Looked up after the wait and tested, as there may be no attractor by then.
  if (const Handle<ParticleAttractorBhv> bpPoints =
          _contexts->global.particleAttractors().bpPoints) {
    bpPoints->Burst(_pvpButton->node().position());
  }
}

// The mode

void BattleMenuUI::OnMenuBattleType(ProfileEntity&, MenuBattleType value) {
  // The shared fire button depends on the mode, so it is refreshed with every change of mode.
  RefreshFireButtons();
  _pvpButton->node().SetActive(value == MenuBattleType::PVP);
  _coopButton->node().SetActive(value == MenuBattleType::COOP);
  _coopClanButton->node().SetActive(value == MenuBattleType::COOP_CLAN);
}

void BattleMenuUI::OnRegime() {
  _regimeSelectionPopup->Init(*_contexts);
}

// Fire boosts

void BattleMenuUI::OnPvpFireBoost(ProfileEntity&, bool value) {
  RefreshPvpFire(value, _contexts->profile.pvpFireUse().value);
}

void BattleMenuUI::OnPvpFireUse(ProfileEntity&, int value) {
  RefreshPvpFire(_contexts->profile.pvpFireBoost().value, value);
}

void BattleMenuUI::OnCoopFireBoost(ProfileEntity&, bool value) {
  RefreshCoopFire(value, _contexts->profile.coopFireUse().value);
}

void BattleMenuUI::OnCoopFireUse(ProfileEntity&, int value) {
  RefreshCoopFire(_contexts->profile.coopFireBoost().value, value);
}

void BattleMenuUI::RefreshFireButtons() {
  const ProfileContext& profile = _contexts->profile;
  RefreshPvpFire(profile.pvpFireBoost().value, profile.pvpFireUse().value);
  RefreshCoopFire(profile.coopFireBoost().value, profile.coopFireUse().value);
}

void BattleMenuUI::RefreshPvpFire(bool fire, int useCount) {
  // The shared button and its fire belong to the selected mode. This test and its opposite in
  // RefreshCoopFire let just one of the two methods set them, with co-op clan counted as co-op;
  // without the tests the last call would win.
  if (_contexts->profile.menuBattleType().value == MenuBattleType::PVP) {
    ShowFire(*_fireActiveObject, _fireActiveAnimation.get(), fire);
    // Without a boost the button works until the uses reach the limit: with maxFireVideo at 3,
    // uses of 0 to 2 leave it enabled. A burning boost keeps it enabled too, but OnFire then
    // returns at once.
    _fireButton->SetInteractable(fire || useCount < LibraryOf(*_contexts).pvp->maxFireVideo);
  }
  // Set whichever mode is selected, so that it is already right when the player switches to this
  // one.
  ShowFire(*_pvpFireActiveObject, _pvpFireActiveAnimation.get(), fire);
}

void BattleMenuUI::RefreshCoopFire(bool fire, int useCount) {
  if (_contexts->profile.menuBattleType().value != MenuBattleType::PVP) {
    ShowFire(*_fireActiveObject, _fireActiveAnimation.get(), fire);
    _fireButton->SetInteractable(fire || useCount < LibraryOf(*_contexts).coop->maxFireVideo);
  }
  ShowFire(*_coopFireActiveObject, _coopFireActiveAnimation.get(), fire);
  ShowFire(*_coopClanFireActiveObject, _coopClanFireActiveAnimation.get(), fire);
}

void BattleMenuUI::OnFire() {
  Contexts* contexts = _contexts;
  // The mode is fixed at the tap and captured, so switching modes during the ad or the request
  // cannot move the boost to the other one.
  const bool pvp = contexts->profile.menuBattleType().value == MenuBattleType::PVP;
  if (pvp ? contexts->profile.pvpFireBoost().value : contexts->profile.coopFireBoost().value) {
    return;
  }
  // The answer may come after this page is gone: the handlers hold only the contexts.
  const auto activated = [contexts, pvp](Action confirm) {
    // Binds the ad's confirm action into the handler of the server's answer. The boost flag takes
    // the answer and the use count goes up by one; the save comes after both, and confirm after
    // the save.
    return [contexts, pvp, confirm](bool result) {
      ProfileContext& profile = contexts->profile;
      if (pvp) {
        profile.ReplacePvpFireBoost(result);
        profile.ReplacePvpFireUse(profile.pvpFireUse().value + 1);
      } else {
        profile.ReplaceCoopFireBoost(result);
        profile.ReplaceCoopFireUse(profile.coopFireUse().value + 1);
      }
      ProfileExtension::Save(*contexts);
      Invoke(confirm);
      ContextsIdExtensions::AddQuestValue(*contexts, QuestValueType::WATCH_ADS, 1, kNoQuestItem);
    };
  };
  AdsBootstrapExtension::ShowAdsAsync(BootstrapController::Instance(),
                                      pvp ? AdsPlace::PVP_FIRE : AdsPlace::COOP_FIRE,
                                      [contexts, pvp, activated](bool shown, Action confirm) {
                                        // An ad that was not shown ends here: no request is sent
                                        // and no use is counted.
                                        if (!shown) {
                                          return;
                                        }
                                        RestController& rest = RestOf(*contexts);
                                        if (pvp) {
                                          rest.PvpFireActivate(activated(std::move(confirm)));
                                        } else {
                                          rest.CoopFireActivate(activated(std::move(confirm)));
                                        }
                                      });
}

// Matchmaking

void BattleMenuUI::StopMatchmakingMusic() {
  SoundManager::Instance().StopBattleMusic(/*unpause=*/true, /*fade=*/true, /*destroy=*/true);
}

// Stops the battle music before starting the search's own, without a fade or an unpause in
// between. Code that ends a search has to call StopMatchmakingMusic, as CancelSearch does.
void BattleMenuUI::StartMatchmakingMusic() const {
  SoundManager& sounds = SoundManager::Instance();
  sounds.StopBattleMusic(/*unpause=*/false, /*fade=*/false, /*destroy=*/true);
  sounds.PlayBattleMusic(_matchmakingMusic);
}

Action BattleMenuUI::CancelSearch() const {
  // Captures the contexts and not the page, so that a cancel can still leave the room and stop the
  // music once the page is gone.
  return [contexts = _contexts] {
    contexts->network.networkController().value->LeaveRoom(/*stopSearch=*/true);
    StopMatchmakingMusic();
  };
}

// A search that a failed join broke off, as a lost connection does, goes on with the menu's music.
Action BattleMenuUI::SearchAgain(void (BattleMenuUI::*search)()) {
  const Handle<BattleMenuUI> self = this;
  return [self, search] {
    if (self) {
      // The new search waits for the popup to be hidden, because it opens the same popup again.
      // The page is tested a second time, as it may go while the popup closes.
      self->_battleWaitHintPopup->Hide([self, search] {
        if (self) {
          (self.get()->*search)();
        }
        // Has to follow the search, which starts the matchmaking music itself; stopped before it,
        // the music would play again.
        StopMatchmakingMusic();
      });
    }
  };
}

void BattleMenuUI::OnPvP() {
  StartMatchmakingMusic();
  // The first battles ask for a bot: with firstBotBattleCount at 3, a pvpBattleNum of 0, 1 or 2
  // does. The method passes itself as the retry, so this is decided anew for each search.
  const bool bot =
      _contexts->profile.tutorial().pvpBattleNum < LibraryOf(*_contexts).pvp->firstBotBattleCount;
  _contexts->network.networkController().value->StartPvPBattle(SearchAgain(&BattleMenuUI::OnPvP),
                                                               bot);
  _battleWaitHintPopup->Init(*_contexts, BattleType::PVP, "str_pvp", CancelSearch());
}

void BattleMenuUI::OnCoop() {
  StartMatchmakingMusic();
  // Unlike PvP, co-op asks for a bot only while no battle is counted yet, with no limit from the
  // library.
  const bool bot = _contexts->profile.tutorial().coopBattleNum == 0;
  _contexts->network.networkController().value->StartCoopBattle(SearchAgain(&BattleMenuUI::OnCoop),
                                                                bot);
  _battleWaitHintPopup->Init(*_contexts, BattleType::COOP, "str_coop", CancelSearch());
}

// Starts no search and no music: it only asks the global context for a move to the clan, with
// co-op chosen.
void BattleMenuUI::OnCoopClan() {
  _contexts->global.ReplaceMoveToClan(/*coop=*/true, /*pvp=*/false);
}

}  // namespace qx
