/*
 * Checks how saved and sent records turn into the player's profiles and back: decks, upgrade
 * pieces, the battle form of a participant, a clan war card and quests. The fixture builds a small
 * library and a list of owned towers in memory, and the tests make profiles from records and
 * compare what these save or answer. A saved deck names its towers by their position in the owned
 * list, while a battle record names them by id, so the same tower is 2 in one and 12 in the other.
 */
#include <gtest/gtest.h>

#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_quest.h"
#include "data/player/player_info.h"
#include "data/player/reward_profiles.h"
#include "data/rest/clan_war.h"
#include "data/rest/pvp.h"
#include "data/save/save_data.h"
#include "data/wire/player_info_data.h"
#include "engine/serial/json.h"
#include "engine/serial/msgpack.h"

namespace qx {
namespace {

// Six owned towers with the ids 10 to 15, which go from level 1 to 3 for 2 and then 4 pieces.
class PlayerTest : public testing::Test {
 protected:
  PlayerTest() {
    library.globals = Json::Read<LibGlobals>(R"({"defenderUpgradePieceCosts": [3],
        "upgradeTowers": [[{"pieceCosts": 2}, {"pieceCosts": 4}]]})");
    for (std::uint16_t id = 10; id < 16; ++id) {
      const auto tower = MakeRef<LibTower>();
      tower->id = id;
      tower->startLevel = 1;
      tower->maxLevel = 3;
      library.towers.push_back(tower);
      // The profile shares the library's tower object, and position p of the list holds the id 10
      // + p.
      owned.push_back(MakeRef<TowerProfile>(tower));
    }
  }

  // The same owned list serves for loading and for saving, so positions that come back unchanged
  // mean that the deck was accepted. The list is read at the time of the call, which lets a test
  // shrink it first.
  List<int> LoadAndSave(List<int> positions) const {
    return DeckProfile(Share(DeckSaveData{.towers = positions}), owned).Save(owned)->towers;
  }

