/*
 * Fills the progress context at the start of a battle, moves it on from wave to wave, and reads
 * from it what a battle reports. Each tower of a deck gets a progress entity of its own, and the
 * deck's component keeps that entity's id, through which the figures' functions find the grades.
 * `NextWave` and `ChangeVp` change the local state first and send a command after that.
 * `RestorePlayerFigures` has to follow both `InitPlayer` and `InitProgress`, since these set the
 * statistic, the boss kills and the highest tier back to their start values.
 */
#include "battle/core/battle_progress.h"

#include "battle/combat/status_effects.h"
#include "battle/core/battle_flow.h"
#include "battle/core/network_extension.h"
#include "battle/core/side.h"
#include "battle/core/tower_operations.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_buff.h"
#include "data/battle/lib_globals.h"
#include "data/battle/library_data.h"
#include "data/player/player_info.h"
#include "data/player/user_statistic.h"
#include "data/rest/clan_war_info.h"
#include "data/restore/statistic_data.h"
#include "data/wire/battle_events.h"
#include "engine/math/scalar.h"
#include "engine/text/text.h"

namespace qx {
namespace {

// Marks the absence of a boss, an emoji or a highest tier. `PlayerFigures` writes the same number
// when the tier's component is missing.
constexpr int kNone = -1;

void InitTowerSkills(ProgressContext& progress, const LibGlobals& globals) {
  // One zero for each tier. A vector takes an unsigned size, so a negative `maxTier` would become
  // a huge one without the lower bound of 0.
  const List<float> zeroByTier(std::vector<float>(std::max(globals.maxTier, 0)));
  progress.ReplacePlayerCronosCharges(0);
  progress.ReplaceEnemyCronosCharges(0);
  progress.ReplaceSnowstormPercentPlayer(0);
  progress.ReplaceSnowstormPercentEnemy(0);
  progress.ReplaceAttackSpeedDownPlayer(zeroByTier);
  progress.ReplaceAttackSpeedDownEnemy(zeroByTier);
  progress.ReplaceFlowPercentPlayer(0);
  progress.ReplaceFlowPercentEnemy(0);
}

// One record for each side that has a player, made by `entryOf` and marked with the user's id.
template <class Record, class EntryOf>
List<Ref<Record>> ByUser(const Contexts& contexts, bool isSinglePlayer, EntryOf entryOf) {
  List<Ref<Record>> entries;
  for (const bool player : kSides) {
    // The enemy is skipped before `entryOf` runs, so a battle with a single player reads nothing
    // of the other side.
    if (player || !isSinglePlayer) {
      // The entry is dereferenced at once, so `entryOf` must not return null.
      entries.emplace_back(entryOf(player))->userId = Side::Info(contexts, player).userId;
    }
  }
  return entries;
}

// Gives a pointer to member, so that a single addition in `ApplyBuff` serves all these fields on
// either side. A type without a field gives null, which the caller has to test before use.
float PlayerBuffsInfo::* BuffField(BuffType type) {
  switch (type) {
    case BuffType::TOWERDAMAGE:
      return &PlayerBuffsInfo::TowerDamageBuff;
    case BuffType::CRITCHANCE:
      return &PlayerBuffsInfo::CritChanceBuff;
    case BuffType::BOSSDAMAGE:
      return &PlayerBuffsInfo::BossDamageBuff;
    case BuffType::RAITINGBONUS:
      return &PlayerBuffsInfo::RatingBonusBuff;
    case BuffType::TOTALCRIT:
      return &PlayerBuffsInfo::CritDamageBuff;
    default:
      return nullptr;
  }
}

// Null stands for a missing war, one in state `NONE`, an unknown clan and an unknown user alike.
// `GetActiveBuffs` turns each of them into an empty list.
Ref<ClanWarUserInfo> FindWarMember(const Ref<ClanWarInfo>& war, std::string_view clanId,
                                   std::string_view userId) {
  if (!war || war->state == ClanWarState::NONE) {
    return nullptr;
  }
  const auto clan = war->clans.Find([&](const auto& entry) { return entry->clanId == clanId; });
  if (!clan) {
    return nullptr;
  }
  return clan->users.Find([&](const auto& user) { return user->userId == userId; });
}

}  // namespace

namespace ProgressExtension {

// This also destroys the towers' progress entities, so ids kept from an earlier
// `CreateDecProgress` must not be used afterwards.
void ClearProgress(Contexts& contexts) {
  contexts.progress.DestroyAllEntities();
}

// The player must come with a deck, whose towers are read here without a test for null.
void InitPlayer(Contexts& contexts, const Ref<PlayerInfo>& playerInfo) {
  contexts.progress.ReplacePlayerInfo(playerInfo);
  contexts.progress.ReplacePlayerCritDamage(playerInfo->critDamage);
  CreateDecProgress(contexts, playerInfo->deckProfile, true);
  contexts.progress.ReplacePlayerStatistic(MakeRef<StatisticData>());
}

void InitEnemy(Contexts& contexts, const Ref<PlayerInfo>& enemyInfo) {
  contexts.progress.ReplaceEnemyInfo(enemyInfo);
  contexts.progress.ReplaceEnemyCritDamage(enemyInfo->critDamage);
  if (enemyInfo->deckProfile) {
    CreateDecProgress(contexts, enemyInfo->deckProfile, false);
  }
  contexts.progress.ReplaceEnemyStatistic(MakeRef<StatisticData>());
}

void InitWaves(ProgressContext& progress, const LibBattle& battle) {
  // This figure belongs to the wave component. The sides' own vital power is separate and comes
  // from the globals in `InitProgress`.
  const int vp = IsPvpLike(battle.type) ? 0 : battle.coopVpStart;
  progress.ReplaceNextBoss(kNone, false);
  // The clocks and indices start at 0 but the wave's number at 1, so the first `NextWave` makes it
  // 2. The values go by position, in the order that `ToWaveData` lists by name.
  progress.ReplaceBattleWave(0, 0, 0, 0, 1, vp, battle.startIncHpStep, battle.startHp, kNone,
                             false);
  progress.ReplaceBattleWaveMul(battle.coopBossMul, battle.coopMiniBossMul);
  progress.ReplaceBattleWaitMonsters(false);
}

void InitProgress(Contexts& contexts, const LibBattle& battle) {
  ProgressContext& progress = contexts.progress;
  const LibGlobals& globals = Rules::Globals(contexts);
  progress.ReplaceMonsterLogicRandomResults({});
  // The battle's health is given twice, as the current value and as the maximum.
  progress.ReplacePlayerHealth(battle.health, battle.health);
  progress.ReplaceEnemyHealth(battle.health, battle.health);
  InitTowerSkills(progress, globals);
  InitWaves(progress, battle);
  progress.ReplacePlayerEmojiShow(kNone);
  progress.ReplaceEnemyEmojiShow(kNone);
  progress.ReplacePlayerMaxTier(kNone);
  progress.ReplaceEnemyMaxTier(kNone);
  BattleClock::SetTo(contexts, 0);
  for (const bool player : kSides) {
    Side::SetBossKill(contexts, player, 0);
    Side::SetBuildCost(contexts, player, globals.buildCost);
    Side::SetVitalPower(contexts, player, globals.startVitalPower);
  }
  progress.ReplaceBattleUiEffects(PlayerUiEffectTrigger::NONE);
}

void InitAi(Contexts& contexts) {
  contexts.progress.ReplaceBattleAiUpgrade(MakeRef<AiBotData>(), MakeRef<AiBotData>());
}

// The entries keep the order of the deck's towers. `PlayerFigures` writes the grades in this order
// and `RestorePlayerFigures` matches them by slot, so another order would hand grades to the wrong
// towers.
void CreateDecProgress(Contexts& contexts, const Ref<DeckProfile>& deck, bool player) {
  const LibraryData& library = Rules::Library(contexts);
  auto kinds = List<Ref<TowerProgress>>::Empty();
  for (const Ref<TowerProfile>& tower : deck->towers) {
    const Ref<LibTower>& lib = tower->lib;
    kinds.push_back(Share(TowerProgress{lib, library.GetBullet(lib->bulletId),
                                        library.GetBullet(lib->specialBulletId),
                                        CreateTowerProgress(contexts, tower, player).id().value}));
  }
  player ? contexts.progress.ReplaceDeckProgressPlayer(deck, kinds)
         : contexts.progress.ReplaceDeckProgressEnemy(deck, kinds);
}

ProgressEntity& CreateTowerProgress(Contexts& contexts, const Ref<TowerProfile>& tower,
                                    bool player) {
  std::map<TowerEffectType, Ref<LibTowerEffect>> effects;
  for (const Ref<LibTowerEffect>& effect : tower->lib->effects) {
    // `emplace` leaves an existing key alone: of two effects with the same type, the first one
    // listed counts.
    effects.emplace(effect->type, effect);
  }
  ProgressEntity& entity = contexts.progress.CreateEntity();
  entity.AddTowerProgress(tower);
  entity.AddTowerEffects(std::move(effects));
  entity.AddGrade(0);
  Side::Assign(entity, player);
  return entity;
}

// Braces forbid an implicit narrowing, so the counters that travel in 16 bits are cast. They wrap
// at 65536: a wave of 65537 would travel as 1.
BattleWaveData ToWaveData(const BattleWaveComponent& wave) {
  return {.totalTime = wave.totalTime,
          .waveIndex = static_cast<std::uint16_t>(wave.waveIndex),
          .spawnIndex = static_cast<std::uint16_t>(wave.spawnIndex),
          .waveTime = wave.waveTime,
          .wave = static_cast<std::uint16_t>(wave.wave),
          .vp = wave.vp,
          .incHpStep = wave.incHpStep,
          .startHp = wave.startHp,
          .bossIndex = static_cast<std::uint16_t>(wave.bossIndex),
          .boss = wave.boss};
}

void ApplyWaveData(Contexts& contexts, const BattleWaveData& data) {
  contexts.progress.ReplaceBattleWave(data.totalTime, data.waveIndex, data.spawnIndex,
                                      data.waveTime, data.wave, data.vp, data.incHpStep,
                                      data.startHp, data.bossIndex, data.boss);
}

// The master runs the same applier that takes the command's data, so the rules of the step stand
// in one place.
void NextWave(Contexts& contexts) {
  NextWave(contexts, NextWaveData{});
  NetworkExtension::SendCommand(contexts, NextWaveData{});
}

// The data carries no wave number and each call adds one, so applying the same step twice would
// skip a wave.
void NextWave(Contexts& contexts, const NextWaveData&) {
  ProgressContext& progress = contexts.progress;
  for (GameEntity& tower :
       contexts.game.GetGroup(GameMatcher::AllOf(GameMatcher::Tower, GameMatcher::Silence))) {
    SilenceExtension::RemoveSilence(tower);
  }
  progress.ReplaceBattleWaitMonsters(false);
  // The refresh follows the removal of the silences, so that it works on towers that no longer
  // carry them.
  for (const bool player : kSides) {
    RefreshTowerEffects(contexts, player);
  }
  const BattleWaveComponent& now = progress.battleWave();
  // Only the wave's number moves: 3 becomes 4 while the schedule's indices and both clocks are
  // carried over.
  progress.ReplaceBattleWave(now.totalTime, now.waveIndex, now.spawnIndex, now.waveTime,
                             now.wave + 1, now.vp, now.incHpStep, now.startHp, now.bossIndex,
                             now.boss);
}

void ChangeVp(Contexts& contexts, int vpDelta, bool player) {
  if (!NetworkExtension::IsMaster(contexts)) {
    return;
  }
  // The sum is taken in `double`, which holds the sum of two 32-bit integers exactly, where `int`
  // could overflow. With 30 in hand, a charge of 50 gives -20, which the next line raises to 0.
  const double sum = static_cast<double>(Side::VitalPower(contexts, player)) + vpDelta;
  const int total = std::max(TruncToInt(sum), 0);
  Side::SetVitalPower(contexts, player, total);
  // The new total travels instead of the change, so a receiver needs no earlier figure to add to.
  NetworkExtension::SendCommand(contexts, ChangeVpData{total, player});
}

List<Ref<BossKills>> GetBossKills(const Contexts& contexts, bool isSinglePlayer) {
  return ByUser<BossKills>(contexts, isSinglePlayer, [&](bool player) {
    return Share(BossKills{.value = Side::BossKill(contexts, player)});
  });
}

namespace {

// Boss kills, highest tier and three kill counts. The writer and the reader below both depend on
// this number and order; a figure added to one alone would shift the grades.
constexpr std::size_t kSideFigures = 5;  // before the towers' grades

}  // namespace

// The line "2 5 40 3 1 0 2" means 2 boss kills, highest tier 5, 40 normal, 3 special and 1
// mini-boss kill, then grades 0 and 2 for the first two towers. A missing component writes a
// substitute value, so the later numbers keep their places.
std::string PlayerFigures(const ProgressContext& progress) {
  std::vector<std::string> figures;
  const auto add = [&](int value) { figures.push_back(std::to_string(value)); };
  add(progress.hasPlayerBossKill() ? progress.playerBossKill().value : 0);
  add(progress.hasPlayerMaxTier() ? progress.playerMaxTier().value : kNone);
  // A named object, because the reference below needs something that lives on when there is no
  // statistic.
  const StatisticData none;
  const StatisticData& statistic = progress.hasPlayerStatistic() && progress.playerStatistic().value
                                       ? *progress.playerStatistic().value
                                       : none;
  add(statistic.normalKill);
  add(statistic.specialKill);
  add(statistic.miniBossKill);
  if (progress.hasDeckProgressPlayer()) {
    for (const auto& tower : progress.deckProgressPlayer().towers) {
      const ProgressEntity* entity = ContextsExtensions::GetEntityWithId(progress, tower->entityID);
      // A tower whose entity is gone still writes a 0; leaving it out would move the following
      // grades up by a slot.
      add(entity && entity->hasGrade() ? entity->grade().value : 0);
    }
  }
  return Text::Join(figures, " ");
}

void RestorePlayerFigures(ProgressContext& progress, std::string_view figures) {
  // The whole line is parsed before the first write, so a word that is no number leaves the
  // progress as it was.
  std::vector<int> values;
  for (const std::string_view word : Text::WordViews(figures)) {
    const std::optional<int> value = Text::ParseInt(word);
    if (!value) {
      return;
    }
    values.push_back(*value);
  }
  // Only the side's figures are required. The grades may be fewer or more than the towers.
  if (values.size() < kSideFigures) {
    return;
  }
  progress.ReplacePlayerBossKill(values[0]);
  progress.ReplacePlayerMaxTier(static_cast<std::int16_t>(values[1]));
  // A new record replaces the old one, so counts that the line does not carry are not kept from
  // before.
  auto statistic = MakeRef<StatisticData>();
  statistic->normalKill = values[2];
  statistic->specialKill = values[3];
  statistic->miniBossKill = values[4];
  progress.ReplacePlayerStatistic(statistic);
  if (!progress.hasDeckProgressPlayer()) {
    return;
  }
  const auto& towers = progress.deckProgressPlayer().towers;
  // Stops at the shorter of the two. With seven numbers and four towers, slots 0 and 1 take the
  // last two numbers, and slots 2 and 3 keep their grades.
  for (std::size_t slot = 0; slot < towers.size() && kSideFigures + slot < values.size(); ++slot) {
    if (ProgressEntity* entity =
            ContextsExtensions::GetEntityWithId(progress, towers[slot]->entityID)) {
      entity->ReplaceGrade(values[kSideFigures + slot]);
    }
  }
}

List<Ref<UserStatistic>> GetUserStatistics(const Contexts& contexts, bool isSinglePlayer) {
  return ByUser<UserStatistic>(contexts, isSinglePlayer, [&](bool player) {
    return Side::Statistic(contexts, player).ToUserStatistic();
  });
}

}  // namespace ProgressExtension

namespace PlayerBuffsExtension {

// Has to run before the first `ApplyBuff`. Running it again drops what has been added up so far,
// since both sides get new records.
void InitBuffs(Contexts& contexts) {
  contexts.progress.ReplacePlayerBuffs(MakeRef<PlayerBuffsInfo>());
  contexts.progress.ReplaceEnemyBuffs(MakeRef<PlayerBuffsInfo>());
}

void ApplyBuff(Contexts& contexts, const LibBuff& buff, bool player) {
  // A type that `BuffField` does not map changes nothing. For the others, 10 and then 5 add 15 to
  // the field.
  if (const auto field = BuffField(buff.type)) {
    Side::Buffs(contexts, player).*field += buff.value;
  }
}

void ApplyBuff(Contexts& contexts, int buffId, bool player) {
  if (const Ref<LibBuff> buff = Rules::Library(contexts).GetBuff(buffId)) {
    ApplyBuff(contexts, *buff, player);
  }
}

// An id that is listed twice is applied twice.
void ApplyBuffs(Contexts& contexts, const List<int>& buffIds, bool player) {
  for (const int buffId : buffIds) {
    ApplyBuff(contexts, buffId, player);
  }
}

List<int> GetActiveBuffs(const Ref<ClanWarInfo>& war, std::string_view clanId,
                         std::string_view userId, std::int64_t now) {
  auto ids = List<int>::Empty();
  if (const Ref<ClanWarUserInfo> member = FindWarMember(war, clanId, userId)) {
    for (const Ref<ClanWarBuff>& buff : member->buffs) {
      // The comparison is strict: a buff that ends exactly at `now` no longer counts.
      if (buff->endDate > now) {
        ids.push_back(buff->id);
      }
    }
  }
  return ids;
}

}  // namespace PlayerBuffsExtension
}  // namespace qx
