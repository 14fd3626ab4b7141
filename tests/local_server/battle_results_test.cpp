#include "local_server/battle/battle_results.h"

#include "battle_server.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_modes.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/meta/lib_quest.h"
#include "data/rest/chest.h"
#include "data/rest/clan_war.h"
#include "data/rest/coop.h"
#include "data/rest/currency.h"
#include "data/rest/leagues.h"
#include "local_server/peer_limits.h"
#include "local_server/push/push_server.h"
#include "local_server/rules/account_openings.h"
#include "local_server/store/database.h"
#include "local_server/store/schema.h"
#include "push_listener.h"
#include "support/packed_content.h"

namespace qx::local {
namespace {

// The battles end at once through the service commands, which a server with cheats takes in any
// room.
class ResultBattles : public BattleServer {
 protected:
  ResultBattles() {
    config.cheats = true;
    Restart();
    clients.clear();
    Enter();
  }

  // A league battle is held at its start until the boss wheel has turned.
  void StartLeagueBattle() {
    StartAgainstBot(kLeaguesBattle);
    Await(NEXT_BOSS);
    GetReady();
  }
};

// A new account's first battle, once paid, makes the account its player's: past the machine's
// share of new accounts that nobody uses, the newest of those that have not played give their
// places up, and it stays, however new it is.
TEST_F(ResultBattles, ANewAccountsPaidBattleKeepsItBesideTheMachinesShareOfNewAccounts) {
  for (std::size_t number = 0; number < PeerLimits::kNewAccounts; ++number) {
    SignIn(fmt::format("crowd{}", number));
    clock.Advance(TimeSpan(kTicksPerMillisecond));
  }
  clock.Advance(AccountOpenings::kJustOpened);
  Client& player = Enter("player");
  StartAgainstBot(kPvpBattle);
  Say(NServiceCommand::WIN, ServiceWinData{});
  ASSERT_TRUE(PvpResult().win);
  clock.Advance(AccountOpenings::kJustOpened);
  SignIn("newcomer");
  EXPECT_TRUE(Send<endpoint::GetSave>(player.player).result == HttpResult::Success);
}

// A program that plays a battle with each of its new accounts, however short, gets no more of them
// kept for good in an hour than the machine's share; the rest wait for the next hour's keeps, and
// past the share of those that nobody uses they give their places up after the unplayed ones,
// newest first. The accounts played first in the hour stay.
class FewNewAccounts : public ResultBattles {
 protected:
  FewNewAccounts() {
    newAccounts = 3;
    Restart();
    clients.clear();
  }

  // A program's new account that plays a battle, gives it up at once and leaves.
  Client& PlayAndLeave(const std::string& token) {
    Client& client = Enter(token);
    StartAgainstBot(kPvpBattle);
    Say(NServiceCommand::LOOSE, ServiceLooseData{});
    EXPECT_TRUE(PvpResult().loose);
    client.link->Send(RoomsProtocol::Leave{});
    clock.Advance(TimeSpan(kTicksPerSecond));
    return client;
  }

  // A new player whose game runs for `played` and wins its first battle, and is then closed.
  Client& PlayTheLessonAndClose(TimeSpan played, const std::string& token = "player") {
    Client& player = Enter(token);
    auto claim =
        std::make_unique<Listener>(*server, servers, player.player.userId, player.player.session);
    Load(player.player);
    clock.Advance(played);
    StartAgainstBot(kPvpBattle);
    Say(NServiceCommand::WIN, ServiceWinData{});
    EXPECT_TRUE(PvpResult().win);
    player.link->Send(RoomsProtocol::Leave{});
    claim.reset();
    server->Poll();
    return player;
  }

