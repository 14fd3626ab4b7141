/*
 * Turns a command from a client into calls on the battle's rules. ApplyInput sends tower inputs
 * and emojis through Apply to their rule, and unpacks a service packet into a second command for
 * ApplyService, which passes those that change the board on to ChangeBoard while the battle runs.
 * In the service commands PLAYER means the sender's side and ENEMY the other one, whichever side
 * the sender has in the battle. Records are decoded before anything is changed, so malformed bytes
 * throw and leave the battle as it was.
 */
#include "local_server/battle/battle_inputs.h"

#include "battle/combat/monster_extension.h"
#include "battle/core/battle_progress.h"
#include "battle/core/master_battle.h"
#include "battle/core/network_extension.h"
#include "battle/core/side.h"
#include "battle/core/tower_inputs.h"
#include "battle/core/tower_operations.h"
#include "battle/core/towers.h"
#include "data/battle/lib_battle.h"
#include "data/battle/library_data.h"
#include "data/wire/battle_events.h"
#include "data/wire/service_commands.h"

namespace qx::local {
namespace {

using NetworkExtension::SendCommand;

constexpr float kHighestTimeScale = 25;

// A copy, since changing a tower refills the shared list.
std::vector<GameEntity*> TowersOf(const Contexts& contexts, bool player) {
  return TowerExtension::GetTowers(contexts, player).items();
}

void SetGod(Contexts& contexts, bool player, bool god) {
  if (player) {
    contexts.progress.SetGodPlayer(god);
  } else {
    contexts.progress.SetGodEnemy(god);
  }
}

void SetVitalPower(Contexts& contexts, bool player, int value) {
  // ChangeVp takes a difference: to get from 300 to 100 it is given -200. A negative target counts
  // as 0.
  ProgressExtension::ChangeVp(contexts, std::max(value, 0) - Side::VitalPower(contexts, player),
                              player);
}

void SetHealth(Contexts& contexts, bool player, int value) {
  const int health = std::clamp(value, 0, Side::MaxHealth(contexts, player));
  Side::SetHealth(contexts, player, health);
  // The event carries the clamped health, not the asked one: asking for 5 where the maximum is 3
  // stores and sends 3.
  SendCommand(contexts, PlayerHealthData{static_cast<std::uint16_t>(health), player});
}

void RaiseTiers(Contexts& contexts, bool player) {
  // Walking the copy raises each tower that stood at the start by one tier at most, and skips
  // those that cannot rise.
  for (GameEntity* tower : TowersOf(contexts, player)) {
    if (TowerExtension::CanRise(contexts, *tower)) {
      ProgressExtension::TowerChangeTier(contexts, *tower, tower->tier().value + 1, player);
    }
  }
}

void BuildForFree(Contexts& contexts, bool player, int deckSlot) {
  // A slot outside the deck builds nothing.
  if (const auto& deck = Side::Deck(contexts, player); deck.hasIndex(deckSlot)) {
    ProgressExtension::BuildCustomTower(contexts, deck[deckSlot], 0, player, true);
  }
}

void ClearFields(Contexts& contexts) {
  for (const bool player : kSides) {
    for (GameEntity* tower : TowersOf(contexts, player)) {
      ProgressExtension::TowerDestroy(contexts, *tower, player);
    }
  }
}

void ResetWaves(Contexts& contexts) {
  for (const bool player : kSides) {
    for (GameEntity& monster : Side::Monsters(contexts, player)) {
      MonsterExtension::MonsterDeath(contexts, monster);
    }
  }
  const LibBattle& battle = Rules::Battle(contexts);
  // The waves are set up again before the events go out, since the first event is made from the
  // new wave.
  ProgressExtension::InitWaves(contexts.progress, battle);
  SendCommand(contexts, ProgressExtension::ToWaveData(contexts.progress.battleWave()));
  SendCommand(contexts, BattleWaveMulData{battle.coopBossMul, battle.coopMiniBossMul});
  SendCommand(contexts, BattleWaitMonstersData{false});
}

// The commands that send events, which a client that is not ready would drop.
void ChangeBoard(Contexts& contexts, bool own, NServiceCommand command, ByteView data) {
  using enum NServiceCommand;
  switch (command) {
    case VP_PLAYER_ADD:
      return ProgressExtension::ChangeVp(contexts, ReadInput<ServiceVpData>(data).vp, own);
    // With 500 on the sender's side, an added 50 sets the other side to 550, whatever it had
    // before.
    case VP_ENEMY_ADD:
      // The sender shows the other side its own vital power and more, and so does the battle.
      return SetVitalPower(contexts, !own,
                           Side::VitalPower(contexts, own) + ReadInput<ServiceVpData>(data).vp);
    case VP_PLAYER_SET:
    case VP_ENEMY_SET:
      // The comparison turns the sender's view into a side of the battle. For a sender with `own`
      // false, VP_PLAYER_SET gives false, the sender's side, and VP_ENEMY_SET gives true. The
      // cases below choose their side in the same way.
      return SetVitalPower(contexts, own == (command == VP_PLAYER_SET),
                           ReadInput<ServiceVpData>(data).vp);
    case HEALTH_SET_PLAYER:
    case HEALTH_SET_ENEMY:
      return SetHealth(contexts, own == (command == HEALTH_SET_PLAYER),
                       ReadInput<ServiceHealthSetData>(data).health);
    case TIER_UP_PLAYER:
    case TIER_UP_ENEMY:
      return RaiseTiers(contexts, own == (command == TIER_UP_PLAYER));
    case BUILD_TOWER: {
      const auto build = ReadInput<ServiceBuildTowerData>(data);
      return BuildForFree(contexts, own == build.player, build.index);
    }
    case CLEAR_FIELDS:
      return ClearFields(contexts);
    case RESET_WAVES:
      return ResetWaves(contexts);
    default:
      return;
  }
}

void ApplyService(const InputTarget& target, NServiceCommand command, ByteView data) {
  using enum NServiceCommand;
  Contexts& contexts = target.battle.contexts();
  const bool own = target.player;
  switch (command) {
    case WIN:
      // Forfeit takes the side that gives up, so a win for the sender is a forfeit of the other
      // side.
      return target.battle.Forfeit(!own);
    case LOOSE:
      return target.battle.Forfeit(own);
    case TIME_PAUSE:
      target.speed.isPaused = ReadInput<ServiceTimePauseData>(data).pause;
      return;
    case TIME_SCALE:
      // Zero, negative and NaN scales fail this test and leave the old speed; a scale of 100
      // becomes 25.
      if (const float scale = ReadInput<ServiceTimeScaleData>(data).scale; scale > 0) {
        target.speed.scale = std::min(scale, kHighestTimeScale);
      }
      return;
    case GOD_PLAYER:
      return SetGod(contexts, own, ReadInput<ServiceGodPlayerData>(data).god);
    case GOD_ENEMY:
      return SetGod(contexts, !own, ReadInput<ServiceGodEnemyData>(data).god);
    case LOCK_ENEMY:
      contexts.progress.SetLockEnemy(ReadInput<ServiceLockEnemyData>(data).le);
      return;
    case BUILD_COST_PLAYER_SET:
    case BUILD_COST_ENEMY_SET:
      return Side::SetBuildCost(contexts, own == (command == BUILD_COST_PLAYER_SET),
                                std::max(ReadInput<ServiceBuildCostData>(data).buildCost, 0));
    default:
      // The cases above act whatever state the battle is in; the rest are dropped silently unless
      // it is running.
      if (Rules::IsRunning(contexts)) {
        ChangeBoard(contexts, own, command, data);
      }
  }
}

bool PassOnEmoji(Contexts& contexts, const InputEmojiData& input, bool player) {
  // An unknown id is not sent on, yet Apply ignores this answer and counts the emoji as an input.
  const bool exists = Rules::Library(contexts).GetEmoji(input.eid) != nullptr;
  if (exists) {
    SendCommand(contexts, EmojiData{input.eid, player});
  }
  return exists;
}

// Whatever the rule says: one that it refuses is an input all the same.
template <class Record>
bool Apply(bool (*rule)(Contexts&, const Record&, bool), const InputTarget& target,
           ByteView payload) {
  rule(target.battle.contexts(), ReadInput<Record>(payload), target.player);
  return true;
}

}  // namespace

bool ApplyInput(const InputTarget& target, NCommand command, ByteView payload, bool mayCheat) {
  switch (command) {
    case NCommand::INPUT_TOWER_BUILD:
      // The record is read only for its check: Build needs nothing from it, but malformed bytes
      // still have to throw before a tower is built.
      ReadInput<InputTowerBuildData>(payload);
      target.battle.Build(target.player);
      return true;
    case NCommand::INPUT_TOWER_GRADE_UP:
      return Apply(TowerInputs::GradeUp, target, payload);
    case NCommand::INPUT_TOWER_MERGE:
      return Apply(TowerInputs::Merge, target, payload);
    case NCommand::INPUT_TOWER_CASTLING:
      return Apply(TowerInputs::Castling, target, payload);
    case NCommand::INPUT_TOWER_JOKER:
      return Apply(TowerInputs::Joker, target, payload);
    case NCommand::INPUT_TOWER_ASSASIN:
      return Apply(TowerInputs::Assasin, target, payload);
    case NCommand::INPUT_TOWER_SUPPLEMENT:
      return Apply(TowerInputs::Supplement, target, payload);
    case NCommand::INPUT_EMOJI:
      return Apply(PassOnEmoji, target, payload);
    case NCommand::INPUT_SERVICE:
      // The packet is decoded before the permission is tested, so damaged bytes throw for a sender
      // without `mayCheat` too.
      if (const auto service = ReadInput<ServicePacketData>(payload);
          mayCheat || service.cmd == NServiceCommand::LOOSE) {
        ApplyService(target, service.cmd, service.data.items());
        // True tells only that the sender may give the command, even where ApplyService then
        // ignored it.
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace qx::local
