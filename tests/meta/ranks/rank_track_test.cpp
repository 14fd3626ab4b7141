// The rank track: where its fill ends, which rewards are open to claim, which pass page it offers,
// the towers bubble of a rank, and the co-op key chest beside the rank.
#include "meta/ranks/rank_track.h"

#include <algorithm>
#include <vector>

#include "data/battle/lib_globals.h"
#include "data/battle/lib_modes.h"
#include "data/battle/lib_tower.h"
#include "data/meta/lib_currency.h"
#include "data/player/tower_profile.h"
#include "engine/text/string_hash.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "meta/collection/tower_info_popup.h"
#include "meta/ranks/coop_chest_ui.h"
#include "meta/ranks/pvp_rank_item.h"
#include "meta/ranks/pvp_rank_towers_bubble.h"
#include "meta/ranks/pvp_reward_item.h"
#include "meta/ranks/pvp_rewards_panel.h"
#include "meta/ranks/pvp_rewards_popup.h"
#include "meta/rewards/chest_info_popup.h"
#include "meta/rewards/chest_open_info_popup.h"
#include "meta/rewards/pvp_pass_panel.h"
#include "platform/sprites_asset.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

// Steps at 10, 20 and 40 points; passes from 15 and from 35.
LibPvP SmallTrack() {
  LibPvP pvp;
  for (const int points : {10, 20, 40}) {
    pvp.pointsRewards.push_back(
        Share(LibPvPPointsReward{.points = points,
                                 .reward = MakeCurrency(CurrencyType::GOLD, 1),
                                 .payedReward = MakeCurrency(CurrencyType::CRYSTAL, 1)}));
  }
  pvp.pvpPasses = {Share(LibPvPPass{.fromPoints = 15}), Share(LibPvPPass{.fromPoints = 35})};
  return pvp;
}

TEST(RankTrack, PointsGiveTheStepReachedAndTheShareOfTheWayOn) {
  const LibPvP pvp = SmallTrack();
  struct Case {
    int points, reached;
    float delta;
  };
  const Case cases[] = {
      {0, -1, 0.5f}, {5, -1, 0.75f}, {10, 0, 0}, {15, 0, 0.5f},
      {20, 1, 0},    {30, 1, 0.5f},  {40, 2, 0}, {540, 2, 0.5f},
  };
  for (const Case& c : cases) {
    const int reached = RankTrack::LastStepAtOrBelow(pvp, c.points);
    EXPECT_EQ(reached, c.reached) << c.points;
    EXPECT_FLOAT_EQ(RankTrack::Delta(pvp, reached, c.points), c.delta) << c.points;
  }
}

TEST(RankTrack, APaidRewardNeedsThePassOfItsStretchAndNoneBelowThem) {
  const LibPvP pvp = SmallTrack();
  struct Case {
    int passes, stepPoints;
    bool owned;
  };
  const Case cases[] = {
      {0, 10, true},  // below every pass
      {0, 20, false}, {1, 20, true}, {1, 40, false}, {2, 40, true}, {5, 40, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RankTrack::PassOwned(pvp, c.passes, c.stepPoints), c.owned)
        << c.passes << " passes, a step at " << c.stepPoints;
  }
  EXPECT_EQ(RankTrack::PassAt(pvp, 10), -1);
  EXPECT_EQ(RankTrack::PassAt(pvp, 15), 0);
  EXPECT_EQ(RankTrack::PassAt(pvp, 99), 1);
  // The page follows the third step in sight, and the first page stands for none.
  EXPECT_EQ(RankTrack::TicketOfFirstStep(pvp, 0), 1);
  LibPvP late = SmallTrack();
  late.pvpPasses[0]->fromPoints = 50;
  late.pvpPasses = {late.pvpPasses[0]};
  EXPECT_EQ(RankTrack::TicketOfFirstStep(late, 0), 0);
}

TEST(RankTrack, TheScrollToThePassToBuyOffersThatPass) {
  // Steps every 10 points; passes from 0, 100 and 250, as long stretches as in the game.
  LibPvP pvp;
  for (int points = 10; points <= 400; points += 10) {
    pvp.pointsRewards.push_back(Share(LibPvPPointsReward{.points = points}));
  }
  pvp.pvpPasses = {Share(LibPvPPass{.fromPoints = 0}), Share(LibPvPPass{.fromPoints = 100}),
                   Share(LibPvPPass{.fromPoints = 250})};
  for (const int passes : {0, 1}) {
    const std::optional<int> first = RankTrack::FirstStepShowingPassToBuy(pvp, passes);
    ASSERT_TRUE(first.has_value()) << passes;
    EXPECT_EQ(RankTrack::TicketOfFirstStep(pvp, *first), passes) << passes << " passes bought";
  }
  // The last pass is never behind another one to buy.
  EXPECT_FALSE(RankTrack::FirstStepShowingPassToBuy(pvp, 2).has_value());
}

