/*
 * Assembles the description of each side that a battle starts with. The player's comes from the
 * profile and the REST session; a bot's is rolled from library tables, starting from the player's
 * rank, level and board, so `GenerateBotInfo` needs a filled `PlayerInfo` such as `GetPlayerInfo`
 * returns. Two further lookups serve clan wars: one finds a clan in the current war, the other
 * lists the buffs still running by the server's clock.
 */
#include "battle/core/battle_progress.h"
#include "data/battle/battle_type.h"
#include "data/battle/lib_bot.h"
#include "data/battle/lib_modes.h"
#include "data/battle/lib_tower.h"
#include "data/meta/lib_clan.h"
#include "data/meta/lib_cosmetics.h"
#include "data/meta/lib_localization.h"
#include "data/player/player_info.h"
#include "data/rest/clan_info.h"
#include "data/rest/clan_war_info.h"
#include "engine/base/version.h"
#include "engine/math/scalar.h"
#include "engine/time/clock.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/tcp_controller.h"
#include "ui/framework/time_utils.h"

namespace qx::ProfileExtension {
namespace {

constexpr char kBotClanName[] = "Vantor";
// Win rates are fractions, so a bot's lies between 50% and 58%.
constexpr float kBotWinRateMin = 0.5f;
constexpr float kBotWinRateMax = 0.58f;
// In the player's first PvP battles the bot plays the player's own deck.
constexpr int kMirroredBattles = 2;

// Battle types without a deck of their own, co-op among them, fall back to the current deck.
Ref<DeckProfile> DeckFor(const ProfileContext& profile, BattleType type) {
  switch (type) {
    case BattleType::LEAGUES:
      return profile.currentLeaguesDeck().value;
    case BattleType::CLAN_WAR_DUEL:
      return profile.currentClanWarDeck().value;
    default:
      return profile.currentDeck().value;
  }
}

// Null without a loaded clan. A clan whose `info` is null still yields its id, with an empty name
// and no emblem.
Ref<ClanShortInfo> OwnClan(const ProfileContext& profile) {
  if (!profile.hasClanCurrentInfo() || !profile.clanCurrentInfo().value) {
    return nullptr;
  }
  const auto& info = profile.clanCurrentInfo().value->info;
  return Share(ClanShortInfo{.clanId = profile.clanCurrent().clanId,
                             .name = info ? std::string(info->name) : "",
                             .emblem = info ? info->emblem : nullptr,
                             .premium = IsClanPremium(profile)});
}

// The nearest entry stands in for a rank beyond the table.
template <class T>
const T& AtRank(const List<T>& table, int rank) {
  // Ranks count from 1. In a table of 10, rank 1 reads index 0, rank 0 also reads index 0, and
  // rank 12 reads index 9. The table must hold at least one entry.
  return table[Clamp(rank - 1, 0, table.count() - 1)];
}

// 0 for an empty list.
template <class Record>
int RandomId(const List<Ref<Record>>& records) {
  return records.empty() ? 0 : Service<Random>().Pick(records)->id;
}

// Each emblem layer is drawn independently of the others; a layer with no elements gets 0. No clan
// id is set.
Ref<ClanShortInfo> BotClan(const LibClan& clans) {
  const ClanEmblem emblem{.back = RandomId(clans.emblemBackElements),
                          .middle = RandomId(clans.emblemMiddleElements),
                          .front = RandomId(clans.emblemFrontElements)};
  return Share(ClanShortInfo{.name = kBotClanName, .emblem = Share(emblem)});
}

// Picks one whole setup of tower ids, then rolls a level for each tower by its rarity. Every id in
// a setup must exist in the library, since the tower's record is read at once.
Ref<DeckProfile> BotDeck(const LibBotGen& gen, const LibraryData& library) {
  Random& random = Service<Random>();
  List<Ref<TowerProfile>> towers;
  for (const int id : random.Pick(gen.setups)) {
    const auto tower = MakeRef<TowerProfile>(library.GetTower(id));
    const int rarity = static_cast<int>(tower->lib->rarity);
    if (gen.towerRarityLevelMin.hasIndex(rarity) && gen.towerRarityLevelMax.hasIndex(rarity)) {
      // The roll can only raise a level: with bounds 3 and 5 it gives 3 to 5, and a tower that
      // already starts at 4 stays there on a roll of 3. The + 1 keeps the maximum reachable. A
      // rarity outside either table leaves the level as it was.
      tower->level = std::max(tower->level, random.Range(gen.towerRarityLevelMin[rarity],
                                                         gen.towerRarityLevelMax[rarity] + 1));
    }
    towers.push_back(tower);
  }
  // Without this the towers would stand in the setup's order in every battle.
  Shuffle(towers);
  return MakeRef<DeckProfile>(towers);
}

// A random one of the ids of `records` that are for bots, 0 when none is; `candidates` is the
// scratch list that holds them.
template <class Record>
int RandomBotId(const List<Ref<Record>>& records, List<std::int32_t>& candidates) {
  // The list outlives the call, so ids from the previous draw must go first.
  candidates.clear();
  for (const Ref<Record>& record : records) {
    if (record->forBot) {
      candidates.push_back(record->id);
    }
  }
  return candidates.empty() ? 0 : Service<Random>().Pick(candidates);
}

}  // namespace

Random rng;
// Scratch lists for `RandomBotId`, kept between calls and refilled on each; nothing may rely on
// their contents afterwards.
List<std::int32_t> tmpAvatars = List<std::int32_t>::Empty();
List<std::int32_t> tmpAvatarFrames = List<std::int32_t>::Empty();

void SeedRng(const Clock& clock) {
  rng = Random(static_cast<std::uint64_t>(clock.UtcNow().ticks()));
}

Ref<PlayerInfo> GetPlayerInfo(Contexts& contexts, BattleType battleType) {
  const ProfileContext& profile = contexts.profile;
  const auto info = MakeRef<PlayerInfo>();
  info->name = RestOf(contexts).Name;
  info->userId = RestOf(contexts).UserId;
  info->clan = OwnClan(profile);
  info->version = AppVersion();
  info->deckProfile = DeckFor(profile, battleType);
  info->critDamage = profile.critDamage().value;
  info->boardId = profile.currentBoard().value;
  info->level = 1;
  info->rank = profile.rank().value;
  info->rankPoints = profile.rankPoints().value;
  info->winRate = WinRate(profile);
  info->streak = profile.pvpWinStreak().value;
  info->fire = profile.pvpFireBoost().value;
  info->avatar = profile.currentAvatar().value;
  info->avatarFrame = profile.currentAvatarFrame().value;
  info->flag = profile.currentFlag().value;
  info->league = profile.league().value;
  info->leaguePoints = profile.leaguePoints().value;
  return info;
}

// The order of the steps matters: the bot's rank is rolled from the player's, and its points, crit
// damage and deck then follow from the bot's own rank.
Ref<PlayerInfo> GenerateBotInfo(Contexts& contexts, const PlayerInfo& player,
                                BattleType battleType) {
  const LibraryData& library = LibraryOf(contexts);
  Random& random = Service<Random>();
  const bool coop = battleType == BattleType::COOP;
  const auto bot = MakeRef<PlayerInfo>();
  // A bot has no account, so its user id is empty.
  bot->userId = "";
  bot->version = AppVersion();
  bot->level = player.level;
  bot->boardId = player.boardId;
  bot->clan = battleType == BattleType::CLAN_WAR_DUEL ? BotClan(*library.clan) : nullptr;

  const auto& ranks =
      *AtRank(coop ? library.bot->coopRankGens : library.bot->pvpRankGens, player.rank);
  // Both ends are included: limits of 4 and 6 can give 4, 5 or 6.
  bot->rank = random.Range(ranks.min, ranks.max + 1);
  // Points are drawn between the rating of the bot's rank and that of the next: with ratings 0,
  // 100, 250, rank 2 draws between 100 and 250. At the last rank both bounds are the same entry.
  // Co-op bots use the PvP ratings too.
  bot->rankPoints = random.Range(AtRank(library.pvp->rankRatings, bot->rank),
                                 AtRank(library.pvp->rankRatings, bot->rank + 1));
  bot->league = 1;
  bot->winRate = random.Range(kBotWinRateMin, kBotWinRateMax);

  bot->name = random.Pick(contexts.global.names().value->names);
  bot->avatar = RandomBotId(library.avatars, tmpAvatars);
  bot->avatarFrame = RandomBotId(library.avatarFrames, tmpAvatarFrames);
  bot->flag = RandomId(library.flags);

  const LibBotGen& gen = *AtRank(coop ? library.bot->coopGens : library.bot->pvpGens, bot->rank);
  bot->critDamage = random.Range(gen.critDamageMin, gen.critDamageMax);
  // With a limit of 2, counts 0 and 1 give the player's deck and 2 gives a generated one. The
  // battle type is not looked at, so this holds for co-op as well.
  const bool mirrored = contexts.profile.tutorial().pvpBattleNum < kMirroredBattles;
  bot->deckProfile = mirrored ? player.deckProfile : BotDeck(gen, library);
  return bot;
}

// Null when no clan war is loaded or the clan takes no part in it.
Ref<ClanWarClanInfo> GetClanInfo(const ProfileContext& profile, std::string_view clanId) {
  if (!profile.hasClanWarInfo() || !profile.clanWarInfo().value) {
    return nullptr;
  }
  return profile.clanWarInfo().value->clans.Find(
      [&](const auto& clan) { return clan->clanId == clanId; });
}

List<int> ActiveClanWarBuffs(const Contexts& contexts) {
  const ProfileContext& profile = contexts.profile;
  // Only the push channel knows the server's time, by which a buff has run out.
  const TcpController* channel = TcpController::Connected(contexts.network);
  if (!channel || !profile.hasClanWarInfo() || !profile.hasClanCurrent()) {
    return List<int>::Empty();  // empty, not null: the battle server reads a list
  }
  // The server's time is converted to Unix time here, so a wrong clock on the device does not
  // change which buffs count as active.
  return PlayerBuffsExtension::GetActiveBuffs(profile.clanWarInfo().value,
                                              profile.clanCurrent().clanId, RestOf(contexts).UserId,
                                              TimeUtils::ToUnix(channel->STime()));
}

}  // namespace qx::ProfileExtension
