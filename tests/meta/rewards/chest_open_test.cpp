// The opening of a chest: its slots in order and over the lines, and the taps that reveal each
// reward and then close it with exactly one callback.
#include "data/battle/lib_defender.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_chest.h"
#include "data/meta/lib_cosmetics.h"
#include "data/player/tower_profile.h"
#include "data/rest/chest.h"
#include "data/save/options_save_data.h"
#include "engine/anim/animator.h"
#include "engine/text/string_hash.h"
#include "engine/ui/label.h"
#include "meta/rewards/chest_open_info_popup.h"
#include "meta/rewards/chest_open_reward_item.h"
#include "meta/rewards/chest_open_slots.h"
#include "profile/profile_support.h"
#include "ui/framework/emoji_animation.h"
#include "ui/framework/preview_test.h"
#include "ui/framework/sound_manager.h"

namespace qx {
namespace {

using Kind = ChestRewardItemType;

// Builds results out of the game's own data, and puts their units into the collection as the
// profile holds them once a result is applied.
class ChestResults {
 public:
  // Keeps a reference, so the library has to outlive every use of this object.
  explicit ChestResults(const LibraryData& library) : _library(library) {}

  // `skip` goes down only on towers of the right rarity, because the right side of && is not
  // evaluated for the others. So 0 gives the first match and 1 the second. Running out of towers
  // throws.
  Ref<LibTower> TowerOf(RarityType rarity, int skip = 0) const {
    for (const auto& tower : _library.towers) {
      if (tower->rarity == rarity && skip-- == 0) {
        return tower;
      }
    }
    throw Error("no such tower");
  }
  Ref<LibDefender> DefenderOf(RarityType rarity) const {
    return _library.defenders.Find(
        [&](const auto& defender) { return defender->rarity == rarity; });
  }

  // Adds to three lists at once, so the k-th pieces, the k-th tower of the result and the k-th
  // owned tower belong together. The popup relies on that pairing when it fills a slot.
  void AddTower(ChestOpenResult& result, const LibTower& tower, int pieces, bool isNew) {
    auto save = Share(SaveTower{.id = tower.id, .level = tower.startLevel, .pieces = pieces});
    result.pieces.push_back(Share(ChestOpenTowerPiece{.towerId = tower.id, .count = pieces}));
    result.towers.push_back(Share(ChestOpenTower{.isNew = isNew, .tower = save}));
    // The profile wraps the same save object that the result holds, not a second one.
    towers.push_back(MakeRef<TowerProfile>(save, _library));
  }
  // Defenders have lists of their own, so their places count from zero no matter how many towers
  // were added before.
  void AddDefender(ChestOpenResult& result, const LibDefender& defender, int pieces, bool isNew) {
    auto save = Share(SaveDefender{.id = defender.id, .level = 1, .pieces = pieces});
    result.dpieces.push_back(
        Share(ChestOpenDefenderPiece{.defenderId = defender.id, .count = pieces}));
    result.defenders.push_back(Share(ChestOpenDefender{.isNew = isNew, .defender = save}));
    defenders.push_back(MakeRef<DefenderProfile>(save, _library));
  }

  // Every kind of reward: the units in an order that is not the slots' order of rarities.
  Ref<ChestOpenResult> Rich() {
    // Makes eleven slots: gold, crystals, two emojis, one avatar, one frame, one flag, three
    // towers and one defender.
    auto result = MakeRef<ChestOpenResult>();
    result->id = _library.chests.front()->id;
    result->goldDelta = 150;
    result->crystalDelta = 7;
    result->emojis = {_library.emojis[0]->id, _library.emojis[1]->id};
    result->avatars = {_library.avatars[0]->id};
    result->avatarFrames = {_library.avatarFrames[0]->id};
    result->flags = {_library.flags[0]->id};
    AddTower(*result, *TowerOf(RarityType::LEGENDARY), 2, /*isNew=*/true);
    AddTower(*result, *TowerOf(RarityType::COMMON), 30, /*isNew=*/false);
    AddTower(*result, *TowerOf(RarityType::RARE), 9, /*isNew=*/false);
    AddDefender(*result, *DefenderOf(RarityType::RARE), 4, /*isNew=*/true);
    return result;
  }

  // These stand for the player's collection. They grow with each added unit and reach the profile
  // only when a test hands them over.
  List<Ref<TowerProfile>> towers = List<Ref<TowerProfile>>::Empty();
  List<Ref<DefenderProfile>> defenders = List<Ref<DefenderProfile>>::Empty();

 private:
  const LibraryData& _library;
};

class ChestOpenTest : public PreviewTest {
 protected:
  // The library has to be loaded before `results`, which keeps a reference to it; the fixture's
  // own pointer keeps it alive for the test.
  void SetUp() override {
    PreviewTest::SetUp();
    _library = UsePackedLibrary();
    results = std::make_unique<ChestResults>(*_library);
    popup = &Make<ChestOpenInfoPopup>("<ChestOpenInfo/>");
  }