class RankTrackTest : public MenuTest {
 protected:
  // The amounts that the test grants through the server are the cheats'; the server's own tests
  // hold the rule of what a client may claim.
  RankTrackTest() { options.cheats = true; }

  static const LibPvP& pvp() { return *LibraryOf(contexts()).pvp; }

  PvpRewardsPanel& Open() {
    PvpRewardsPopup& popup = FindClosed<PvpRewardsPopup>();
    popup.Init(contexts());
    driver().Wait(0.5f);
    return popup.panel();
  }
  void Close() {
    FindClosed<PvpRewardsPopup>().OnClose();
    driver().Absent("PvpRewardsPopup", 5);
  }
  float FillEnd() { return Find<RectTransform>("fillTransform").width(); }
  // `row/part` of a step view.
  static bool Shown(const Node& step, std::string_view path) {
    const size_t slash = path.find('/');
    const Node* row = step.Find(path.substr(0, slash));
    return row->Find(path.substr(slash + 1))->activeInTree();
  }
};

TEST_F(RankTrackTest, TheTrackFillsAtItsFirstLayoutAndItsFillEndsAtThePlayersPlace) {
  EnterMenu();
  const List<Ref<LibPvPPointsReward>>& steps = pvp().pointsRewards;
  ASSERT_GE(steps.count(), 4);
  PvpRewardsPanel& panel = Open();
  // Only the scroll's report of its first layout fills the pooled views.
  for (const Handle<PvpRewardItem>& item : panel.rewardItems()) {
    ASSERT_GE(item->index(), 0);
    EXPECT_EQ(item->node().name(), "PvpRewardStep" + std::to_string(item->index() + 1));
    EXPECT_FLOAT_EQ(RectTransform::Of(item->node())->anchoredPosition().x,
                    panel.StepX(item->index()));
  }
  for (const Handle<PvpRankItem>& rank : panel.ranks()) {
    EXPECT_GE(rank->rank(), 1);
  }
  Close();

  const float cell = panel.StepX(1) - panel.StepX(0);
  const float start = panel.StepX(0) - cell / 2;
  const int third = steps[2]->points;
  struct Case {
    int points;
    float cells;  // of the fill beyond the strip's start
  };
  const Case cases[] = {
      {0, 0},
      {steps[0]->points / 2, 0.25f},  // half way to the first step: a quarter of its cell
      {third, 2.5f},                  // exactly at a step: its centre
      {(third + steps[3]->points) / 2, 3},
      {steps.back()->points + 500, static_cast<float>(steps.count())},
  };
  for (const Case& c : cases) {
    profile().ReplaceRankPoints(c.points);
    Open();
    EXPECT_NEAR(FillEnd(), start + cell * c.cells, 0.5f) << c.points;
    driver().Expect("currentText", std::to_string(c.points));
    Close();
  }
}

// The player's marker stands over the track's points: those of a step that it would cover give way
// to it, and those clear of it show.
TEST_F(RankTrackTest, TheStepsPointsUnderThePlayersMarkerGiveWayToIt) {
  EnterMenu();
  const List<Ref<LibPvPPointsReward>>& steps = pvp().pointsRewards;
  ASSERT_GE(steps.count(), 4);
  struct Case {
    int points;
    std::vector<int> hidden;  // the steps whose points give way
  };
  const Case cases[] = {
      {steps[1]->points, {1}},
      {steps[1]->points + 1, {1}},
      {(steps[1]->points + steps[2]->points) / 2, {}},
  };
  for (const Case& c : cases) {
    profile().ReplaceRankPoints(c.points);
    PvpRewardsPanel& panel = Open();
    for (const Handle<PvpRewardItem>& item : panel.rewardItems()) {
      const bool hidden = std::ranges::find(c.hidden, item->index()) != c.hidden.end();
      EXPECT_EQ(item->node().Find("pointsText")->activeInTree(), !hidden)
          << c.points << " points, step " << item->index();
    }
    Close();
  }
}