  bool Stands(Client& client) {
    return Send<endpoint::GetSave>(client.player).result == HttpResult::Success;
  }
};

TEST_F(FewNewAccounts, PlayedNewAccountsPastTheHoursKeepsWaitForTheNextHours) {
  Database store(dataFolder.path() + "/" + LocalServer::kDataFile);
  const auto waiting = [&] {
    return std::stoul(*store.Value("SELECT COUNT(*) FROM account_openings WHERE played_at != 0"));
  };
  std::vector<Client*> played;
  for (int number = 0; number < 6; ++number) {
    played.push_back(&PlayAndLeave(fmt::format("battler{}", number)));
  }
  EXPECT_EQ(waiting(), 3);
  for (int number = 0; number < 3; ++number) {
    SignIn(fmt::format("saver{}", number));
    clock.Advance(AccountOpenings::kJustOpened);
  }
  SignIn("last");
  // The first three are kept; of the three that wait, the newest gives its place up after the
  // unplayed ones, so that two stand unused beside the one just opened.
  for (std::size_t number = 0; number < played.size(); ++number) {
    EXPECT_EQ(Send<endpoint::GetSave>(played[number]->player).status, number < 5 ? 200 : 440)
        << number;
  }
  EXPECT_EQ(waiting(), 2);
  // The one that gave its place up took its result with it.
  EXPECT_EQ(store.Value("SELECT COUNT(*) FROM battle_results"), std::to_string(played.size() - 1));
  clock.Advance(PeerLimits::kAccountWindow);
  SignIn("next hour");
  EXPECT_EQ(waiting(), 0);
  for (const std::size_t number : {3, 4}) {
    EXPECT_EQ(Send<endpoint::GetSave>(played[number]->player).status, 200) << number;
  }
}

// A new player plays the lesson while a program has spent the hour's keeps with battles of its
// own, and closes the game: while the program goes on opening accounts, and plays as many battles
// again the moment the next hour begins, the player's account stays, and the next hour keeps it
// before any of the program's.
TEST_F(FewNewAccounts, APlayersAccountThatWaitsForTheNextHoursKeepsOutlastsAProgramsPlay) {
  Database store(dataFolder.path() + "/" + LocalServer::kDataFile);
  const auto waits = [&](const Client& client) {
    return store.Value("SELECT 1 FROM account_openings WHERE user_id = ?", {client.player.userId})
        .has_value();
  };
  for (int number = 0; number < 6; ++number) {
    PlayAndLeave(fmt::format("battler{}", number));
  }
  Client& player = PlayTheLessonAndClose(TimeSpan::FromSeconds(150));
  ASSERT_TRUE(waits(player));
  for (int number = 0; number < 200; ++number) {
    clock.Advance(TimeSpan::FromSeconds(3));
    SignIn(fmt::format("opener{}", number));
  }
  EXPECT_TRUE(Stands(player));
  // Accounts opened before the hour ends play the moment it has.
  std::vector<Client*> early;
  for (int number = 0; number < 3; ++number) {
    early.push_back(&Enter(fmt::format("early{}", number)));
  }
  clock.Advance(PeerLimits::kAccountWindow - TimeSpan::FromSeconds(600));
  for (Client* client : early) {
    me = client;
    StartAgainstBot(kPvpBattle);
    Say(NServiceCommand::LOOSE, ServiceLooseData{});
    ASSERT_TRUE(PvpResult().loose);
  }
  EXPECT_FALSE(waits(player));
  clock.Advance(PushServer::kClaimGrace);
  for (int number = 0; number < 5; ++number) {
    clock.Advance(AccountOpenings::kJustOpened);
    SignIn(fmt::format("later{}", number));
  }
  EXPECT_TRUE(Stands(player));
}

// Past the grace of its game, before the next hour's keeps, a player's account that waits to be
// kept outlasts the program's that waited before it: those whose games ran the shortest give their
// places up first, and a program that only plays its battles and leaves them has run none.
TEST_F(FewNewAccounts, AWaitingAccountWhoseGameRanTheLessonOutlastsAProgramsWaitingOnes) {
  for (int number = 0; number < 6; ++number) {
    PlayAndLeave(fmt::format("battler{}", number));
  }
  Client& player = PlayTheLessonAndClose(TimeSpan::FromSeconds(90));
  // 30 times the claim has passed, and the hour's keeps are still spent.
  clock.Advance(TimeSpan::FromMinutes(50));
  for (int number = 0; number < 6; ++number) {
    SignIn(fmt::format("opener{}", number));
    clock.Advance(AccountOpenings::kJustOpened);
  }
  EXPECT_TRUE(Stands(player));
}

// The grace of a waiting account's game outlasts a restart of the server: a program whose played
// accounts ran longer than the player's, and spend the keeps of the hour that the restarted server
// counts anew, cannot make the player's give its place up the moment the server has started again.
TEST_F(FewNewAccounts, AWaitingAccountsGraceOutlastsARestartOfTheServer) {
  for (int number = 0; number < 3; ++number) {
    PlayAndLeave(fmt::format("battler{}", number));
  }
  for (int number = 0; number < 6; ++number) {
    PlayTheLessonAndClose(TimeSpan::FromSeconds(200), fmt::format("runner{}", number));
  }
  Client& player = PlayTheLessonAndClose(TimeSpan::FromSeconds(150));
  Restart();
  for (int number = 0; number < 6; ++number) {
    SignIn(fmt::format("opener{}", number));
    clock.Advance(AccountOpenings::kJustOpened);
  }
  EXPECT_TRUE(Stands(player));
}

// An honest player watches every fire boost video that a day gives, each boost spent in a battle
// that pays it, the last in the seconds after midnight before the client's check; after the check
// the next day's are all paid too, and one more is not.
TEST_F(ResultBattles, EveryFireBoostOfADayIsPaidAcrossItsRenewal) {
  const Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
  struct Mode {
    const char* name;
    std::function<bool()> activate;
    int most;
    std::function<bool()> battlePaysTheBoost;
  };
  const Mode modes[] = {
      {"PvP", [&] { return Ask<endpoint::PvpFireActivate>(me->player).result; },
       library->pvp->maxFireVideo,
       [&] {
         StartAgainstBot(kPvpBattle);
         Say(NServiceCommand::WIN, ServiceWinData{});
         return PvpResult().win->fireGoldDelta > 0;
       }},
      {"co-op", [&] { return Ask<endpoint::CoopFireActivate>(me->player).result; },
       library->coop->maxFireVideo,
       [&] {
         StartAgainstBot(kCoopBattle);
         Say(NServiceCommand::LOOSE, ServiceLooseData{});
         const auto result =
             AskResult<endpoint::CoopBattleResult>(me->player, Await<BattleEndData>().battleId);
         return result.users[0]->goldFireDelta > 0;
       }},
  };
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.name);
    Enter(fmt::format("fire {}", mode.name));
    Graduate();
    ASSERT_GT(mode.most, 1);
    const auto boost = [&] {
      if (!mode.activate()) {
        return false;
      }
      const bool paid = mode.battlePaysTheBoost();
      me->link->Send(RoomsProtocol::Leave{});
      return paid;
    };
    for (int nth = 0; nth + 1 < mode.most; ++nth) {
      EXPECT_TRUE(boost()) << nth;
    }
    clock.Set(DateTime::FromUnixMilliseconds(Load(me->player).refresh->dayRefresh + 1000));
    EXPECT_TRUE(boost()) << "the last of the day before";
    Ask<endpoint::GetValues>(me->player);
    Ask<endpoint::ConfirmRefresh>(me->player);
    for (int nth = 0; nth < mode.most; ++nth) {
      EXPECT_TRUE(boost()) << nth;
    }
    EXPECT_FALSE(mode.activate());
  }
}

