/*
 * Checks which battle result cards a player may post to chat, by recording one versus battle and
 * one cooperative battle and asking the server's rule about cards built from them. The fixture
 * stores both results as JSON rows through a backend of its own, and each question runs in a new
 * call on that backend. The rule is given just the sender and the card's text, so its answer rests
 * on the stored row and not on the objects in memory.
 */
#include "local_server/chat/shared_result.h"

#include <gtest/gtest.h>

#include "data/chat/battle_share.h"
#include "engine/serial/json.h"
#include "local_server/backend.h"
#include "local_server/call.h"
#include "local_server/server_test.h"
#include "local_server/store/database.h"

namespace qx::local {
namespace {

Ref<PvpUserInfo> Fighter(const char* userId, const char* name) {
  auto info = MakeRef<PvpUserInfo>();
  info->userId = userId;
  info->name = name;
  info->avatar = 3;
  info->clan = Share(ClanShortInfo{.clanId = "7", .name = "Stone Wardens"});
  return info;
}

class SharedResultTest : public ServerTest {
 protected:
  SharedResultTest() {
    // The base fixture's server works on the same data folder, so it is let go before a second
    // backend opens it.
    server.reset();
    backend = std::make_unique<Backend>(
        config, clock, ServerOptions{.dataDir = dataFolder.path(), .contentFolder = contentFolder});
    pvp.battleId = "pvp-1";
    pvp.winner = Fighter("ann", "Ann");
    pvp.looser = Fighter("bob", "Bob");
    coop.battleId = "coop-1";
    coop.wave = 12;
    for (const char* userId : {"ann", "cat"}) {
      auto user = MakeRef<CoopUserInfo>();
      user->userId = userId;
      user->name = userId;
      coop.users.push_back(user);
    }
    // The rows are written last, once both results are complete; a later change to pvp or coop
    // would not reach the table.
    Store(BattleType::PVP, pvp.battleId, Json::Write(pvp));
    Store(BattleType::COOP, coop.battleId, Json::Write(coop));
  }

  void Store(BattleType type, const std::string& battleId, const std::string& body) {
    Call call(*backend);
    call.database.Run("INSERT INTO battle_results (battle_id, type, body) VALUES (?, ?, ?)",
                      {battleId, static_cast<std::int64_t>(type), body});
    // Committed here because IsTrue looks for the row through a later call.
    call.Commit();
  }

  bool IsTrue(const std::string& sender, const ChatMessageBattleResultData& card) {
    Call call(*backend);
    return SharedResult::IsTrue(call, sender, Json::Write(card));
  }

  std::unique_ptr<Backend> backend;
  PvpBattleResult pvp;
  CoopBattleResult coop;
};

// The card that the client builds from its result goes out, from either side of the battle; one
// that tells the battle otherwise, or that someone else shares, does not.
TEST_F(SharedResultTest, OnlyTheCardOfTheRecordSharedByAFighterIsTrue) {
  const ChatMessageBattleResultData honest = *BattleShare::CreateShareData(pvp);
  EXPECT_TRUE(IsTrue("ann", honest));
  EXPECT_TRUE(IsTrue("bob", honest));
  EXPECT_TRUE(IsTrue("cat", *BattleShare::CreateShareData(coop, "cat")));

  const auto changed = [&](auto change) {
    // The round trip through JSON gives the card users of its own. A plain copy would share them
    // by reference, and a new name in one forgery would show in honest and in the others.
    ChatMessageBattleResultData card =
        *Json::Read<ChatMessageBattleResultData>(Json::Write(honest));
    change(card);
    return card;
  };
  const std::map<std::string, ChatMessageBattleResultData> forged = {
      {"a made-up name", changed([](auto& card) { card.users[1]->name = "Champion"; })},
      {"a made-up clan", changed([](auto& card) { card.users[0]->clanName = "Kings"; })},
      {"the loser as the winner", changed([](auto& card) { card.winnerUserId = "bob"; })},
      {"the sides swapped", changed([](auto& card) { std::swap(card.users[0], card.users[1]); })},
      {"no battle behind it", changed([](auto& card) { card.nBattleId = "pvp-2"; })},
      {"no battle id", changed([](auto& card) { card.nBattleId = nullptr; })},
      {"another type", changed([](auto& card) { card.battleType = BattleType::LEAGUES; })},
      {"a siege", changed([](auto& card) { card.battleType = BattleType::CLAN_WAR_SIEGE; })},
  };
  for (const auto& [name, card] : forged) {
    EXPECT_FALSE(IsTrue("ann", card)) << name;
  }
  EXPECT_FALSE(IsTrue("cat", honest));
  // ann did fight in this battle, but the card was made for cat.
  EXPECT_FALSE(IsTrue("ann", *BattleShare::CreateShareData(coop, "cat")));
  ChatMessageBattleResultData moreWaves = *BattleShare::CreateShareData(coop, "cat");
  // The record says 12 waves.
  moreWaves.waves = 40;
  EXPECT_FALSE(IsTrue("cat", moreWaves));
  Call call(*backend);
  // Text that is no JSON at all is answered with false, not with an exception.
  EXPECT_FALSE(SharedResult::IsTrue(call, "ann", "not a record"));
}

}  // namespace
}  // namespace qx::local
