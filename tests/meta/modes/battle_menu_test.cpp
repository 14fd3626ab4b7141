// The battle tab: its rank display, fire boosts and badges, and its two popups.
#include "data/battle/battle_type.h"
#include "data/battle/lib_modes.h"
#include "data/meta/lib_battle_pass.h"
#include "data/meta/lib_clan.h"
#include "data/meta/lib_currency.h"
#include "data/rest/clan_info.h"
#include "data/rest/clan_role.h"
#include "data/rest/inbox.h"
#include "data/save/menu_battle_type.h"
#include "engine/anim/animator.h"
#include "engine/text/string_hash.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "meta/modes/battle_badges.h"
#include "meta/modes/battle_menu_ui.h"
#include "meta/modes/battle_wait_hint_popup.h"
#include "meta/modes/regime_selection_popup.h"
#include "profile/profile_support.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/sound_manager.h"
#include "ui/framework/status_views.h"
#include "ui/framework/time_utils.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

// Checks the battle tab at two levels: static functions are called with small hand-made records,
// and the live page is driven through the profile and global state that it listens to. A typical
// menu test enters the menu, replaces a value, lets frames pass and looks at nodes by name. The
// driver's Until, Expect and Absent wait for the screen to follow, while direct reads such as
// fillAmount() do not, so those come after explicit steps. Expected numbers come from the loaded
// library where the page uses it.
TEST(RankDisplay, PointsGiveTheRankAndItsBar) {
  LibPvP pvp;
  pvp.rankRatings = {0, 100, 250};
  // A rating is the first point of its rank: 99 is still rank 1 and 100 is rank 2. Points below
  // the first rating stay in rank 1, and those past the last stay in rank 3.
  const std::pair<int, int> ranks[] = {{-5, 1}, {0, 1}, {99, 1}, {100, 2}, {249, 2}, {900, 3}};
  for (const auto& [points, rank] : ranks) {
    EXPECT_EQ(BattleMenuUI::GetCurRank(pvp, points), rank) << points;
  }
  const auto bar = [&](int rank, int points) {
    const RankBar filled = BattleMenuUI::RankBarOf(pvp, rank, points);
    return std::pair(filled.current, filled.max);
  };
  EXPECT_EQ(bar(1, 40), std::pair(40.0f, 100.0f));
  // The bar measures within the rank: rank 2 runs from 100 to 250, so 175 points fill 175 - 100 =
  // 75 of 150.
  EXPECT_EQ(bar(2, 175), std::pair(75.0f, 150.0f));
  // With no next rating to measure towards, both numbers are the last rating, and the 650 points
  // beyond it are dropped.
  EXPECT_EQ(bar(3, 900), std::pair(250.0f, 250.0f));  // the top rank is always full
}

TEST(WaitPopup, TheTimerCountsMinutesAndSeconds) {
  // Minutes do not roll over into hours and may take more than two digits: 6001 s is 100 * 60 + 1,
  // so "100:01".
  const std::pair<int, const char*> times[] = {
      {0, "00:00"}, {59, "00:59"}, {60, "01:00"}, {3600, "60:00"}, {6001, "100:01"}};
  for (const auto& [seconds, text] : times) {
    EXPECT_EQ(BattleWaitHintPopup::ElapsedText(seconds), text);
  }
}

// The helpers look the nodes up at each call and give what is on screen at that moment; after a
// change to the profile, let frames pass before calling them.
class BattleMenuTest : public MenuTest {
 protected:
  static const LibPvP& pvp() { return *LibraryOf(contexts()).pvp; }
  float RankFill() { return Find<Image>("rankPointsProgress/fillImage").fillAmount(); }
  std::string RankIcon() { return std::string(Find<Image>("rankImage").sprite().name()); }
};