// Clan-war battles score only for players in a war, which the cheat begins in a clan of the
// player's own.
class ClanWarBattles : public ResultBattles {
 protected:
  ClanWarBattles() {
    EXPECT_TRUE(Ask<endpoint::ClanWarGenDataCheat>(me->player).result);
    clanId = "clan-" + me->player.userId;
  }

  ClanWarInfo ClanWarState() {
    return *Ask<endpoint::ClanWarGetInfo>(me->player, {.clanId = clanId}).info;
  }

  // The same answer for the player and for anybody else, however often asked.
  template <class Endpoint>
  typename Endpoint::Response AskTwice(const String& battleId) {
    const auto first = AskResult<Endpoint>(me->player, battleId);
    Player other = SignIn("second");
    EXPECT_EQ(Json::Write(AskResult<Endpoint>(other, battleId)), Json::Write(first));
    EXPECT_EQ(Json::Write(AskResult<Endpoint>(me->player, battleId)), Json::Write(first));
    return first;
  }

  String clanId;
};

TEST_F(ResultBattles, ALeagueWinMovesRankAndLeagueOnceAndReadsTheSameForEverybody) {
  const SaveGetRes before = Load(me->player);
  StartLeagueBattle();
  Say(NServiceCommand::HEALTH_SET_ENEMY, ServiceHealthSetData{0});
  const String battleId = Await<BattleEndData>().battleId;

  const auto result = AskResult<endpoint::LeaguesBattleResult>(me->player, battleId);
  Player other = SignIn("second");
  EXPECT_EQ(Json::Write(AskResult<endpoint::LeaguesBattleResult>(other, battleId)),
            Json::Write(result));
  EXPECT_EQ(Json::Write(AskResult<endpoint::LeaguesBattleResult>(me->player, battleId)),
            Json::Write(result));
  ASSERT_EQ(result.winner->userId, me->player.userId);
  const LeaguesBattleResultWin& win = *result.win;
  EXPECT_GT(win.leaguePointsDelta, 0);
  EXPECT_GT(win.goldDelta, 0);
  EXPECT_EQ(result.userStatistics.count(), 2);

  const SaveGetRes after = Load(me->player);
  EXPECT_EQ(after.leagues->points, before.leagues->points + win.leaguePointsDelta);
  EXPECT_EQ(after.leagues->league, win.league);
  EXPECT_EQ(after.leagues->bestLeague, win.leagueBest);
  EXPECT_EQ(after.pvp->points, win.points);
  EXPECT_EQ(after.pvp->wins, 1);
  EXPECT_EQ(after.currency->gold, win.gold);
  EXPECT_EQ(win.gold, before.currency->gold + win.goldDelta + win.streakGoldDelta +
                          win.fireGoldDelta + win.bpbonusGoldDelta);
  EXPECT_THROW(AskResult<endpoint::PvpBattleResult>(me->player, battleId), Error);
}