  // Opens it on the result, as a chest popup does once the profile holds the result.
  void Open(const Ref<ChestOpenResult>& result) {
    contexts().profile.ReplaceTowers(results->towers);
    contexts().profile.ReplaceDefenders(results->defenders);
    popup->Init(contexts(), result, [this] { ++callbacks; });
    // Gives the popup time to come up before the first tap.
    driver().Wait(0.3f);
  }

  // Zero gold gives no slot, so `GoldOnly(0)` is also the starting point for a chest that is empty
  // or gets other rewards added.
  Ref<ChestOpenResult> GoldOnly(int gold) {
    auto result = MakeRef<ChestOpenResult>();
    result->id = _library->chests.front()->id;
    result->goldDelta = gold;
    return result;
  }

  int Children(std::string_view line) { return popup->node().Find(line)->childCount(); }
  // Looks at the whole chain of parents, so an element inside a hidden panel counts as hidden.
  bool Shown(std::string_view name) { return popup->node().Find(name)->activeInTree(); }
  std::string PanelText(std::string_view label) {
    return std::string(popup->node().Find(label)->Require<Label>().text());
  }

  std::unique_ptr<ChestResults> results;
  ChestOpenInfoPopup* popup = nullptr;
  int callbacks = 0;

 private:
  Ref<LibraryData> _library;
};

// A line holds a third of the slots, rounded up, but at least five. So 15 slots still give 5, 16
// give 6 and 19 give 7, and three lines are enough for all of them. The line of a slot is its
// index divided by that length, so index 17 with 6 to a line gives 2.
TEST(ChestOpenSlots, LinesHoldFiveUntilSixteenThenAThirdEach) {
  const std::pair<int, int> lengths[] = {{0, 5},  {1, 5},  {6, 5},  {15, 5},
                                         {16, 6}, {18, 6}, {19, 7}, {30, 10}};
  for (const auto& [slots, length] : lengths) {
    EXPECT_EQ(ChestOpenSlots::LineLength(slots), length) << slots;
  }
  // 6 slots: five on the first line, one on the second; 18: six on each of three.
  EXPECT_EQ(ChestOpenSlots::LineOf(4, 5), 0);
  EXPECT_EQ(ChestOpenSlots::LineOf(5, 5), 1);
  EXPECT_EQ(ChestOpenSlots::LineOf(17, 6), 2);
}

TEST_F(ChestOpenTest, SlotsFollowTheBlocksAndEachFindsItsReward) {
  const auto result = results->Rich();
  Open(result);
  // The blocks have a fixed order, but the towers inside theirs keep the order of the result:
  // legendary, common, rare. They are not sorted by rarity.
  const List<Kind> expected = {Kind::GOLD,    Kind::CRYSTAL,      Kind::EMOJI, Kind::EMOJI,
                               Kind::AVATAR,  Kind::AVATAR_FRAME, Kind::FLAG,  Kind::TLEGENDARY,
                               Kind::TCOMMON, Kind::TRARE,        Kind::DRARE};
  EXPECT_EQ(popup->types(), expected);
  ASSERT_EQ(popup->rewards().count(), 11);
  // Eleven slots are fewer than sixteen, so the lines hold five and fill as 5 + 5 + 1.
  EXPECT_EQ(Children("rewardsGridLine1"), 5);
  EXPECT_EQ(Children("rewardsGridLine2"), 5);
  EXPECT_EQ(Children("rewardsGridLine3"), 1);
  EXPECT_TRUE(Shown("rewardsGridLine3"));

  // Looks a slot up directly, without any taps, from the result, the list of types and the units
  // the profile owns.
  const auto reward = [&](int index) {
    return ChestOpenSlots::RewardAt(*result, popup->types(), index, contexts().profile,
                                    LibraryOf(contexts()));
  };
  EXPECT_EQ(reward(0).count, 150);
  EXPECT_EQ(reward(1).count, 7);
  EXPECT_EQ(reward(3).id, result->emojis[1]);
  EXPECT_EQ(reward(4).id, result->avatars[0]);
  EXPECT_EQ(reward(5).id, result->avatarFrames[0]);
  EXPECT_EQ(reward(6).id, result->flags[0]);
  // The k-th tower slot takes the k-th pieces, whatever the rarity, and the owned tower.
  const ChestSlotReward common = reward(8);
  // Slot 8 is the second tower slot, as the towers start at 7, so it takes the second pieces,
  // which are 30.
  EXPECT_EQ(common.count, 30);
  EXPECT_FALSE(common.isNew);
  EXPECT_EQ(common.tower, results->towers[1]);
  EXPECT_TRUE(reward(7).isNew);
  // Slot 10 is the last slot but the first defender, so it reads place 0 of the defenders' lists.
  const ChestSlotReward defender = reward(10);
  EXPECT_EQ(defender.count, 4);
  EXPECT_TRUE(defender.isNew);
  EXPECT_EQ(defender.defender, results->defenders[0]);
}

TEST_F(ChestOpenTest, AFrameWithoutAvatarsShowsTheFrame) {
  auto result = GoldOnly(0);
  result->avatarFrames = {LibraryOf(contexts()).avatarFrames[1]->id};
  Open(result);
  ASSERT_EQ(popup->types(), List<Kind>({Kind::AVATAR_FRAME}));
  EXPECT_EQ(ChestOpenSlots::RewardAt(*result, popup->types(), 0, contexts().profile,
                                     LibraryOf(contexts()))
                .id,
            result->avatarFrames[0]);
  // One slot fits on the first line, and a line without slots is hidden.
  EXPECT_FALSE(Shown("rewardsGridLine2"));
  driver().Tap("ChestOpenInfoPopup/nextButton");
  driver().Wait(1);
  // The frame has a large panel of its own, and the general one for items must stay hidden with
  // it.
  EXPECT_TRUE(Shown("rewardAvatarFrameObject"));
  EXPECT_FALSE(Shown("rewardItemsObject"));
  EXPECT_EQ(popup->rewards()[0]->type(), Kind::AVATAR_FRAME);
}

// As in the chat: the large panel and the slot both play the emoji's frames.
TEST_F(ChestOpenTest, AnEmojiPlaysInTheLargePanelAndInItsSlot) {
  auto result = GoldOnly(0);
  const Ref<LibEmoji> emoji = LibraryOf(contexts()).emojis[1];
  result->emojis = {emoji->id};
  Open(result);
  driver().Tap("ChestOpenInfoPopup/nextButton");
  driver().Wait(1);
  EXPECT_TRUE(Shown("rewardEmojiObject"));
  // The first name is the picture in the large panel, the second the one in the slot. Both have to
  // run by themselves after the reveal.
  for (const char* look : {"rewardEmojiIcon", "emojiLook"}) {
    const auto& animation = popup->node().Find(look)->Require<EmojiAnimation>();
    EXPECT_EQ(animation.animationName(), emoji->animName) << look;
    // With a single frame the comparison below could not tell a playing animation from a stopped
    // one.
    ASSERT_GT(animation.frameCount(), 1) << look;
    const int before = animation.frame();
    driver().Wait(EmojiAnimation::kFrameSeconds);
    EXPECT_NE(animation.frame(), before) << look;
    EXPECT_TRUE(animation.isPlaying()) << look;
  }
}

// Walks through all eleven rewards. After tap i the slot i has its type and the slot after it is
// still EMPTY, so a tap reveals neither more nor less than one.
TEST_F(ChestOpenTest, EachTapRevealsOneRewardAndTheCloseCallsBackOnce) {
  const auto result = results->Rich();
  Open(result);
  // -1 means that nothing has been revealed yet.
  EXPECT_EQ(popup->index(), -1);
  for (int i = 0; i < popup->types().count(); ++i) {
    driver().Tap("ChestOpenInfoPopup/nextButton");
    driver().Wait(1);
    EXPECT_EQ(popup->index(), i);
    EXPECT_EQ(popup->rewards()[i]->type(), popup->types()[i]) << i;
    if (i + 1 < popup->types().count()) {
      EXPECT_EQ(popup->rewards()[i + 1]->type(), Kind::EMPTY) << i;
    }
  }
  // The last reward is the defender with 4 pieces, which is also new, so the panel shows its
  // count, its picture and the mark for new ones.
  EXPECT_EQ(PanelText("rewardCount"), "x4");
  EXPECT_TRUE(Shown("rewardDefenderObject"));
  EXPECT_TRUE(Shown("rewardNew"));
  // The flag is already set when the last reward is out, before the popup closes.
  EXPECT_TRUE(global().isTutorialChestReward());
  EXPECT_EQ(callbacks, 0);

  // The closing tap; taps and back during the chest's last move change nothing.
  driver().Tap("ChestOpenInfoPopup/nextButton");
  // The closing state begins with the tap itself, while the callback waits until the popup has
  // gone. The calls that follow try the time between the two.
  EXPECT_TRUE(popup->isClosing());
  popup->OnNext();
  popup->OnBack();
  driver().Back();
  driver().Step();
  popup->OnNext();
  driver().Wait(0.35f);  // the chest has moved away; the popup is hiding
  popup->OnNext();
  popup->OnBack();
  EXPECT_EQ(callbacks, 0);
  driver().Wait(1);
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(popup->isOpen());
  // A closed popup has to ignore both calls as well, otherwise the callback would run a second
  // time.
  popup->OnNext();
  popup->OnBack();
  driver().Wait(1);
  EXPECT_EQ(callbacks, 1);
}

// A tap starts the chest's movement, and the reward comes out at an event within it. That is why
// the index is still -1 after the first call. The second call comes before the event, so it brings
// out reward 0 at once and starts the next step, which reaches index 1 by itself without a third
// tap.
TEST_F(ChestOpenTest, ATapDuringAStepRevealsItsRewardAndStartsTheNext) {
  Open(results->Rich());
  popup->OnNext();
  EXPECT_EQ(popup->index(), -1);
  popup->OnNext();  // before the chest's event
  EXPECT_EQ(popup->index(), 0);
  EXPECT_EQ(popup->rewards()[0]->type(), Kind::GOLD);
  EXPECT_EQ(PanelText("rewardGoldCount"), "150");
  driver().Wait(1);
  EXPECT_EQ(popup->index(), 1);
  EXPECT_EQ(PanelText("rewardCrystalCount"), "7");
}

// A chest needs one tap for each reward and one to close: two taps for one reward, one for an
// empty chest.
TEST_F(ChestOpenTest, ASingleRewardClosesOnTheSecondTapAndNoneOnTheFirst) {
  Open(GoldOnly(120));
  ASSERT_EQ(popup->types().count(), 1);
  driver().Tap("ChestOpenInfoPopup/nextButton");
  driver().Wait(1);
  EXPECT_EQ(PanelText("rewardGoldCount"), "120");
  EXPECT_FALSE(popup->isClosing());
  driver().Back();  // the back key is a tap
  driver().Wait(1.5f);
  EXPECT_EQ(callbacks, 1);

  // Uses the same popup again after it has closed, so the index, the slots and the callback have
  // to start afresh. The callback count goes on from 1.
  Open(GoldOnly(0));
  EXPECT_TRUE(popup->types().empty());
  EXPECT_EQ(Children("rewardsGridLine1"), 0);
  driver().Tap("ChestOpenInfoPopup/nextButton");
  EXPECT_TRUE(popup->isClosing());
  driver().Wait(1.5f);
  EXPECT_EQ(callbacks, 2);
}

// A tower sounds its rarity as it comes out; gold and the rest sound the same.
TEST_F(ChestOpenTest, ARarerPieceSoundsItsRarity) {
  contexts().profile.ReplaceOptions(MakeRef<OptionsSaveData>());
  // A sound counts as played once its time is above zero. The legendary half has to come first:
  // after the gold chest "reward" has been played, and its absence could no longer be checked.
  const auto played = [](const char* sound) {
    return SoundManager::Instance().GetSoundTime(StringHash(sound)) > 0;
  };
  auto result = MakeRef<ChestOpenResult>();
  result->id = GoldOnly(0)->id;
  results->AddTower(*result, *results->TowerOf(RarityType::LEGENDARY), 2, /*isNew=*/true);
  Open(result);
  driver().Tap("ChestOpenInfoPopup/nextButton");
  driver().Wait(1);
  EXPECT_TRUE(played("reveal_legendary"));
  EXPECT_FALSE(played("reward"));
  // Closes the first chest, so that the next one opens on a popup that is free.
  driver().Back();
  driver().Wait(1.5f);

  Open(GoldOnly(120));
  driver().Tap("ChestOpenInfoPopup/nextButton");
  driver().Wait(1);
  EXPECT_TRUE(played("reward"));
}

// The first chest's callback starts the second chest while the popup is still finishing the first.
// The popup gets a new callback during the run of the old one and must not mix the two.
TEST_F(ChestOpenTest, TheCallbackMayOpenTheNextChestOnTheSamePopup) {
  int second = 0;
  contexts().profile.ReplaceTowers(results->towers);
  contexts().profile.ReplaceDefenders(results->defenders);
  popup->Init(contexts(), GoldOnly(10), [&] {
    ++callbacks;
    popup->Init(contexts(), GoldOnly(20), [&] { ++second; });
  });
  driver().Wait(0.3f);
  // The first tap reveals the single reward and the second closes the popup, which runs the
  // callback and opens the second chest.
  for (int i = 0; i < 2; ++i) {
    driver().Tap("ChestOpenInfoPopup/nextButton");
    driver().Wait(1.5f);
  }
  EXPECT_EQ(callbacks, 1);
  // The end of the first closing must not hide the second chest, and its index has to be back at
  // -1.
  EXPECT_TRUE(popup->isOpen());
  EXPECT_EQ(popup->index(), -1);
  driver().Tap("ChestOpenInfoPopup/nextButton");
  driver().Wait(1);
  EXPECT_EQ(PanelText("rewardGoldCount"), "20");
  driver().Tap("ChestOpenInfoPopup/nextButton");
  driver().Wait(1.5f);
  // Closing the second chest runs just its own callback, so the first counter stays at 1.
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace qx