TEST_F(BattleMenuTest, RankPointsCountUpToANewRank) {
  EnterMenu();
  driver().Expect("rankPointsText", "0");
  // From halfway through rank 1 to just past the start of rank 3.
  profile().pvpPrevRankPointsValue().value = 50;
  // Crosses two ratings at once, so the count has to pass through rank 2 on its way.
  const int target = pvp().rankRatings[2] + 10;
  profile().ReplaceRank(3);
  profile().ReplaceRankPoints(target);
  // The fill and the icon below are read directly, so the page needs these frames to take up the
  // new rank and points.
  driver().Step();
  driver().Step();
  // The bar starts where the old points stood in their rank, not below the new one.
  EXPECT_FLOAT_EQ(RankFill(), 0.5f);
  EXPECT_EQ(RankIcon(), "icon_rank_01");
  driver().Expect("rankPointsText", "50");
  // The count starts after a delay: 1.3 s on, the old points still stand and no rank-up sound has
  // played.
  driver().Wait(1.3f);
  driver().Expect("rankPointsText", "50");
  const auto rankUps = [] { return SoundManager::Instance().GetSoundTime(StringHash("level_up")); };
  EXPECT_EQ(rankUps(), 0);
  // 2.8 s after the change the count is over, with the new icon and the sound behind it.
  driver().Wait(1.5f);
  driver().Expect("rankPointsText", std::to_string(target));
  EXPECT_EQ(RankIcon(), "icon_rank_03");
  EXPECT_GT(rankUps(), 0);
  // The remembered points catch up with the total once they have been counted, so the same gain is
  // not counted again.
  EXPECT_EQ(profile().pvpPrevRankPointsValue().value, target);

  // A loss shows at once, and the remembered points stay higher.
  profile().ReplaceRank(2);
  profile().ReplaceRankPoints(pvp().rankRatings[1]);
  driver().Step();
  driver().Step();
  driver().Expect("rankPointsText", std::to_string(pvp().rankRatings[1]));
  EXPECT_EQ(RankIcon(), "icon_rank_02");
  EXPECT_EQ(profile().pvpPrevRankPointsValue().value, target);
}

TEST_F(BattleMenuTest, TheFireButtonFollowsTheChosenModesCounters) {
  EnterMenu();
  Button& fire = Find<Button>("fireButton");
  // At the limit of uses the button is blocked although no boost is running, which is why the
  // active mark must be absent too.
  profile().ReplacePvpFireUse(pvp().maxFireVideo);
  driver().Step();
  driver().Step();
  EXPECT_FALSE(fire.interactable());
  driver().Absent("pvpFireActiveObject", Driver::kPatience);

  // Co-op has a use counter of its own, still below its limit, so the same button becomes usable
  // again.
  profile().ReplaceMenuBattleType(MenuBattleType::COOP);
  driver().Until("coopButton", Driver::kPatience);
  EXPECT_TRUE(fire.interactable());

  // The clan co-op shares the co-op boost.
  profile().ReplaceCoopFireBoost(true);
  profile().ReplaceMenuBattleType(MenuBattleType::COOP_CLAN);
  // The boost is marked in two places, on the mode's own button and on the fire button, and both
  // must follow the one co-op flag.
  driver().Until("coopClanButton/coopClanFireActiveObject", Driver::kPatience);
  driver().Until("fireButton/fireActiveObject", Driver::kPatience);
  EXPECT_TRUE(fire.interactable());
  for (const char* flame : {"coopClanFireActiveObject/flame", "fireActiveObject/flame"}) {
    const Animator& animator = Find<Animator>(flame);
    EXPECT_EQ(animator.current(0), "animation3") << flame;
    // The name of the current animation would be right for a stopped flame too, so that it runs is
    // checked apart.
    EXPECT_TRUE(animator.isPlaying(0)) << flame;
  }
  driver().Absent("pvpButton", Driver::kPatience);
}

TEST_F(BattleMenuTest, TheClanCoopButtonOpensTheClansTab) {
  EnterMenu();
  profile().ReplaceMenuBattleType(MenuBattleType::COOP_CLAN);
  // For a player without a clan this button changes the tab; both the page and the stored tab are
  // checked, since one could change without the other.
  driver().Tap("coopClanButton");
  driver().Expect("clansPage", "Clans");
  EXPECT_EQ(global().mainMenuTab().value, MainMenuTab::Clans);
}