  LibraryData library;
  List<Ref<TowerProfile>> owned;
};

TEST_F(PlayerTest, ASavedDeckIsTakenAsItStandsOrResetWhole) {
  EXPECT_EQ(LoadAndSave({2, 0, 4, 1, 3}), (List<int>{2, 0, 4, 1, 3}));
  // Neither a repeated position nor a deck shorter than five is a reason to reset.
  EXPECT_EQ(LoadAndSave({0, 0, 1}), (List<int>{0, 0, 1}));
  // Six towers make 0 to 5 the valid positions. The single 6 costs the whole deck, which becomes
  // the first five towers, and the good entries 5, 1, 2 and 3 are not kept.
  EXPECT_EQ(LoadAndSave({5, 1, 6, 2, 3}), (List<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(LoadAndSave({5, -1}), (List<int>{0, 1, 2, 3, 4}));
  owned.resize(3);
  // With three towers left, position 4 is out of range, and the reset deck is only as long as the
  // owned list.
  EXPECT_EQ(LoadAndSave({4}), (List<int>{0, 1, 2}));
}

TEST_F(PlayerTest, ADeckFindsItsTowersByIdentity) {
  // The second tower is a copy with equal contents but another object, so it has no position and
  // is saved as -1, an entry that would reset the deck on loading.
  const DeckProfile deck({owned[3], Share(*owned[0])});
  EXPECT_EQ(deck.Save(owned)->towers, (List<int>{3, -1}));
}

TEST_F(PlayerTest, PiecesAreEnoughOnlyBelowTheTopLevel) {
  const auto enough = [&](int level, int pieces) {
    return TowerProfile(Share(SaveTower{10, level, pieces}), library).EnoughPieces(library);
  };
  EXPECT_TRUE(enough(1, 2));
  // The price at level 2 is 4 pieces, so 3 fall short.
  EXPECT_FALSE(enough(2, 3));
  EXPECT_TRUE(enough(2, 4));
  EXPECT_FALSE(enough(3, 999));
  EXPECT_FALSE(enough(4, 999));
  // The top level is exactly that: one above it, as a changed library can leave, is not.
  EXPECT_TRUE(TowerProfile(Share(SaveTower{10, 3, 0}), library).IsMaxLevel());
  EXPECT_FALSE(TowerProfile(Share(SaveTower{10, 4, 0}), library).IsMaxLevel());

  DefenderProfile defender(MakeRef<LibDefender>());
  // The only price is 3 pieces and the top level is 2, so the same 3 pieces are enough before the
  // upgrade and not after it.
  defender.lib->maxLevel = 2;
  defender.pieces = 3;
  EXPECT_TRUE(defender.EnoughPieces(library));
  defender.level = 2;
  EXPECT_FALSE(defender.EnoughPieces(library));
}

TEST_F(PlayerTest, AParticipantSurvivesItsBattleForm) {
  PlayerInfoData sent;
  // Id 12 is the third tower of the library. Its level 300 is far above the top level 3 and must
  // still come back as it was sent.
  sent.towers = {Share(TowerProfileData{12, 300}), Share(TowerProfileData{10, 1})};
  sent.name = "Ada";
  sent.userId = "u1";
  sent.version = "1.0";
  sent.clan = Share(ClanShortInfo{.clanId = "c"});
  sent.critDamage = 1.5f;
  sent.winRate = 0.25f;
  sent.fire = true;
  sent.boardId = sent.level = sent.avatar = sent.avatarFrame = sent.flag = 2;
  sent.rank = sent.streak = sent.league = sent.leaguePoints = 3;
  sent.rankPoints = 400;

  const PlayerInfo player(Share(sent), &library);
  EXPECT_EQ(player.deckProfile->towers[0]->lib, library.towers[2]);
  // Comparing the packed bytes covers all the written fields at once, which is why the fields
  // above get values other than zero.
  EXPECT_EQ(MsgPack::Write(player.SaveData()), MsgPack::Write(sent));

  const auto pvp = player.ToPUI();
  EXPECT_EQ(pvp->points, 400);
  EXPECT_EQ(pvp->streak, 3);
  EXPECT_EQ(Json::Write(pvp->towers[0]), R"({"id":12,"level":300})");

  // Without a library no tower id can be resolved. The battle form then has a null list of towers,
  // while the clan war form still has a list.
  const PlayerInfo deckless(Share(sent), nullptr);
  EXPECT_TRUE(deckless.SaveData()->towers.isNull());
  EXPECT_FALSE(deckless.ToCWUI()->towers.isNull());
  EXPECT_EQ(deckless.ToCWUI()->streak, 0);
}

TEST_F(PlayerTest, ABesiegedPlayersCardComesFromTheirClan) {
  const auto clan = Json::Read<ClanWarClanInfo>(R"({"clanId": "c", "name": "Owls",
      "users": [{"userId": "u1"}, {"userId": "u2", "name": "Bo", "avatar": 4}]})");
  PlayerInfo player;
  // A user who is not in the clan's list leaves the player without a clan. This goes first, on a
  // fresh player, so that nothing is left from a successful load.
  player.LoadFromClanData(clan, "u3");
  EXPECT_FALSE(player.clan);
  player.LoadFromClanData(clan, "u2");
  EXPECT_EQ(player.name, "Bo");
  EXPECT_EQ(player.avatar, 4);
  EXPECT_EQ(player.clan->name, "Owls");
}

TEST_F(PlayerTest, ASavedQuestGetsItsDrawnTargetBack) {
  // Quest 1 has no target of its own, quest 2 has the fixed target 9, and quest 4 has a 9 that its
  // random type overrides.
  library.quests = Json::Read<LibQuests>(R"({"quests": [{"id": 1, "value": 5, "valueId": 0}, 
      {"id": 2, "value": 5, "valueId": 9}, {"id": 4, "valueType": "TOWER_USE_RANDOM", "valueId": 9}]})");
  const auto load = [&](int id, int value) {
    const auto data = MakeRef<QuestSaveData>();
    data->id = id;
    data->value = value;
    // Each saved quest claims the target 12, so the saved result tells whether the save or the
    // library decided.
    data->valueId = 12;
    return QuestProfile(data, library);
  };
  EXPECT_EQ(load(1, 4).Save()->valueId, 12);
  EXPECT_EQ(load(2, 4).Save()->valueId, 9);
  EXPECT_EQ(load(4, 0).Save()->valueId, 12);
  // An id that the library lacks gives a profile with a null lib instead of a failure.
  EXPECT_FALSE(load(3, 4).lib);
  EXPECT_FALSE(load(1, 4).Locked());
  // The quest's value is 5, so progress 5 locks it and 4 does not.
  EXPECT_TRUE(load(1, 5).Locked());
}

}  // namespace
}  // namespace qx