TEST_F(RankTrackTest, AReachedRewardIsOpenOnItsFreeLineAndOnItsPaidOneWithThePass) {
  EnterMenu();
  const Ref<LibPvPPointsReward>& first = pvp().pointsRewards[0];
  profile().ReplaceRankPoints(first->points);
  profile().ReplacePvpPass(0);
  profile().ReplacePvpRewards(List<int>(), List<int>());
  PvpRewardsPanel& panel = Open();
  PvpRewardItem& item = *panel.rewardItems()[0];
  ASSERT_EQ(item.index(), 0);
  EXPECT_TRUE(item.canTakeNormal());
  EXPECT_FALSE(item.canTakePayed());
  EXPECT_TRUE(Shown(item.node(), "normalReward/takeGlow"));
  EXPECT_TRUE(Shown(item.node(), "payedReward/lockIcon"));
  EXPECT_TRUE(Shown(panel.rewardItems()[1]->node(), "normalReward/lockIcon"));
  EXPECT_GT(Find<RectTransform>("lockTransform").width(), 0);

  // A pass bought while the track is open opens the paid line and lifts the lock.
  profile().ReplacePvpPass(1);
  driver().Step();
  EXPECT_TRUE(item.canTakePayed());
  EXPECT_TRUE(Shown(item.node(), "payedReward/takeGlow"));
  EXPECT_FALSE(FindClosed<PvpRewardsPopup>().node().Find("lockTransform")->activeSelf());

  // A chest that is not reached yet only shows what it holds.
  ASSERT_EQ(pvp().pointsRewards[2]->reward->type, CurrencyType::CHEST);
  driver().Tap("PvpRewardStep3/normalReward");
  driver().Until("ChestInfoPopup", 5);
  driver().Absent("ChestInfoPopup/openButton", 1);
  FindClosed<ChestInfoPopup>().OnClose();
  driver().Absent("ChestInfoPopup", 5);

  profile().ReplacePvpRewards(List<int>({0}), List<int>());
  Close();
  Open();
  EXPECT_FALSE(item.canTakeNormal());
  EXPECT_TRUE(Shown(item.node(), "normalReward/takeIcon"));
  EXPECT_FALSE(Shown(item.node(), "normalReward/lockIcon"));
}

// What the cards show stays on them: the count of a chest under its name, no name of a tower that
// a pooled card showed before; and the lock darkens the reached paid cards whole, no other one.
TEST_F(RankTrackTest, EveryCardHoldsWhatItShowsAndTheLockShadesWholeCards) {
  EnterMenu();
  const List<Ref<LibPvPPointsReward>>& steps = pvp().pointsRewards;
  ASSERT_GE(steps.count(), 12);
  LibraryOf(contexts()).pvp->pvpPasses[0]->fromPoints = 0;
  const int reached = 2;
  profile().ReplaceRankPoints(steps[reached]->points + 1);
  profile().ReplacePvpPass(0);
  PvpRewardsPanel& panel = Open();
  const auto within = [](const Rect& inner, const Rect& outer) {
    return inner.min().x >= outer.min().x - 0.5f && inner.max().x <= outer.max().x + 0.5f &&
           inner.min().y >= outer.min().y - 0.5f && inner.max().y <= outer.max().y + 0.5f;
  };
  const auto checkCards = [&] {
    for (const Handle<PvpRewardItem>& item : panel.rewardItems()) {
      const Ref<LibPvPPointsReward>& step = steps[item->index()];
      for (const auto& [row, reward] :
           {std::pair{"normalReward", step->reward}, std::pair{"payedReward", step->payedReward}}) {
        const Node& card = *item->node().Find(row);
        const Rect bounds = card.Require<RectTransform>().screenRect();
        const Node& count = *card.Find("countText");
        const Node& towerName = *card.Find("towerName");
        SCOPED_TRACE(testing::Message() << "step " << item->index() << " " << row);
        EXPECT_TRUE(within(count.Require<RectTransform>().screenRect(), bounds));
        EXPECT_EQ(towerName.activeInTree(), reward->type == CurrencyType::TOWER);
      }
    }
  };
  checkCards();
  // The shaded cards are those from `first` to `last`, each with its padlock in a corner, clear of
  // the reward in its middle.
  const auto checkShade = [&](int first, int last) {
    const Node& shade = *FindClosed<PvpRewardsPopup>().node().Find("lockShade");
    ASSERT_TRUE(shade.activeInTree());
    const Rect shaded = shade.Require<RectTransform>().screenRect();
    std::vector<Rect> padlocks;
    FindClosed<PvpRewardsPopup>().node().Walk([&](Node& node) {
      const Image* image = node.Get<Image>();
      if (node.activeInTree() && image && image->sprite() == SpritesAsset::GetSprite("icon_lock")) {
        padlocks.push_back(node.Require<RectTransform>().screenRect());
      }
    });
    for (const Handle<PvpRewardItem>& item : panel.rewardItems()) {
      const Node& payed = *item->node().Find("payedReward");
      const Rect card = payed.Require<RectTransform>().screenRect();
      if (item->index() >= first && item->index() <= last) {
        EXPECT_TRUE(within(card, shaded)) << item->index();
        EXPECT_TRUE(payed.Find("lockIcon")->activeInTree()) << item->index();
        for (const Rect& padlock : padlocks) {
          EXPECT_FALSE(padlock.Contains(card.center())) << item->index();
        }
      } else {
        EXPECT_FALSE(card.Overlaps(shaded)) << item->index();
      }
    }
  };
  checkShade(0, reached);
  // Further on, the pooled cards show other steps.
  for (int k = 0; k < 3; ++k) {
    driver().Scroll("PvpRewardsPopup/scrollRect", 900);
    driver().Wait(0.5f);
    checkCards();
  }

  // With the first pass bought, the lock begins at the first card of the second one.
  Close();
  LibraryOf(contexts()).pvp->pvpPasses[1]->fromPoints = steps[4]->points;
  profile().ReplacePvpPass(1);
  profile().ReplaceRankPoints(steps[5]->points + 1);
  Open();
  checkShade(4, 5);
}