TEST_F(BattleMenuTest, TheClanBlockShowsTheEmblemsLayersThatAreSet) {
  EnterMenu();
  driver().Until("notInClanObject", Driver::kPatience);
  const LibClan& clan = *LibraryOf(contexts()).clan;
  const auto info = MakeRef<ClanFullInfo>();
  info->info = MakeRef<ClanInfo>();
  info->info->name = "Night Owls";
  // One layer is set at a time, so a layer drawn in another's place would show up as a node that
  // should be absent.
  info->info->emblem = MakeRef<ClanEmblem>(ClanEmblem{
      .back = kNoEmblemLayer, .middle = kNoEmblemLayer, .front = clan.emblemFrontElements[0]->id});
  profile().ReplaceClanCurrentInfo(info);
  driver().Expect("clanObject/clanName", "Night Owls");
  driver().Absent("notInClanObject", Driver::kPatience);
  driver().Until("clanEmblem/front", Driver::kPatience);
  driver().Absent("clanEmblem/middle", Driver::kPatience);
  driver().Absent("clanEmblem/back", Driver::kPatience);

  // The record is changed in place and put again under the same pointer, so the page has to redraw
  // on each replace and may not skip one because the pointer is equal.
  info->info->emblem->front = kNoEmblemLayer;
  info->info->emblem->back = clan.emblemBackElements[0]->id;
  profile().ReplaceClanCurrentInfo(info);
  driver().Until("clanEmblem/back", Driver::kPatience);
  driver().Absent("clanEmblem/front", Driver::kPatience);

  // Parts that a record lacks leave nothing of the clan before on screen.
  const auto withoutEmblem = MakeRef<ClanFullInfo>();
  withoutEmblem->info = MakeRef<ClanInfo>();
  withoutEmblem->info->name = "Lone Pines";
  profile().ReplaceClanCurrentInfo(withoutEmblem);
  driver().Expect("clanObject/clanName", "Lone Pines");
  driver().Absent("clanEmblem/back", Driver::kPatience);
  // Brings the emblem back first; otherwise its absence after the next replace would prove
  // nothing.
  profile().ReplaceClanCurrentInfo(info);
  driver().Until("clanEmblem/back", Driver::kPatience);
  // A record without its inner info still means being in a clan: the block stays, with an empty
  // name and no emblem.
  profile().ReplaceClanCurrentInfo(MakeRef<ClanFullInfo>());
  driver().Absent("clanEmblem/back", Driver::kPatience);
  EXPECT_EQ(Find<Label>("clanObject/clanName").text(), "");
  driver().Until("clanObject", Driver::kPatience);

  // Null, unlike an empty record, means no clan and switches to the other block.
  profile().ReplaceClanCurrentInfo(nullptr);
  driver().Until("notInClanObject", Driver::kPatience);
  driver().Absent("clanObject", Driver::kPatience);
}