TEST_F(ResultBattles, OnlyAnUnlistedRoomIsAFriendBattleAndOnlyAClosedBotRoomPaysNothing) {
  struct Case {
    bool visible;
    bool open;
    bool friend_;
    bool noReward;
    bool isFriend;
    bool isNoReward;
  };
  const Case cases[] = {
      {true, true, true, true, false, false},    // listed for random joins: neither
      {false, false, true, false, true, false},  // unlisted
      {true, false, false, true, false, true},   // closed against the bot, as training
      {true, false, true, false, false, false},  // closed, but listed
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(testing::Message() << each.visible << each.open << each.friend_ << each.noReward);
    Enter(fmt::format("player {}{}{}{}", each.visible, each.open, each.friend_, each.noReward));
    const int gold = Load(me->player).currency->gold;
    StartAgainstBot(kPvpBattle, {.visible = each.visible,
                                 .open = each.open,
                                 .friend_ = each.friend_,
                                 .noReward = each.noReward});
    Say(NServiceCommand::WIN, ServiceWinData{});
    const PvpBattleResult result = PvpResult();
    EXPECT_EQ(result.friend_, each.isFriend);
    EXPECT_EQ(result.noReward, each.isNoReward);
    EXPECT_EQ(Load(me->player).currency->gold > gold, !each.isFriend && !each.isNoReward);
  }
}

TEST_F(ResultBattles, AFireBoostPaysOneBattleAndTheStorageRefillsAsTheClientSaysAndTimeAllows) {
  EXPECT_TRUE(Ask<endpoint::PvpFireActivate>(me->player).result);
  EXPECT_TRUE(Ask<endpoint::PvpFireActivate>(me->player).result);
  EXPECT_TRUE(Load(me->player).pvp->fire);
  EXPECT_FALSE(Load(me->player).coop->fire);
  StartAgainstBot(kPvpBattle);
  Say(NServiceCommand::HEALTH_SET_ENEMY, ServiceHealthSetData{0});
  const auto result =
      AskResult<endpoint::PvpBattleResult>(me->player, Await<BattleEndData>().battleId);
  const PvpBattleResultWin& win = *result.win;
  EXPECT_GT(win.fireGoldDelta, 0);
  EXPECT_FALSE(win.fire);
  EXPECT_GT(win.bpPointsTake, 0);
  EXPECT_FALSE(Load(me->player).pvp->fire);

  const int taken = win.bpPointsTake;
  const auto change = [&](int count) {
    return Ask<endpoint::PvpAddBpPointsTake>(me->player, {.count = count}).bpPointsTake;
  };
  // The refill period began with the battle, and has not passed yet.
  EXPECT_EQ(change(-taken), taken);
  const Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
  const LibPvP& pvp = *library->pvp;
  ASSERT_GE(pvp.restoreCount, taken);
  clock.Advance(TimeSpan{pvp.restoreHours * kTicksPerHour});
  EXPECT_EQ(change(-taken), 0);
  EXPECT_EQ(Load(me->player).pvp->bpPointsTake, 0);
  // Full again, the next period begins now.
  EXPECT_EQ(change(3), 3);
  EXPECT_EQ(change(-3), 3);
}

TEST_F(ResultBattles, WhenBothSidesFallInOneTickTheCreatorWinsAtEqualDamage) {
  StartLeagueBattle();
  // The creator falls first, and would lose if the enemy fell a tick later.
  Say(NServiceCommand::HEALTH_SET_PLAYER, ServiceHealthSetData{0});
  Say(NServiceCommand::HEALTH_SET_ENEMY, ServiceHealthSetData{0});
  const auto result =
      AskResult<endpoint::LeaguesBattleResult>(me->player, Await<BattleEndData>().battleId);
  ASSERT_EQ(result.userStatistics[0]->damage, result.userStatistics[1]->damage);
  EXPECT_EQ(result.winner->userId, me->player.userId);
}

