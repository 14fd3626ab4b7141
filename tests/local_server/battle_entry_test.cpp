/*
 * Checks the two ways BattleEntry rewrites a PlayerInfoData in place before a battle. The bot
 * tests draw a bot from the library's own tables, send it through FitBot, and expect the same
 * bytes back if the tables could have made it, or values inside the tables' ranges if not. The
 * ShowAccount test starts from a card full of false values and expects the account's own, with the
 * clan settled by the account and the stored clan. The bot tests share the library, the creator
 * and a random source through their fixture, while the card test builds its own account and clan.
 */
#include "local_server/battle/battle_entry.h"

#include <gtest/gtest.h>

#include "data/battle/battle_type.h"
#include "data/battle/lib_bot.h"
#include "data/battle/lib_modes.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/wire/mp_serializer.h"
#include "engine/math/random.h"
#include "local_server/store/account.h"
#include "local_server/store/clan.h"
#include "support/packed_content.h"

namespace qx::local {
namespace {

// Ranks count from 1 and tables from 0, and a rank beyond either end takes the nearest entry: with
// three entries, rank -4 gives the first and rank 900 the third. The table must not be empty,
// since std::clamp needs a low bound no higher than its high one.
template <class T>
const T& AtRank(const List<T>& table, int rank) {
  return table[std::clamp(rank - 1, 0, table.count() - 1)];
}

class BotFitTest : public testing::Test {
 protected:
  // The whole battle count goes in as wins, and the rest of SavePvp keeps its defaults.
  Account Creator(int rank, int pvpBattles) {
    Account account;
    account.info = Share(SaveUserInfo{.userId = "creator"});
    account.pvp = Share(SavePvp{.rank = rank, .wins = pvpBattles});
    return account;
  }

  // As the client makes one, for a creator of `rank` who has played `pvpBattles`.
  PlayerInfoData HonestBot(BattleType type, int rank, int pvpBattles, Random& random) const {
    const bool coop = type == BattleType::COOP;
    const LibBot& lib = *library->bot;
    // Only COOP has tables of its own here, so LEAGUES draws from the PVP ones.
    const LibBotRankGen& ranks = *AtRank(coop ? lib.coopRankGens : lib.pvpRankGens, rank);
    PlayerInfoData bot{.boardId = 1, .level = 1, .league = 1};
    bot.rank = random.Range(ranks.min, ranks.max + 1);
    // Points run from the bot's own rating up to just below the next rank's. At the last rating
    // both ends clamp to the same entry.
    bot.rankPoints = random.Range(AtRank(library->pvp->rankRatings, bot.rank),
                                  AtRank(library->pvp->rankRatings, bot.rank + 1));
    bot.winRate = random.Range(0.5f, 0.58f);
    // Looked up by the rank just drawn for the bot, not by the creator's, so crit damage and
    // towers agree with the rank the bot shows.
    const LibBotGen& gen = *AtRank(coop ? lib.coopGens : lib.pvpGens, bot.rank);
    bot.critDamage = random.Range(gen.critDamageMin, gen.critDamageMax);
    // Below two battles the bot mirrors the creator's deck, and no setup is drawn.
    if (pvpBattles < 2) {
      bot.towers = creator.towers;
      return bot;
    }
    bot.towers = List<Ref<TowerProfileData>>::Empty();
    for (const std::uint16_t id : random.Pick(gen.setups)) {
      const Ref<LibTower> tower = library->GetTower(id);
      const int rarity = static_cast<int>(tower->rarity);
      // The start level is a floor under the drawn one: a tower that starts at 7 stays at 7 when
      // its rarity's range yields 3.
      const int level = std::max(
          tower->startLevel,
          random.Range(gen.towerRarityLevelMin[rarity], gen.towerRarityLevelMax[rarity] + 1));
      bot.towers.push_back(Share(TowerProfileData{id, static_cast<std::uint16_t>(level)}));
    }
    // The deck's order carries no meaning, so a fitted bot has to be compared with a setup
    // regardless of order.
    random.Shuffle(bot.towers);
    return bot;
  }

  // FitBot changes its argument, so the bot comes in by value and the caller can hold the result
  // against what it sent.
  PlayerInfoData Fitted(PlayerInfoData bot, BattleType type, const Account& account) {
    BattleEntry::FitBot(bot, creator, account, type, *library, serverRandom);
    return bot;
  }