TEST_F(BattleMenuTest, BadgesCountWhatMayBeTaken) {
  EnterMenu();
  const LibraryData& library = LibraryOf(contexts());
  // A reference into the loaded library, not a copy: the prices and limits set here are what the
  // count reads.
  LibBattlePassSeason& season = *library.battlePass->GetSeason(profile().battlePassSeason().value);
  season.infinityReward = true;
  season.infinityChestPrice = 10;
  season.infinityChestLimit = 3;
  profile().ReplaceBattlePassPoints(45);
  profile().ReplaceBattlePassChestLimit(1);
  // Counts afresh at each call, from the profile, library and inbox as they are then, without
  // waiting for the page.
  const auto count = [] { return BattleBadges::Count(contexts(), TimeUtils::ServerNow()); };

  // No infinity chest before the last level.
  profile().ReplaceBattlePassLevel(season.rewards.count() - 1);
  EXPECT_EQ(count().infinityChests, 0);
  profile().ReplaceBattlePassLevel(season.rewards.count());
  // The smaller of two numbers: 45 points at 10 each pay for 4, and 3 allowed less 1 taken leaves
  // 2.
  EXPECT_EQ(count().infinityChests, 2);  // four affordable, two left of the limit
  profile().ReplaceBattlePassChestLimit(5);
  // With 5 taken of 3 allowed the rest is held at 0 and does not go to -2, which would lower the
  // total.
  EXPECT_EQ(count().infinityChests, 0);
  season.infinityChestLimit = -1;
  // A limit of -1 means no limit, so the 5 taken no longer matter and the points alone decide: 45
  // / 10 gives 4.
  EXPECT_EQ(count().infinityChests, 4);

  // The rank track counts up to the first step beyond the points, whatever comes after.
  const List<Ref<LibPvPPointsReward>>& steps = library.pvp->pointsRewards;
  // The test stands on the second step and needs one more beyond it, so a shorter track stops it
  // here.
  ASSERT_GE(steps.count(), 3);
  profile().ReplacePvpPass(0);
  profile().ReplaceRankPoints(steps[1]->points);
  profile().ReplacePvpRewards({}, {});
  // Points equal to a step's own reach it, so at least the first two steps count while nothing has
  // been taken.
  const int reached = count().rankRewards;
  EXPECT_GE(reached, 2);
  // One reward marked as taken lowers the count by exactly one, and the others go on counting.
  profile().ReplacePvpRewards({0}, {});
  EXPECT_EQ(count().rankRewards, reached - 1);

  profile().ReplaceCoopKeys(library.coop->chestKeysCost * 2 + 1);
  // Only whole chests count; the one key left over adds nothing.
  EXPECT_EQ(count().coopChests, 2);

  // A read message counts only while its single reward waits; a reward list does not call.
  struct Message {
    // The state of one inbox item, with the number that it should add to the badge.
    bool readed, taked, reward, rewards;
    int counted;
  };
  // An unread message counts with or without a reward. Once read, it takes a single reward not yet
  // taken to count: the fourth row has it taken and the fifth has just a list, so both give 0,
  // while the last has both kinds and gives 1.
  const Message messages[] = {
      {false, false, false, false, 1}, {true, false, false, false, 0},
      {true, false, true, false, 1},   {true, true, true, false, 0},
      {true, false, false, true, 0},   {false, false, false, true, 1},
      {true, false, true, true, 1},
  };
  for (const Message& message : messages) {
    const auto item = MakeRef<InboxItem>();
    item->readed = message.readed;
    item->taked = message.taked;
    if (message.reward) {
      item->reward = MakeCurrency(CurrencyType::GOLD, 100);
    }
    if (message.rewards) {
      item->rewards = {MakeCurrency(CurrencyType::CRYSTAL, 5)};
    }
    // The item is the whole inbox, so the count is its own 0 or 1.
    global().ReplaceInbox({item});
    EXPECT_EQ(count().inbox, message.counted)
        << message.readed << message.taked << message.reward << message.rewards;
  }

  // Bits that the battle tab does not count leave its badge alone.
  BadgeView& badge = Find<BadgeView>("battleBadge");
  BattleMenuUI& page = Find<BattleMenuUI>("battlePage");
  // A number that the page did not work out, so that a badge left alone can be told from one
  // counted anew.
  badge.Set(42);
  page.UpdateBadge(contexts(), &badge, BadgeRefreshType::GOLD);
  driver().Expect("battleBadge", "42");
  // One bit that belongs to the tab is enough for the whole total to be written, not just the
  // co-op part.
  page.UpdateBadge(contexts(), &badge, BadgeRefreshType::COOP);
  driver().Expect("battleBadge", std::to_string(count().Total()));
}

