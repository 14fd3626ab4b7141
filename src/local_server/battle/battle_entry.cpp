/*
 * Holds the player cards that clients send for a battle to what the account and the game data
 * allow. The Fit, Show and Cut functions change a card in place, while the counting functions and
 * HeldBuffs only read the account; nothing is shared between calls. FitBot may copy the creator's
 * towers into the bot just as they stand, so FitDeck has to run on the creator's card first if the
 * bot is to keep the same limits. The tutorial counts decide both who is a beginner and how long
 * the bot may mirror the creator.
 */
#include "local_server/battle/battle_entry.h"

#include "data/battle/lib_bot.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_modes.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/player/deck_profile.h"
#include "data/save/save_data.h"
#include "engine/base/log.h"
#include "engine/math/random.h"
#include "engine/serial/msgpack.h"
#include "local_server/rules/collection.h"
#include "local_server/store/account.h"
#include "local_server/store/clan.h"

namespace qx::local::BattleEntry {
namespace {

constexpr int kTutorialPvpBattles = 2;
constexpr int kTutorialCoopBattles = 1;
constexpr float kCritTolerance = 1.0001f;
// In the creator's first PvP battles the client's bot plays the creator's own deck.
constexpr int kMirroredBattles = 2;
// The league that the client gives every bot.
constexpr int kBotLeague = 1;

// The counts that the client keeps in its save, which the server stores but does not write.
TutorialSaveData SavedTutorial(const Account& account) {
  TutorialSaveData tutorial;
  if (account.data.empty()) {
    return tutorial;
  }
  try {
    if (const Ref<SaveData> save = MsgPack::Read<SaveData>(account.data.items());
        save && save->tutorial) {
      tutorial = *save->tutorial;
    }
  } catch (const Error& error) {
    // A save that cannot be read makes nobody a beginner again.
    Log::Warning("The save of {} cannot be read: {}", account.userId().c_str(), error.what());
    // Setting both counts to their thresholds makes the strict comparisons in IsBeginner false, 2
    // < 2 for PvP and 1 < 1 for co-op.
    tutorial.pvpBattleNum = kTutorialPvpBattles;
    tutorial.coopBattleNum = kTutorialCoopBattles;
  }
  return tutorial;
}

}  // namespace

int BattlesPlayed(const Account& account, BattleType type) {
  const TutorialSaveData saved = SavedTutorial(account);
  switch (type) {
    case BattleType::PVP:
      // A save that lags behind cannot lower the count: a saved 0 beside 1 win and 2 defeats gives
      // 3.
      return std::max(saved.pvpBattleNum,
                      account.pvp ? account.pvp->wins + account.pvp->defeats : 0);
    case BattleType::COOP:
      // An account from before the count has at least its best wave to show.
      return std::max({saved.coopBattleNum, account.coopBattles,
                       account.coop && account.coop->bestWave > 0 ? 1 : 0});
    default:
      return 0;
  }
}

bool IsBeginner(const Account& account, BattleType type) {
  switch (type) {
    case BattleType::PVP:
      return BattlesPlayed(account, type) < kTutorialPvpBattles;
    case BattleType::COOP:
      return BattlesPlayed(account, type) < kTutorialCoopBattles;
    default:
      return false;
  }
}

void FitDeck(PlayerInfoData& info, const Account& account, const LibraryData& library) {
  if (info.towers.isNull()) {
    return;
  }
  auto fitted = List<Ref<TowerProfileData>>::Empty();
  for (const Ref<TowerProfileData>& tower : info.towers) {
    // A null entry gets the id -1. The dereferences below happen only after HighestLevel has given
    // a level, so it must have none for this id.
    const int id = tower ? tower->libId : -1;
    const std::optional<int> highest = Collection::HighestLevel(account, library, id);
    const bool isNew = !fitted.Find([&](const auto& it) { return it->libId == id; });
    // Of two entries with one id the first is kept with its level. A refused tower uses up no
    // slot, so a good one behind it still gets in.
    if (highest && isNew && fitted.count() < kDeckSize) {
      // For a tower that starts at level 3 and is owned at 7, a sent 9 becomes 7 and a sent 1
      // becomes 3.
      const int level = std::clamp<int>(tower->level, library.GetTower(id)->startLevel, *highest);
      fitted.push_back(Share(TowerProfileData{tower->libId, static_cast<std::uint16_t>(level)}));
    }
  }
  // Only dropped entries change the count, so a level that was merely lowered is not logged.
  if (fitted.count() != info.towers.count()) {
    Log::Info("The deck of {} loses {} towers that its collection lacks", account.userId().c_str(),
              info.towers.count() - fitted.count());
  }
  info.towers = std::move(fitted);
}

void ShowAccount(PlayerInfoData& info, const Account& account, const Clan* clan, std::int64_t now) {
  info.name = account.name;
  info.avatar = static_cast<std::uint16_t>(account.info->avatar);
  info.avatarFrame = static_cast<std::uint16_t>(account.info->avatarFrame);
  info.flag = static_cast<std::uint16_t>(account.info->flag);
  info.rank = account.pvp ? account.pvp->rank : 0;
  info.rankPoints = account.pvp ? account.pvp->points : 0;
  info.league = account.leagues ? account.leagues->league : 0;
  info.leaguePoints = account.leagues ? account.leagues->points : 0;
  const bool premium = account.clanPremium && account.clanPremium->endDate > now;
  // A known clan gives a new card from the server's data. Without one, the sent card survives only
  // if it names the account's own clan, and then only its premium flag is replaced; in the other
  // cases it is cleared.
  if (clan) {
    info.clan = Share(ClanShortInfo{.clanId = clan->clanId(),
                                    .name = clan->info->name,
                                    .emblem = clan->info->emblem,
                                    .premium = premium});
  } else if (account.clanId.empty() || !info.clan || info.clan->clanId != account.clanId) {
    info.clan = nullptr;
  } else {
    info.clan->premium = premium;
  }
}

// Summed through the client's own sum, so that an honest value is met exactly.
float CollectionCritDamage(const Account& account, const LibraryData& library) {
  float crit = library.globals->startCritDamage;
  for (const Ref<SaveTower>& owned : account.towers) {
    const Ref<LibTower> lib = library.GetTower(owned->id);
    if (!lib) {
      continue;
    }
    crit = library.globals->AddUpgradeCritDamage(crit, *lib, owned->level);
  }
  return crit;
}

void FitCritDamage(PlayerInfoData& info, const Account& account, const LibraryData& library) {
  const float most = CollectionCritDamage(account, library);
  // Another order of the same sum may differ in its last bits.
  if (!(info.critDamage <= most * kCritTolerance)) {
    Log::Info("The crit damage of {} is cut from {} to {}", account.userId().c_str(),
              info.critDamage, most);
    info.critDamage = most;
  }
}

namespace {

// The nearest entry stands in for a rank beyond the table, as on the client.
template <class T>
const T& AtRank(const List<T>& table, int rank) {
  // An empty table would give the clamp below an upper bound of -1, under its lower one.
  Check(!table.empty(), "the bot's table for rank {} is empty", rank);
  // Ranks count from 1: in a table of 10, rank 1 reads index 0, and rank 15 reads index 9 like
  // rank 10.
  return table[std::clamp(rank - 1, 0, table.count() - 1)];
}

// Within [min, max]; NaN reads as `min`.
float ClampFloat(float value, float min, float max) {
  // NaN fails the first comparison, where std::clamp would hand it back.
  return value >= min ? std::min(value, max) : min;
}

// The levels that the gen gives a tower of the rarity, both inclusive.
std::pair<int, int> BotLevels(const LibBotGen& gen, const LibTower& tower) {
  const int rarity = static_cast<int>(tower.rarity);
  if (!gen.towerRarityLevelMin.hasIndex(rarity) || !gen.towerRarityLevelMax.hasIndex(rarity)) {
    return {tower.startLevel, tower.startLevel};
  }
  // A gen range of 3 to 8 becomes 5 to 8 for a tower that starts at level 5, and a range of 3 to 4
  // becomes 5 to 5.
  return {std::max(tower.startLevel, gen.towerRarityLevelMin[rarity]),
          std::max(tower.startLevel, gen.towerRarityLevelMax[rarity])};
}

// Reduces a deck to its ids in ascending order, so that decks compare equal whatever their order
// and levels. A null entry stays in as -1, which no setup can contain, its ids being unsigned.
std::vector<int> SortedIds(const List<Ref<TowerProfileData>>& towers) {
  std::vector<int> ids;
  for (const Ref<TowerProfileData>& tower : towers) {
    ids.push_back(tower ? tower->libId : -1);
  }
  std::ranges::sort(ids);
  return ids;
}

// One of the gen's setups in any order, with its levels clamped; false for another deck.
bool FitSetupDeck(List<Ref<TowerProfileData>>& towers, const LibBotGen& gen,
                  const LibraryData& library) {
  const std::vector<int> ids = SortedIds(towers);
  const bool isSetup = std::ranges::any_of(gen.setups, [&](const List<std::uint16_t>& setup) {
    std::vector<int> setupIds(setup.begin(), setup.end());
    std::ranges::sort(setupIds);
    return setupIds == ids;
  });
  // A null deck has no ids and would otherwise match an empty setup.
  if (!isSetup || towers.isNull()) {
    return false;
  }
  for (Ref<TowerProfileData>& tower : towers) {
    const Ref<LibTower> lib = library.GetTower(tower->libId);
    if (!lib) {
      // Towers before this one may already be clamped, which does no harm, as the caller replaces
      // the whole deck on false.
      return false;
    }
    const auto [low, high] = BotLevels(gen, *lib);
    tower = Share(TowerProfileData{
        tower->libId, static_cast<std::uint16_t>(std::clamp<int>(tower->level, low, high))});
  }
  return true;
}

// As the client makes a bot's deck: a setup, each tower at a level of its rarity's range, shuffled.
List<Ref<TowerProfileData>> MakeBotDeck(const LibBotGen& gen, const LibraryData& library,
                                        Random& random) {
  auto towers = List<Ref<TowerProfileData>>::Empty();
  if (gen.setups.empty()) {
    return towers;
  }
  for (const std::uint16_t id : random.Pick(gen.setups)) {
    const Ref<LibTower> lib = library.GetTower(id);
    Check(lib != nullptr, "the bot's setup names the unknown tower {}", id);
    const auto [low, high] = BotLevels(gen, *lib);
    // The upper bound is one past `high`, so that the highest level can be drawn too.
    towers.push_back(
        Share(TowerProfileData{id, static_cast<std::uint16_t>(random.Range(low, high + 1))}));
  }
  random.Shuffle(towers);
  return towers;
}

}  // namespace

void FitBot(PlayerInfoData& bot, const PlayerInfoData& creator, const Account& account,
            BattleType type, const LibraryData& library, Random& random) {
  const bool coop = type == BattleType::COOP;
  const LibBot& lib = *library.bot;
  const int creatorRank = account.pvp ? account.pvp->rank : 1;
  const LibBotRankGen& ranks = *AtRank(coop ? lib.coopRankGens : lib.pvpRankGens, creatorRank);
  // The inner max keeps the bounds in order for a row whose max lies below its min.
  bot.rank = std::clamp(bot.rank, ranks.min, std::max(ranks.min, ranks.max));
  const List<std::int32_t>& ratings = library.pvp->rankRatings;
  const int lowest = AtRank(ratings, bot.rank);
  // With ratings 0, 100 and 250, rank 2 allows 100 to 249 points. For the top rank the next entry
  // is the same one again, so the bound of 249 is raised to 250 and the points are exactly 250.
  bot.rankPoints =
      std::clamp(bot.rankPoints, lowest, std::max(lowest, AtRank(ratings, bot.rank + 1) - 1));
  bot.streak = 0;
  bot.fire = false;
  bot.league = kBotLeague;
  bot.leaguePoints = 0;

  // The gen follows the bot's own rank, while the limits on that rank came from the creator's, so
  // the rank must be settled by now.
  const LibBotGen& gen = *AtRank(coop ? lib.coopGens : lib.pvpGens, bot.rank);
  bot.critDamage = ClampFloat(bot.critDamage, gen.critDamageMin, gen.critDamageMax);
  // PvP battles are counted here even when the bot is for a co-op battle.
  const bool mayMirror = BattlesPlayed(account, BattleType::PVP) < kMirroredBattles;
  // Equal ids are enough to mirror; the creator's levels then replace those sent for the bot.
  if (mayMirror && SortedIds(bot.towers) == SortedIds(creator.towers)) {
    bot.towers = creator.towers;
  } else if (!FitSetupDeck(bot.towers, gen, library)) {
    Log::Info("The bot of {} gets a deck of the game data's", account.userId().c_str());
    // Only a newly made deck draws from `random`; a deck that passes leaves the generator where it
    // was.
    bot.towers = mayMirror ? creator.towers : MakeBotDeck(gen, library, random);
  }
}

namespace {

void CutText(String& text) {
  if (text.size() <= kMostCardTextBytes) {
    return;
  }
  std::size_t end = kMostCardTextBytes;
  // Bytes of the form 10xxxxxx continue a UTF-8 character. Stepping back to its first byte drops
  // the character whole: one that fills bytes 255 to 257 is cut at 255.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
    --end;
  }
  text.resize(end);
}

}  // namespace

void CutTexts(PlayerInfoData& info) {
  CutText(info.name);
  CutText(info.version);
  CutText(info.clanId);
  if (info.clan) {
    CutText(info.clan->clanId);
    CutText(info.clan->name);
  }
}

List<int> HeldBuffs(const List<int>& asked, const Account& account, std::int64_t now) {
  List<int> held = List<int>::Empty();
  for (const int id : asked) {
    const bool holds = account.clanWarBuffs.Find([&](const Ref<ClanWarBuff>& buff) {
      return buff && buff->id == id && buff->endDate > now;
    }) != nullptr;
    // Repeats are dropped and the asked order is kept: 7, 3, 7 with both running gives 7, 3.
    if (holds && held.IndexOf(id) < 0) {
      held.push_back(id);
    }
  }
  return held;
}

}  // namespace qx::local::BattleEntry