TEST_F(RankTrackTest, BelowTheFirstPassNoPageShowsUntilTheFirstScrollShowsOneInPlace) {
  EnterMenu();
  const Ref<LibPvP>& lib = LibraryOf(contexts()).pvp;
  lib->pvpPasses[0]->fromPoints = lib->pointsRewards[1]->points;
  profile().ReplaceRankPoints(0);
  PvpRewardsPopup& popup = FindClosed<PvpRewardsPopup>();
  popup.AwakeInit(contexts());
  const List<Handle<PvpPassPanel>>& pages = popup.panel().tickets();
  ASSERT_EQ(pages.count(), lib->pvpPasses.count());
  EXPECT_EQ(popup.panel().passIndex(), -1);
  for (const Handle<PvpPassPanel>& page : pages) {
    EXPECT_FALSE(page->node().activeSelf()) << page->index();
  }
  popup.Init(contexts());
  ASSERT_TRUE(driver().StepUntil([&] { return popup.panel().passIndex() == 0; }, 2));
  // In place at once: nothing slides in from a page that was never shown.
  EXPECT_TRUE(pages[0]->node().activeInTree());
  EXPECT_FLOAT_EQ(RectTransform::Of(pages[0]->node())->anchoredPosition().x, 0);
  for (int index = 1; index < pages.count(); ++index) {
    EXPECT_FALSE(pages[index]->node().activeSelf()) << index;
  }
}