TEST_F(BattleMenuTest, TheWaitPopupKeepsOnlyTheRoomSearchFromTheWaitingScreen) {
  EnterMenu();
  int cancelled = 0;
  BattleWaitHintPopup& popup = FindClosed<BattleWaitHintPopup>();
  popup.Init(contexts(), BattleType::COOP, "str_coop", [&] { ++cancelled; });
  driver().Expect("BattleWaitHintPopup/headerText", "Co-op battle");
  // Two sources wait at once: the popup must take away ROOM, which it stands for itself, and leave
  // REST, whose waiting screen is still needed.
  global().ReplaceWaiting(WaitingSource::ROOM | WaitingSource::REST);
  driver().Step();
  driver().Step();
  EXPECT_EQ(global().waiting().value, WaitingSource::REST);
  global().ReplaceWaiting(WaitingSource::NONE);

  // Between two whole seconds, so that the few frames already passed do not move the text to the
  // next one; the fraction is cut off.
  driver().Wait(2.2f);
  driver().Expect("timerText", "00:02");
  driver().Back();
  driver().Absent("BattleWaitHintPopup", Driver::kPatience);
  // Going back counts as cancelling, and the action runs once, not again when the popup has
  // closed.
  EXPECT_EQ(cancelled, 1);
  // Once closed it no longer listens.
  global().ReplaceWaiting(WaitingSource::ROOM);
  driver().Step();
  driver().Step();
  EXPECT_EQ(global().waiting().value, WaitingSource::ROOM);
  global().ReplaceWaiting(WaitingSource::NONE);
}

TEST_F(BattleMenuTest, ModeBonusesAreToldPerMode) {
  EnterMenu();
  // Made by hand with a different number for almost every bonus, so a text built from the wrong
  // field would not match.
  LibBattlePassSeason season;
  season.goldBonus = 0.1f;
  season.plusGoldBonus = 0.25f;
  season.plusCupsBonus = 0.05f;
  LibClan clan;
  clan.clanCoopGoldBonus = 0.2f;
  clan.premiumCoopSelfGoldBonus = 0.15f;
  clan.premiumCoopOpponentGoldBonus = 0.05f;
  const std::string empty = Localize("str_mode_bonus_empty_txt");
  // Bonuses are stored as fractions and told in percent: 0.2 becomes 20. The clan co-op's own
  // bonus needs neither pass nor premium, so this line opens its text in all three cases.
  const std::string clanCoop = Localize("str_mode_bonus_clan_coop_txt", 20.0f);

  ModeBonusInfo none = RegimeSelectionPopup::ComposeBonusInfo(&season, clan, false, false, false);
  EXPECT_EQ(none.pvpBonusInfo, empty);
  EXPECT_EQ(none.coopBonusInfo, empty);
  EXPECT_EQ(none.coopClanBonusInfo, clanCoop);

  ModeBonusInfo premium = RegimeSelectionPopup::ComposeBonusInfo(&season, clan, false, false, true);
  // The clan premium gives PvP nothing, and here the text is blank, not the "empty" text that is
  // told without the premium.
  EXPECT_EQ(premium.pvpBonusInfo, "");
  EXPECT_EQ(premium.coopBonusInfo, Localize("str_mode_bonus_clan_booster_txt", 15.0f));
  // The player's own premium bonus comes first and the one for the partner second; plain co-op
  // above tells just the first.
  EXPECT_EQ(premium.coopClanBonusInfo,
            clanCoop + "\n" + Localize("str_mode_bonus_clan_booster_clan_coop_txt", 15.0f, 5.0f));

  ModeBonusInfo plus = RegimeSelectionPopup::ComposeBonusInfo(&season, clan, true, true, false);
  // The plus pass's 25% takes the place of the ordinary 10% and is not added to it, and the cups
  // bonus is told for PvP alone.
  EXPECT_EQ(plus.pvpBonusInfo, Localize("str_mode_bonus_pvp_sp_plus_txt", 25.0f, 5.0f));
  EXPECT_EQ(plus.coopBonusInfo, Localize("str_mode_bonus_sp_plus_txt", 25.0f));
  EXPECT_EQ(plus.coopClanBonusInfo,
            clanCoop + "\n" + Localize("str_mode_bonus_sp_plus_txt", 25.0f));
  EXPECT_EQ(RegimeSelectionPopup::Percent(0.1f), "+10%");
}

