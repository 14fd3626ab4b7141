/*
 * Records what is done to the master battle as a list of acts, from which Replay brings a newly
 * set up battle to the same point. Most calls go through Do, which keeps the act and then carries
 * it out; Input applies first and keeps only what was taken. The order of the acts is the order in
 * which the battle changed, and a replay depends on it.
 */
#include "local_server/battle/battle_journal.h"

#include <cmath>

#include "battle/core/master_battle.h"
#include "engine/base/error.h"
#include "local_server/battle/battle_rejoin.h"

namespace qx::local {

void BattleJournal::Tick(float delta) {
  // Equal steps in a row share one act: 300 ticks of one delta become a single act with 300 steps.
  // The deltas must match exactly, since a replay plays each step with the stored one.
  if (!_acts.empty() && _acts.back()->kind == BattleActKind::STEPS &&
      _acts.back()->delta == delta) {
    ++_acts.back()->steps;
    _battle.Tick(delta);
  } else {
    Do({.kind = BattleActKind::STEPS, .steps = 1, .delta = delta});
  }
}

void BattleJournal::Input(bool player, NCommand command, ByteView payload, bool mayCheat) {
  if (ApplyInput({_battle, _speed, player}, command, payload, mayCheat)) {
    _acts.push_back(Share(BattleAct{.kind = BattleActKind::INPUT,
                                    .player = player,
                                    .mayCheat = mayCheat,
                                    .command = command,
                                    .payload = payload.ToBytes()}));
  }
}

void BattleJournal::Hold() {
  Do({.kind = BattleActKind::HOLD});
}

void BattleJournal::Resume() {
  Do({.kind = BattleActKind::RESUME});
}

void BattleJournal::SendCronosCharges() {
  Do({.kind = BattleActKind::CRONOS_CHARGES});
}

void BattleJournal::Forfeit(bool player) {
  Do({.kind = BattleActKind::FORFEIT, .player = player});
}

void BattleJournal::Rejoin(BattleStartData start, PacketsData& batch) {
  Do({.kind = BattleActKind::REJOIN}, std::move(start), &batch);
}

void BattleJournal::Replay(const List<Ref<BattleAct>>& acts) {
  // Checked before anything is played, so that a damaged journal costs no time at all.
  std::int64_t steps = 0;
  for (const Ref<BattleAct>& act : acts) {
    Check(act != nullptr, "a kept battle has an empty act");
    Check(act->steps >= 0 && std::isfinite(act->delta) && act->delta >= 0 &&
              act->delta <= kMostStepSeconds,
          "a kept battle has steps of {} s", act->delta);
    // The 64-bit sum is checked after each act, so 32-bit counts cannot overflow it before the
    // limit stops them.
    steps += act->steps;
    Check(steps <= kMostSteps, "a kept battle has more than {} steps", kMostSteps);
  }
  for (const Ref<BattleAct>& act : acts) {
    PacketsData unsent;
    try {
      // Do keeps each act again, so this journal ends up with the whole history and can go on from
      // there. A rejoin's packets land in `unsent` and are dropped.
      Do(*act, {}, &unsent);
    } catch (const Error&) {  // logged when it was done
    }
  }
}

void BattleJournal::Do(BattleAct act, BattleStartData start, PacketsData* batch) {
  // Kept before it is done, so that an act which throws halfway is played again too.
  _acts.push_back(Share(std::move(act)));
  const BattleAct& done = *_acts.back();
  switch (done.kind) {
    case BattleActKind::STEPS:
      for (int step = 0; step < done.steps; ++step) {
        _battle.Tick(done.delta);
      }
      return;
    case BattleActKind::INPUT:
      ApplyInput({_battle, _speed, done.player}, done.command, done.payload.items(), done.mayCheat);
      return;
    case BattleActKind::HOLD:
      return _battle.Hold();
    case BattleActKind::RESUME:
      return _battle.Resume();
    case BattleActKind::CRONOS_CHARGES:
      return _battle.SendCronosCharges();
    case BattleActKind::FORFEIT:
      return _battle.Forfeit(done.player);
    case BattleActKind::REJOIN: {
      PacketsData unsent;
      return AddRejoin(_battle, std::move(start), batch ? *batch : unsent);
    }
  }
  Fail("a kept battle has an act of kind {}", static_cast<int>(done.kind));
}

}  // namespace qx::local