TEST_F(RankTrackTest, ARankIconShowsTheTowersThatItsRankUnlocksInTheirOrder) {
  EnterMenu();
  const LibGlobals& globals = *LibraryOf(contexts()).globals;
  int rank = 2;
  while (PvpRankTowersBubble::TowersOfRank(globals, rank).size() < 2 && rank < 20) {
    ++rank;
  }
  const std::vector<int> towers = PvpRankTowersBubble::TowersOfRank(globals, rank);
  ASSERT_GE(towers.size(), 2u) << "no rank unlocks two towers";
  ASSERT_FALSE(PvpRankTowersBubble::TowersOfRank(globals, 1).empty());

  Open();
  PvpRankTowersBubble& bubble = FindClosed<PvpRankTowersBubble>();
  const RectTransform& icon = Find<RectTransform>("PvpRankIcon");
  bubble.Init(1, icon);
  driver().Step();
  EXPECT_FALSE(bubble.isOpen());  // rank 1 shows nothing, though it unlocks towers

  bubble.Init(rank, icon);
  driver().Wait(0.5f);
  ASSERT_TRUE(bubble.isOpen());
  const std::vector<Node*> shown = driver().FindAll("RankTower/myImage");
  ASSERT_EQ(shown.size(), towers.size());
  for (size_t k = 0; k < towers.size(); ++k) {
    EXPECT_EQ(shown[k]->Require<Image>().sprite(),
              SpritesAsset::GetSprite(LibraryOf(contexts()).GetTower(towers[k])->icon))
        << k;
  }
  // The bubble stays within the window while its arrow points at the icon.
  const Rect body = Find<RectTransform>("PvpRankTowersBubble/bubbleTransform").screenRect();
  const Rect screen = Find<RectTransform>("PvpRankTowersBubble/closeButton").screenRect();
  EXPECT_GE(body.x, screen.x);
  EXPECT_LE(body.max().x, screen.max().x);
  EXPECT_NEAR(Find<RectTransform>("bubbleArrowTransform").screenRect().center().x,
              icon.screenRect().center().x, 1);

  // Rank 1 shows nothing, and the towers of the last opening go all the same.
  bubble.OnClose();
  driver().Wait(0.5f);
  bubble.Init(1, icon);
  driver().Step();
  EXPECT_FALSE(bubble.isOpen());
  EXPECT_TRUE(driver().FindAll("RankTower").empty());

  // A text stands for the rank of its hash. A tower that the player lacks opens its library view.
  auto& unlocks = LibraryOf(contexts()).globals->towerUnlocks;
  const auto unlockAt = [&](std::string_view rankText, int tower) {
    unlocks.push_back(Share(
        LibTowerUnlock{.id = static_cast<std::uint16_t>(tower), .rank = StringHash(rankText)}));
  };
  unlockAt("rank", towers[1]);
  bubble.Init("rank", icon);
  driver().Wait(0.5f);
  ASSERT_TRUE(bubble.isOpen());
  ASSERT_EQ(driver().FindAll("RankTower/myImage").size(), 1u);
  EXPECT_EQ(Find<Image>("RankTower/myImage").sprite(),
            SpritesAsset::GetSprite(LibraryOf(contexts()).GetTower(towers[1])->icon));
  driver().Tap("RankTower");
  driver().Until("TowerInfoPopup/lockedTowerItem", 5);
  driver().Absent("TowerInfoPopup/unlockedTowerItem", 0);
  driver().Back();
  driver().Absent("TowerInfoPopup", 5);

  // One that the player owns opens the player's own, without its buttons.
  const int owned = contexts().profile.towers().towers[0]->lib->id;
  unlockAt("owned", owned);
  bubble.Init("owned", icon);
  driver().Wait(0.5f);
  driver().Tap("RankTower");
  driver().Until("TowerInfoPopup/unlockedTowerItem", 5);
  driver().Absent("TowerInfoPopup/lockedTowerItem", 0);
  driver().Absent("TowerInfoPopup/buttons", 0);
  driver().Back();
  driver().Absent("TowerInfoPopup", 5);

  // Wider than the window allows, the bubble is cut to it and centred on it.
  for (const Ref<LibTower>& tower : LibraryOf(contexts()).towers) {
    unlockAt("wide", tower->id);
  }
  bubble.Init("wide", icon);
  driver().Wait(1.5f);
  const Rect window = bubble.window->node().Require<RectTransform>().screenRect();
  const Rect wide = Find<RectTransform>("PvpRankTowersBubble/bubbleTransform").screenRect();
  EXPECT_NEAR(wide.width, window.width, 1);
  EXPECT_NEAR(wide.center().x, window.center().x, 1);
  EXPECT_NEAR(Find<RectTransform>("bubbleArrowTransform").screenRect().center().x,
              icon.screenRect().center().x, 1);
}

TEST_F(RankTrackTest, TheCoopChestShowsTheKeysOwnedAndOpensForThem) {
  EnterMenu();
  const int cost = LibraryOf(contexts()).coop->chestKeysCost;
  ASSERT_GT(cost, 0);
  CoopChestUI& chest = Find<CoopChestUI>("coopChest");
  // Keys won since the chest first showed, and then spent, are no debt.
  profile().ReplaceCoopKeysTake(profile().coopKeysTake().value + 3 * cost);
  profile().ReplaceCoopKeys(cost / 2);
  driver().Expect("coopChest/progress", std::to_string(cost / 2) + "/" + std::to_string(cost));
  EXPECT_FALSE(chest.node().Find("badge")->activeInTree());
  EXPECT_EQ(CoopChestUI::ShownFor(-cost, cost).keys, 0);
  EXPECT_EQ(CoopChestUI::ShownFor(-cost, cost).chests, 0);

  // The chests that the keys pay for, opened all at once through the server.
  profile().ReplaceCoopKeys(0);
  Grant(CurrencyType::COOP_KEY, 2 * cost + 1);
  ASSERT_EQ(profile().coopKeys().value, 2 * cost + 1);
  driver().Expect("coopChest/badge", "2");
  driver().Tap("coopChest");
  driver().Until("ChestInfoPopup/openAllButton", 5);
  driver().Tap("ChestInfoPopup/openAllButton");
  driver().Until("ChestOpenInfoPopup", 10);
  EXPECT_EQ(profile().coopKeys().value, 1);
}

}  // namespace
}  // namespace qx