TEST_F(BattleMenuTest, TheModePopupShowsTheChoiceAndTheBonuses) {
  EnterMenu();
  driver().Tap("regimeButton");
  // PvP is the stored mode at the start, so its mark shows and the others' do not.
  driver().Until("RegimeSelectionPopup/pvpSelection", Driver::kPatience);
  driver().Absent("RegimeSelectionPopup/coopClanSelection", Driver::kPatience);
  driver().Until("bpPvPNotActive", Driver::kPatience);
  driver().Absent("bpPvPGoldBonus", Driver::kPatience);
  // Buying the pass while the popup is open shows its bonus.
  profile().ReplaceBattlePassActive(true);
  driver().Until("bpPvPGoldBonus", Driver::kPatience);
  driver().Absent("bpPvPNotActive", Driver::kPatience);
  // Choosing a mode both stores it and closes the popup, with no further button to confirm.
  driver().Tap("RegimeSelectionPopup/coopButton");
  driver().Absent("RegimeSelectionPopup", Driver::kPatience);
  EXPECT_EQ(profile().menuBattleType().value, MenuBattleType::COOP);
}

TEST_F(BattleMenuTest, TheModePopupsOffersShowWhetherTheyAreOnAndLeadOnlyWhereTheyWork) {
  EnterMenu();
  driver().Tap("regimeButton");
  driver().Until("battlePassActivateText", Driver::kPatience);
  driver().Until("clanPremiumActivateText", Driver::kPatience);
  driver().Absent("battlePassActive", Driver::kPatience);
  driver().Absent("clanPremiumActive", Driver::kPatience);
  // The pass leads to its purchase; without a clan the premium leads to one.
  driver().Until("clanPremiumButton", Driver::kPatience);
  driver().Tap("battlePassButton");
  driver().Until("BattlePassBuyPopup/normalButton", Driver::kPatience);
  driver().Tap("BattlePassBuyPopup/closeButton");
  driver().Absent("BattlePassBuyPopup", Driver::kPatience);

  profile().ReplaceBattlePassActive(true);
  // The premium is stored as the time when it ends, so an hour from now means that it is on.
  profile().ReplaceClanPremium(TimeUtils::ServerNow() + TimeSpan::FromHours(1));
  driver().Until("battlePassActive", Driver::kPatience);
  driver().Until("clanPremiumActive", Driver::kPatience);
  driver().Absent("battlePassActivateText", Driver::kPatience);
  driver().Absent("clanPremiumActivateText", Driver::kPatience);
  // An offer that is already on has nowhere to lead, so its button goes along with the call to
  // activate.
  driver().Absent("battlePassButton", Driver::kPatience);
  driver().Absent("clanPremiumButton", Driver::kPatience);

  // A default DateTime lies in the past, so the premium counts as over and its button comes back
  // while the popup is still open.
  profile().ReplaceClanPremium(DateTime());
  driver().Tap("clanPremiumButton");
  driver().Expect("clansPage", "Clans");
  EXPECT_EQ(global().mainMenuTab().value, MainMenuTab::Clans);
  // Following an offer must not choose a mode on the way.
  EXPECT_EQ(profile().menuBattleType().value, MenuBattleType::PVP);
  driver().Back();
  driver().Absent("RegimeSelectionPopup", Driver::kPatience);

  // In a clan the premium is bought there.
  profile().ReplaceClanCurrent("clan1", ClanRoleType::MEMBER, TimeUtils::ServerNow());
  // The clan offer had led to the clans tab, and the mode button is on the battle tab, so the way
  // back comes first.
  driver().Tap("battleTab");
  driver().Tap("regimeButton");
  driver().Until("clanPremiumActivateText", Driver::kPatience);
  // The same button as before, but with a clan to buy for it opens the purchase and does not
  // change the tab.
  driver().Tap("clanPremiumButton");
  driver().Until("ClanPremiumPurchasePopup/purchaseSelf", Driver::kPatience);
}

}  // namespace
}  // namespace qx