TEST_F(ResultBattles, ASurrenderedLeagueBattleIsLost) {
  StartLeagueBattle();
  Say(NServiceCommand::LOOSE, ServiceLooseData{});
  const auto result =
      AskResult<endpoint::LeaguesBattleResult>(me->player, Await<BattleEndData>().battleId);
  EXPECT_EQ(result.looser->userId, me->player.userId);
  EXPECT_EQ(Load(me->player).pvp->defeats, 1);
}

// Without the cheats: a surrender is the one service command that every room takes.
TEST_F(BattleServer, ThreeRewardedDefeatsEarnOneFreeSupportChest) {
  const Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
  const int support = library->globals->supportChest;
  const auto openFree = [&](int chest) {
    return Send<endpoint::ChestOpen>(me->player, {.chestId = chest, .count = 5});
  };
  // One not earned yet, or opened already, opens nothing: the client asks again for one whose
  // answer it never saw.
  const auto opensNothing = [&] {
    const HttpTransfer answer = openFree(support);
    return answer.result == HttpResult::Success && !Json::Read<ChestOpenRes>(answer.body)->result;
  };
  Graduate();
  for (int defeat = 0; defeat < 3; ++defeat) {
    EXPECT_TRUE(opensNothing()) << defeat;
    StartAgainstBot(kPvpBattle);
    Say(NServiceCommand::LOOSE, ServiceLooseData{});
    EXPECT_EQ(PvpResult().looser->userId, me->player.userId);
    me->link->Send(RoomsProtocol::Leave{});
  }
  EXPECT_EQ(openFree(support + 1).status, 400);
  const HttpTransfer earned = openFree(support);
  ASSERT_EQ(earned.result, HttpResult::Success);
  EXPECT_EQ(Json::Read<ChestOpenRes>(earned.body)->result->count, 1);
  EXPECT_TRUE(opensNothing());
  // Each result is kept as the player's, of whom only the newest go on being kept.
  Database store(dataFolder.path() + "/" + LocalServer::kDataFile);
  EXPECT_EQ(store.Value("SELECT COUNT(*) FROM battle_result_players WHERE user_id = ?",
                        {std::string_view(me->player.userId)}),
            "3");
}

// The support chests come as often as the player loses, so the day's ads chests count the videos
// of those that the server has opened: with the packed data the day's other 25 videos and what a
// day before left give 5 chests, and one support chest's video a sixth.
TEST_F(BattleServer, ASupportChestsVideoCountsTowardsTheDaysAdsChests) {
  const Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
  const Ref<LibQuest> adsChest = library->quests->GetQuestWithId(library->quests->adsChestId);
  const auto takeAdsChest = [&] {
    const HttpTransfer taken = Send<endpoint::CurrencyAdd>(
        me->player,
        {.currency = adsChest->rewards[0], .source = fmt::format("Quest {}", adsChest->id)});
    return taken.result == HttpResult::Success && Json::Read<CurrencyRes>(taken.body)->change;
  };
  constexpr int kAdsChestsWithoutSupport = 5;
  Graduate();
  for (int chest = 0; chest < kAdsChestsWithoutSupport; ++chest) {
    EXPECT_TRUE(takeAdsChest()) << chest;
  }
  EXPECT_FALSE(takeAdsChest());
  for (int defeat = 0; defeat < 3; ++defeat) {
    StartAgainstBot(kPvpBattle);
    Say(NServiceCommand::LOOSE, ServiceLooseData{});
    EXPECT_EQ(PvpResult().looser->userId, me->player.userId);
    me->link->Send(RoomsProtocol::Leave{});
  }
  ASSERT_EQ(
      Send<endpoint::ChestOpen>(me->player, {.chestId = library->globals->supportChest}).result,
      HttpResult::Success);
  EXPECT_TRUE(takeAdsChest());
  EXPECT_FALSE(takeAdsChest());
}

TEST_F(ClanWarBattles, ADuelScoresForTheWinnersClanOnce) {
  StartAlone(kDuelBattle);
  Say(NServiceCommand::HEALTH_SET_ENEMY, ServiceHealthSetData{0});
  const String battleId = Await<BattleEndData>().battleId;

  const auto result = AskTwice<endpoint::ClanWarDuelBattleResult>(battleId);
  EXPECT_EQ(result.winner->userId, me->player.userId);
  EXPECT_GT(result.winnerPoints, 0);
  EXPECT_EQ(result.looserPoints, 0);  // the bot's
  ASSERT_EQ(result.userBuffs.count(), 2);
  EXPECT_TRUE(result.userBuffs[0]->buffs.empty());  // a buff that the account does not hold
  const ClanWarInfo war = ClanWarState();
  EXPECT_EQ(war.clans[0]->points, result.winnerPoints);
  EXPECT_EQ(war.clans[0]->users[0]->fuel, 1);
}