  // Comparing bytes covers all that is serialized at once, and towers by content instead of by
  // reference.
  static Bytes Wire(const PlayerInfoData& info) { return MPSerializer::Serialize(info); }

  Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
  // Serves both as the deck that HonestBot mirrors and as the creator given to FitBot. Its rank
  // stays 1; the tests vary the rank through the account.
  PlayerInfoData creator = [] {
    PlayerInfoData info{.rank = 1};
    for (std::uint16_t id = 1; id <= 5; ++id) {
      info.towers.push_back(Share(TowerProfileData{id, 1}));
    }
    return info;
  }();
  // Kept apart from the tests' own source, so that draws made while fitting do not shift which
  // bots a test generates.
  Random serverRandom{7};
};

TEST_F(BotFitTest, TheClientsOwnBotsPassUnchanged) {
  Random random(11);
  for (const BattleType type : {BattleType::PVP, BattleType::COOP, BattleType::LEAGUES}) {
    // Goes one rank past the table, where the lookup clamps to the last entry.
    for (int rank = 1; rank <= library->bot->pvpRankGens.count() + 1; ++rank) {
      // One count on each side of the two-battle limit: 0 gives the mirrored deck, 5 a generated
      // one.
      for (const int played : {0, 5}) {
        for (int draw = 0; draw < 20; ++draw) {
          SCOPED_TRACE(testing::Message() << EnumName(type) << " rank " << rank << " played "
                                          << played << " draw " << draw);
          const PlayerInfoData bot = HonestBot(type, rank, played, random);
          EXPECT_EQ(Wire(Fitted(bot, type, Creator(rank, played))), Wire(bot));
        }
      }
    }
  }
}

TEST_F(BotFitTest, WhatTheGameDataCannotMakeIsFittedToIt) {
  const Account account = Creator(1, 5);
  const LibBot& lib = *library->bot;
  const LibBotRankGen& ranks = *lib.pvpRankGens[0];
  Random random(3);
  const PlayerInfoData honest = HonestBot(BattleType::PVP, 1, 5, random);
  // True if no tower exceeds the higher of its start level and its rarity's maximum, and the ids
  // are exactly those of one setup. Both id lists are sorted first, so a deck 9, 2, 5 matches a
  // setup 2, 5, 9.
  const auto isGenDeck = [&](const PlayerInfoData& bot, const LibBotGen& gen) {
    std::vector<int> ids;
    for (const auto& tower : bot.towers) {
      ids.push_back(tower->libId);
      const Ref<LibTower> lib = library->GetTower(tower->libId);
      const int rarity = static_cast<int>(lib->rarity);
      if (tower->level > std::max(lib->startLevel, gen.towerRarityLevelMax[rarity])) {
        return false;
      }
    }
    std::ranges::sort(ids);
    return std::ranges::any_of(gen.setups, [&](const auto& setup) {
      std::vector<int> setupIds(setup.begin(), setup.end());
      std::ranges::sort(setupIds);
      return setupIds == ids;
    });
  };
  // Each cheat spoils one field of an otherwise honest bot, so a failure points at that field. A
  // plain function pointer means the lambdas can capture nothing.
  struct Case {
    const char* what;
    void (*cheat)(PlayerInfoData&);
  };
  const Case cases[] = {
      {"a huge rank", [](PlayerInfoData& bot) { bot.rank = 900; }},
      {"a negative rank", [](PlayerInfoData& bot) { bot.rank = -4; }},
      {"huge rank points", [](PlayerInfoData& bot) { bot.rankPoints = 1'000'000; }},
      {"negative rank points", [](PlayerInfoData& bot) { bot.rankPoints = -50; }},
      {"a streak", [](PlayerInfoData& bot) { bot.streak = 40; }},
      {"no crit damage", [](PlayerInfoData& bot) { bot.critDamage = 0; }},
      {"huge crit damage", [](PlayerInfoData& bot) { bot.critDamage = 1e9f; }},
      {"no towers", [](PlayerInfoData& bot) { bot.towers = nullptr; }},
      {"an empty deck",
       [](PlayerInfoData& bot) { bot.towers = List<Ref<TowerProfileData>>::Empty(); }},
      {"one tower", [](PlayerInfoData& bot) { bot.towers.resize(1); }},
      {"huge levels",
       [](PlayerInfoData& bot) {
         for (auto& tower : bot.towers) {
           // Puts a new tower in the list instead of editing through the reference, which would
           // also alter the tower that the honest bot refers to.
           tower = Share(TowerProfileData{tower->libId, 60000});
         }
       }},
      {"level 0",
       [](PlayerInfoData& bot) {
         for (auto& tower : bot.towers) {
           tower = Share(TowerProfileData{tower->libId, 0});
         }
       }},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    PlayerInfoData bot = honest;
    each.cheat(bot);
    const PlayerInfoData fitted = Fitted(bot, BattleType::PVP, account);
    EXPECT_GE(fitted.rank, ranks.min);
    EXPECT_LE(fitted.rank, ranks.max);
    EXPECT_GE(fitted.rankPoints, AtRank(library->pvp->rankRatings, fitted.rank));
    // At the last rating the next rank's entry is the same one, so with 500 there the plain bound
    // would be 499, below the floor; the max keeps it at 500.
    EXPECT_LE(fitted.rankPoints, std::max(AtRank(library->pvp->rankRatings, fitted.rank),
                                          AtRank(library->pvp->rankRatings, fitted.rank + 1) - 1));
    EXPECT_EQ(fitted.streak, 0);
    // The bounds follow the rank that came out of the fitting, not the one sent.
    const LibBotGen& fittedGen = *AtRank(lib.pvpGens, fitted.rank);
    EXPECT_GE(fitted.critDamage, fittedGen.critDamageMin);
    EXPECT_LE(fitted.critDamage, fittedGen.critDamageMax);
    EXPECT_TRUE(isGenDeck(fitted, fittedGen));
  }

  // In the first battles a deck that is not the creator's becomes the creator's.
  PlayerInfoData mirrored = HonestBot(BattleType::PVP, 1, 0, random);
  mirrored.towers.resize(1);
  // Copied after the cut, so everything serialized except the towers must come through as sent.
  PlayerInfoData expected = mirrored;
  expected.towers = creator.towers;
  EXPECT_EQ(Wire(Fitted(mirrored, BattleType::PVP, Creator(1, 0))), Wire(expected));
}

// The opponent sees the clan that holds the player's seat, whatever the card names; a clan of the
// account that the clan store lacks, as the clan-war cheat gives, stays as sent under its own id.
TEST(ShowAccountTest, TheCardShowsTheAccountsClan) {
  constexpr std::int64_t kNow = 1'000'000;
  Account account;
  account.info = Share(SaveUserInfo{.userId = "player", .avatar = 3, .avatarFrame = 4, .flag = 5});
  account.name = "Kept";
  account.pvp = Share(SavePvp{.rank = 7, .points = 210});
  account.leagues = Share(SaveLeagues{.league = 2, .points = 40});
  // Ends one past kNow, so premium holds at kNow and is over at kNow + 1, which the last call
  // checks.
  account.clanPremium = Share(SaveClanPremium{.endDate = kNow + 1});
  const Clan clan{
      .info = Share(
          ClanInfo{.clanId = "held", .name = "Holders", .emblem = Share(ClanEmblem{.back = 2})})};
  // Built anew on each call, because the loop writes the clan id through the card's reference.
  const auto forged = [] {
    return PlayerInfoData{.rank = 40,
                          .rankPoints = 9999,
                          .name = "Champion",
                          .avatar = 99,
                          .clan = Share(ClanShortInfo{.clanId = "kings", .name = "Kings"}),
                          .league = 9,
                          .leaguePoints = 999};
  };
  struct Case {
    const char* what;
    std::string accountClan;
    const Clan* stored;
    String cardClan;
    String shownClan;  // null for none
  };
  // With no stored clan, the card's clan survives only if its id equals the account's: warClan
  // against warClan stays, kings against warClan is removed.
  for (const Case& each :
       {Case{"a member", "held", &clan, "kings", "held"},
        Case{"clanless", "", nullptr, "kings", String()},
        Case{"an unstored clan", "warClan", nullptr, "warClan", "warClan"},
        Case{"another than the unstored", "warClan", nullptr, "kings", String()}}) {
    account.clanId = each.accountClan;
    PlayerInfoData info = forged();
    info.clan->clanId = each.cardClan;
    BattleEntry::ShowAccount(info, account, each.stored, kNow);
    EXPECT_EQ(info.name, "Kept") << each.what;
    EXPECT_EQ(std::tuple(info.avatar, info.avatarFrame, info.flag), std::tuple(3, 4, 5))
        << each.what;
    EXPECT_EQ(std::tuple(info.rank, info.rankPoints, info.league, info.leaguePoints),
              std::tuple(7, 210, 2, 40))
        << each.what;
    ASSERT_EQ(info.clan == nullptr, each.shownClan.isNull()) << each.what;
    if (info.clan) {
      EXPECT_EQ(info.clan->clanId, each.shownClan) << each.what;
      // Holds for the unstored clan too, as premium comes from the account's end date and not from
      // the clan.
      EXPECT_TRUE(info.clan->premium) << each.what;
    }
  }
  PlayerInfoData member = forged();
  account.clanId = "held";
  BattleEntry::ShowAccount(member, account, &clan, kNow + 1);
  EXPECT_EQ(member.clan->name, "Holders");
  EXPECT_EQ(member.clan->emblem->back, 2);
  EXPECT_FALSE(member.clan->premium);
}

}  // namespace
}  // namespace qx::local