// Without an attack that the server accepted, the besieged player and the defenders are the
// attacker's word, so such a siege scores nothing.
TEST_F(ClanWarBattles, ASiegeEndsWhenEitherSideFallsAndTellsTheBeatenDefendersButScoresNothing) {
  const List<Ref<DefenderProfileData>> defenders = {Share(DefenderProfileData{1, 2}),
                                                    Share(DefenderProfileData{2, 1})};
  for (const NServiceCommand fall :
       {NServiceCommand::HEALTH_SET_PLAYER, NServiceCommand::HEALTH_SET_ENEMY}) {
    SCOPED_TRACE(static_cast<int>(fall));
    StartAlone(kSiegeBattle, defenders);
    Say(fall, ServiceHealthSetData{0});
    const String battleId = Await<BattleEndData>().battleId;
    me->link->Send(RoomsProtocol::Leave{});

    const auto result = AskTwice<endpoint::ClanWarSiegeBattleResult>(battleId);
    const bool won = fall == NServiceCommand::HEALTH_SET_ENEMY;
    EXPECT_EQ(result.user->userId, me->player.userId);
    ASSERT_EQ(result.defenders.count(), 2);
    EXPECT_EQ(result.defenders[1]->id, 2);
    EXPECT_EQ(result.defenders[0]->death, won);
    EXPECT_EQ(result.defenders[1]->death, won);
    EXPECT_EQ(result.points, 0);
    EXPECT_EQ(result.userStatistics.count(), 1);
    EXPECT_EQ(ClanWarState().clans[0]->points, 0);
    EXPECT_EQ(ClanWarState().clans[0]->users[0]->fuel, 0);
  }
}

// The server names the besieged member and the defenders that the member placed; beating them
// all scores each and the bonus once, uses a fuel, and the same siege again scores nothing.
TEST_F(ClanWarBattles, ASiegeOfAnAcceptedAttackScoresThePlacedDefendersOnce) {
  const auto attack = Ask<endpoint::ClanWarSiegeTryAttack>(
      me->player, {.clanId = clanId, .attackedClanId = "seed-ember"});
  ASSERT_TRUE(attack.result);
  ASSERT_TRUE(attack.defence);
  List<Ref<DefenderProfileData>> placed = List<Ref<DefenderProfileData>>::Empty();
  for (const auto& defender : attack.defence->defenders) {
    if (defender->id != 0) {
      placed.push_back(Share(DefenderProfileData{static_cast<std::uint16_t>(defender->id),
                                                 static_cast<std::uint16_t>(defender->level)}));
    }
  }
  ASSERT_EQ(placed.count(), 2);
  const auto besiege = [&] {
    StartAlone(kSiegeBattle, placed, attack.defence->userId);
    Say(NServiceCommand::HEALTH_SET_ENEMY, ServiceHealthSetData{0});
    const String battleId = Await<BattleEndData>().battleId;
    me->link->Send(RoomsProtocol::Leave{});
    return AskResult<endpoint::ClanWarSiegeBattleResult>(me->player, battleId);
  };
  const auto first = besiege();
  EXPECT_EQ(first.points, 2 * 40 + 30);  // siegePoints each, siegeBossPoints for all, on day 0
  ClanWarInfo war = ClanWarState();
  EXPECT_EQ(war.clans[0]->points, first.points);
  EXPECT_EQ(war.clans[0]->users[0]->fuel, 1);
  const auto ember = war.clans.Find([](const auto& clan) { return clan->clanId == "seed-ember"; });
  const auto set = ember->defenders.Find(
      [&](const auto& each) { return each->userId == attack.defence->userId; });
  for (const auto& defender : set->defenders) {
    EXPECT_EQ(defender->death, defender->id != 0);
  }
  EXPECT_EQ(ember->attackedEndDate, 0);
  EXPECT_EQ(war.clans[0]->destroyedEndDate, 0);  // a won siege draws no strike back

  EXPECT_EQ(besiege().points, 0);
  EXPECT_EQ(ClanWarState().clans[0]->points, first.points);
}

// A duel scores for a fuel, and only in the duel hours (00:00 to 23:00 here): without fuel left or
// outside them it scores nothing and uses none.
TEST_F(ClanWarBattles, ADuelScoresNothingOutsideTheDuelHoursOrWithoutFuel) {
  const auto duel = [&] {
    StartAlone(kDuelBattle);
    Say(NServiceCommand::HEALTH_SET_ENEMY, ServiceHealthSetData{0});
    const String battleId = Await<BattleEndData>().battleId;
    me->link->Send(RoomsProtocol::Leave{});
    return AskResult<endpoint::ClanWarDuelBattleResult>(me->player, battleId).winnerPoints;
  };
  clock.Advance(TimeSpan::FromHours(11.5));  // 23:30
  EXPECT_EQ(duel(), 0);
  EXPECT_EQ(ClanWarState().clans[0]->users[0]->fuel, 0);

  clock.Advance(TimeSpan::FromHours(1));  // 00:30, still the war's first day
  for (int fuel = 0; fuel < 4; ++fuel) {  // maxFuel
    ASSERT_TRUE(Ask<endpoint::ClanWarDestroyDefenders>(me->player, {.clanId = clanId}).result);
    ASSERT_TRUE(Ask<endpoint::ClanWarRepairByFuel>(me->player, {.clanId = clanId}).result);
  }
  EXPECT_EQ(duel(), 0);
  const ClanWarInfo war = ClanWarState();
  EXPECT_EQ(war.clans[0]->points, 0);
  EXPECT_EQ(war.clans[0]->users[0]->fuel, 4);
}

// What counts is when the duel began: one begun before 23:00 scores though it ends after.
TEST_F(ClanWarBattles, ADuelBegunInTheDuelHoursScoresThoughItEndsAfterThem) {
  clock.Advance(TimeSpan::FromHours(10) + TimeSpan::FromMinutes(50));  // 22:50
  StartAlone(kDuelBattle);
  clock.Advance(TimeSpan::FromMinutes(20));  // 23:10
  Say(NServiceCommand::HEALTH_SET_ENEMY, ServiceHealthSetData{0});
  const String battleId = Await<BattleEndData>().battleId;
  me->link->Send(RoomsProtocol::Leave{});
  EXPECT_GT(AskResult<endpoint::ClanWarDuelBattleResult>(me->player, battleId).winnerPoints, 0);
  EXPECT_EQ(ClanWarState().clans[0]->users[0]->fuel, 1);
}

// Whatever the attacker's client says of the besieged member and the defence, the battle meets the
// member that the accepted attack named, with the live defenders and levels that the war stores.
TEST_F(ClanWarBattles, ASiegeMeetsTheStoredDefenceNotTheAttackersWord) {
  const auto attack = Ask<endpoint::ClanWarSiegeTryAttack>(
      me->player, {.clanId = clanId, .attackedClanId = "seed-ember"});
  ASSERT_TRUE(attack.result);
  StartAlone(kSiegeBattle, {Share(DefenderProfileData{1, 9})}, "somebody-else");
  Say(NServiceCommand::HEALTH_SET_ENEMY, ServiceHealthSetData{0});
  const String battleId = Await<BattleEndData>().battleId;
  me->link->Send(RoomsProtocol::Leave{});

  const auto result = AskResult<endpoint::ClanWarSiegeBattleResult>(me->player, battleId);
  EXPECT_EQ(result.attackedUser->userId, attack.defence->userId);
  List<std::pair<int, int>> stored = List<std::pair<int, int>>::Empty();
  for (const auto& defender : attack.defence->defenders) {
    if (defender->id != 0) {
      stored.push_back({defender->id, defender->level});
    }
  }
  ASSERT_EQ(result.defenders.count(), stored.count());
  for (int i = 0; i < stored.count(); ++i) {
    EXPECT_EQ(result.defenders[i]->id, stored[i].first);
    EXPECT_EQ(result.defenders[i]->level, stored[i].second);
    EXPECT_TRUE(result.defenders[i]->death);
  }
  EXPECT_EQ(result.points, 2 * 40 + 30);
}

// A seeded clan, which has no players to besiege back, strikes back at a lost siege: the own
// airship falls, shielded for the repair's time and the shield's.
TEST_F(ClanWarBattles, ASiegeLostToASeededClanDestroysTheOwnAirship) {
  const auto attack = Ask<endpoint::ClanWarSiegeTryAttack>(
      me->player, {.clanId = clanId, .attackedClanId = "seed-ember"});
  ASSERT_TRUE(attack.result);
  const std::int64_t start = ClanWarState().clans[0]->destroyedEndDate;
  EXPECT_EQ(start, 0);
  StartAlone(kSiegeBattle, {Share(DefenderProfileData{1, 1})}, attack.defence->userId);
  Say(NServiceCommand::HEALTH_SET_PLAYER, ServiceHealthSetData{0});
  const String battleId = Await<BattleEndData>().battleId;
  me->link->Send(RoomsProtocol::Leave{});
  const auto result = AskResult<endpoint::ClanWarSiegeBattleResult>(me->player, battleId);
  EXPECT_EQ(result.points, 0);
  const ClanWarInfo war = ClanWarState();
  const auto& own = *war.clans[0];
  EXPECT_GT(own.destroyedEndDate, 0);
  EXPECT_EQ(own.shieldEndDate - own.destroyedEndDate, 60 * 60'000LL);  // shieldRepairMinutes
  for (const auto& set : own.defenders) {
    for (const auto& defender : set->defenders) {
      EXPECT_EQ(defender->death, defender->id != 0);
    }
  }
}

TEST_F(ClanWarBattles, NobodyTellsOfAnotherClansWarAndTheCheatNeedsTheCheats) {
  Player stranger = SignIn("second");
  EXPECT_EQ(Ask<endpoint::ClanWarGetInfo>(stranger, {.clanId = clanId}).info, nullptr);
  config.cheats = false;
  Restart();
  EXPECT_EQ(Send<endpoint::ClanWarGenDataCheat>(stranger).status, 403);
}

// A player's newest results stay, and an older one goes once none of those who fought in it has it
// among its newest, so that a flooder takes no opponent's result away; another player's own stay,
// and so do those stored before their players were noted.
TEST(BattleResultsKept, EachPlayerKeepsItsNewestResults) {
  TemporaryFolder folder;
  Database database(folder.path() + "/server.sqlite");
  UpdateSchema(database);
  database.Run("INSERT INTO battle_results (battle_id, type, body) VALUES ('before', 0, '{}')");
  const auto store = [&](const std::string& battleId, const std::vector<std::string>& players) {
    database.Run("INSERT INTO battle_results (battle_id, type, body) VALUES (?, 0, '{}')",
                 {battleId});
    BattleResults::KeepForPlayers(database, battleId, players);
  };
  const auto stored = [&](const std::string& battleId) {
    return database.Value("SELECT 1 FROM battle_results WHERE battle_id = ?", {battleId})
        .has_value();
  };
  const auto kept = [&](const std::string& userId) {
    return database.Value("SELECT COUNT(*) FROM battle_result_players WHERE user_id = ?", {userId});
  };
  store("shared", {"flooder", "player"});
  store("own", {"player"});
  for (int battle = 0; battle < BattleResults::kKeptResults; ++battle) {
    store(fmt::format("flood{}", battle), {"flooder"});
  }
  EXPECT_TRUE(stored("shared"));
  EXPECT_TRUE(stored("own"));
  EXPECT_TRUE(stored("before"));
  EXPECT_TRUE(stored("flood0"));
  EXPECT_EQ(kept("flooder"), std::to_string(BattleResults::kKeptResults));
  store("flood-last", {"flooder"});
  EXPECT_FALSE(stored("flood0"));
  EXPECT_TRUE(stored("flood1"));
  EXPECT_EQ(kept("flooder"), std::to_string(BattleResults::kKeptResults));
  EXPECT_EQ(database.Value("SELECT COUNT(*) FROM battle_results"),
            std::to_string(BattleResults::kKeptResults + 3));
  // The shared result goes once the player has a thousand newer ones too.
  for (int battle = 2; battle < BattleResults::kKeptResults; ++battle) {
    store(fmt::format("played{}", battle), {"player"});
  }
  EXPECT_TRUE(stored("shared"));
  store("played-last", {"player"});
  EXPECT_FALSE(stored("shared"));
  EXPECT_TRUE(stored("own"));
  EXPECT_EQ(kept("player"), std::to_string(BattleResults::kKeptResults));
  EXPECT_EQ(database.Value("SELECT COUNT(*) FROM battle_result_players WHERE battle_id = 'shared'"),
            "0");
  // An account that goes takes its own results with it, and leaves those that another keeps.
  store("duel", {"flooder", "player"});
  BattleResults::ForgetPlayer(database, "flooder");
  EXPECT_EQ(kept("flooder"), "0");
  EXPECT_TRUE(stored("duel"));
  EXPECT_FALSE(stored("flood1"));
  // The player's newest, and the one stored before.
  EXPECT_EQ(database.Value("SELECT COUNT(*) FROM battle_results"),
            std::to_string(BattleResults::kKeptResults + 1));
}

}  // namespace
}  // namespace qx::local
