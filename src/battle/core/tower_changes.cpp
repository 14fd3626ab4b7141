// How towers go or change outside merges, at once or after a delay.
#include "battle/core/battle_progress.h"
#include "battle/core/effects.h"
#include "battle/core/network_extension.h"
#include "battle/core/side.h"
#include "battle/core/tower_operations.h"
#include "battle/core/towers.h"
#include "data/battle/lib_tower.h"
#include "engine/math/scalar.h"

namespace qx::ProgressExtension {
namespace {

using EffectExtension::ShowAt;
using NetworkExtension::SendCommand;
using TowerExtension::FindLiveTower;

// Records hold network ids instead of entities; an absent owner travels as `kNoId`.
int NidOf(const GameEntity* entity) {
  return entity ? entity->networkId().value : kNoId;
}

// A tower that absorbs vital power marks its target. The mark must be lifted when the tower goes,
// or the monster would stay claimed by a tower that no longer stands. The monster may be gone
// already, hence the test.
void TowerCheckDestroy(Contexts& contexts, const GameEntity& tower) {
  if (tower.hasVpAbsorbe()) {
    if (GameEntity* monster = Rules::FindById(contexts, tower.towerLastTarget().tid)) {
      monster->SetVpAbsorbeTarget(false);
    }
  }
}

// The cell is emptied before the refresh, so the towers that remain are refreshed without this one
// on the field. A pending delayed destruction is dropped too, also when the tower goes for another
// reason.
void DestroyBase(Contexts& contexts, GameEntity& tower, bool player) {
  RetireTower(contexts, tower);
  Side::Field(contexts, player)[tower.fieldPosition().value] = FieldGrid::kEmpty;
  RefreshTowerEffects(contexts, player);
  if (tower.hasTowerDelayDestroy()) {
    tower.RemoveTowerDelayDestroy();
  }
}

// The successor takes over the cell and the tier, which are read from the old tower before it
// retires. Unlike `DestroyBase` this does not empty the cell, because the successor now stands
// there.
GameEntity& ChangeTypeBase(Contexts& contexts, int nid, GameEntity& tower,
                           const TowerProgress& kind, int effect, bool player) {
  GameEntity& successor = TowerExtension::PlaceTower(
      contexts, nid, kind, tower.fieldPosition().value, tower.tier().value, player);
  RetireTower(contexts, tower);
  RefreshTowerEffects(contexts, player);
  ShowAt(contexts, effect, tower);
  return successor;
}

void ChangeTierBase(Contexts& contexts, GameEntity& tower, std::uint16_t tier, bool player) {
  // Must run before `ReplaceTier`, since the payout is read at the tier the tower still has: a
  // change from 2 to 3 pays the value of tier 2.
  TierChangeVpExtension::TierChange(contexts, tower);
  tower.ReplaceTier(tier);
  RaiseMaxTier(contexts, tier, player);
  if (tower.hasTowerDelayChangeTier()) {
    tower.RemoveTowerDelayChangeTier();
  }
  RefreshTowerEffects(contexts, player);
}

// The effect starts at the owner and is given the tower's position as its goal. Null without an
// owner or when no effect was made.
GameEntity* ShowTravelling(Contexts& contexts, int effect, const GameEntity* owner,
                           const GameEntity& tower) {
  GameEntity* shown = owner ? ShowAt(contexts, effect, *owner) : nullptr;
  if (shown) {
    shown->AddToPosition(tower.position().value);
  }
  return shown;
}

void ShowTravellingWithTier(Contexts& contexts, int effect, const GameEntity* owner,
                            const GameEntity& tower) {
  GameEntity* shown = ShowTravelling(contexts, effect, owner, tower);
  // A shown effect implies an owner, so `owner` needs no test of its own.
  if (shown && owner->hasTier()) {
    shown->AddTier(owner->tier().value);
  }
}

// The `Arm` overloads start a delay on this peer and show its effects, but send nothing. The type
// of the record picks the overload, which lets `ArmAndSend` and `ArmFromServer` serve all three
// kinds of delay.
void Arm(Contexts& contexts, const GameEntity* owner, GameEntity& tower,
         const TowerDelayDestroyData& data) {
  ShowAt(contexts, data.targetEffect, tower);
  // Arming again replaces the delay instead of adding a second one.
  tower.ReplaceTowerDelayDestroy(data.delay);
  ShowTravellingWithTier(contexts, data.effect, owner, tower);
}

// Silence has no effect on the target itself, and the travelling one carries no tier.
void Arm(Contexts& contexts, const GameEntity* owner, GameEntity& tower,
         const DelaySilenceData& data) {
  tower.ReplaceTowerDelaySilence(data.delay);
  ShowTravelling(contexts, data.effect, owner, tower);
}

void Arm(Contexts& contexts, const GameEntity* owner, GameEntity& tower,
         const TowerDelayChangeTierData& data) {
  tower.ReplaceTowerDelayChangeTier(data.delay, data.tier);
  ShowTravellingWithTier(contexts, data.effect, owner, tower);
  ShowAt(contexts, data.targetEffect, tower);
}

// The record that is armed here is the very one that is sent, so both ends work from the same
// delay and effects.
template <class Record>
void ArmAndSend(Contexts& contexts, const GameEntity* owner, GameEntity& tower,
                const Record& data) {
  Arm(contexts, owner, tower, data);
  SendCommand(contexts, data);
}

// The owner may be a tower that the same batch has merged away.
template <class Record>
void ArmFromServer(Contexts& contexts, const Record& data) {
  // Only the target has to be live. The owner merely gives the effect its start and its tier, but
  // without one nothing is armed.
  const GameEntity* owner = Rules::FindByNid(contexts, data.onid);
  GameEntity* tower = FindLiveTower(contexts, data.tnid);
  if (owner && tower) {
    Arm(contexts, owner, *tower, data);
  }
}

}  // namespace

// Pays out for the tier, marks the tower destroyed and releases its absorbed target. It leaves the
// field alone: the caller must empty the cell or put another tower there.
void RetireTower(Contexts& contexts, GameEntity& tower) {
  TierChangeVpExtension::TierChange(contexts, tower);
  tower.SetDestroyed(true);
  TowerCheckDestroy(contexts, tower);
}

// The maximum never falls: at 4, a tier of 2 leaves it at 4. `MaxTier` gives a reference, so the
// assignment stores the result.
void RaiseMaxTier(Contexts& contexts, int tier, bool player) {
  std::int16_t& maxTier = Side::MaxTier(contexts, player);
  maxTier = std::max<int>(maxTier, tier);
}

void TowerDestroy(Contexts& contexts, GameEntity& tower, bool player) {
  DestroyBase(contexts, tower, player);
  SendCommand(contexts, TowerDestroyData{NidOf(&tower), player});
}

// Only a live tower is destroyed. A repeated command must not pay out again or empty a cell that
// may hold a newer tower.
void TowerDestroy(Contexts& contexts, const TowerDestroyData& data) {
  if (GameEntity* tower = FindLiveTower(contexts, data.tnid)) {
    DestroyBase(contexts, *tower, data.player);
  }
}

// After this `tower` is retired and callers must go on with the result. Null, with nothing changed
// or sent, when there is no kind to change to.
GameEntity* TowerChangeType(Contexts& contexts, GameEntity& tower, const Ref<TowerProgress>& tp,
                            int effect, bool player) {
  if (!tp) {
    return nullptr;
  }
  const int nid = NetworkExtension::NextNetworkId(contexts);
  GameEntity& successor = ChangeTypeBase(contexts, nid, tower, *tp, effect, player);
  // Both ids are sent: that of the tower to replace and that of its successor, which the receiver
  // must reuse so that later commands find it.
  SendCommand(contexts, TowerChangeTypeData{NidOf(&tower), tp->libTower->id, nid, effect, player});
  return &successor;
}

GameEntity* TowerChangeType(Contexts& contexts, const TowerChangeTypeData& data) {
  const Ref<TowerProgress> kind = Side::FindKind(contexts, data.player, data.id);
  GameEntity* tower = FindLiveTower(contexts, data.tnid);
  if (!kind || !tower) {
    return nullptr;
  }
  return &ChangeTypeBase(contexts, data.nnid, *tower, *kind, data.effect, data.player);
}

void TowerChangeTier(Contexts& contexts, GameEntity& tower, std::uint16_t tier, bool player) {
  ChangeTierBase(contexts, tower, tier, player);
  SendCommand(contexts, TowerChangeTierData{NidOf(&tower), tier, player});
}

void TowerChangeTier(Contexts& contexts, const TowerChangeTierData& data) {
  if (GameEntity* tower = FindLiveTower(contexts, data.tnid)) {
    // A move may have lent or taken this tier, which only the old tier can tell.
    RefreshTowerEffects(contexts, data.player);
    ChangeTierBase(contexts, *tower, data.tier, data.player);
  }
}

void TowerDelayDestroy(Contexts& contexts, const GameEntity* owner, GameEntity& tower, float delay,
                       int effect, int targetEffect) {
  ArmAndSend(contexts, owner, tower,
             TowerDelayDestroyData{NidOf(&tower), NidOf(owner), delay, effect, targetEffect});
}

void TowerDelayDestroy(Contexts& contexts, const TowerDelayDestroyData& data) {
  ArmFromServer(contexts, data);
}

void TowerDelaySilence(Contexts& contexts, const GameEntity* owner, GameEntity& tower, float delay,
                       int effect) {
  // This record takes the owner's id before the tower's, the other two delays the tower's first.
  // Both are plain ints, so the compiler would not notice a swap.
  ArmAndSend(contexts, owner, tower, DelaySilenceData{NidOf(owner), NidOf(&tower), delay, effect});
}

void TowerDelaySilence(Contexts& contexts, const DelaySilenceData& data) {
  ArmFromServer(contexts, data);
}

void TowerDelayChangeTier(Contexts& contexts, const GameEntity* owner, GameEntity& tower,
                          float delay, int effect, int targetEffect, std::uint16_t tier) {
  ArmAndSend(
      contexts, owner, tower,
      TowerDelayChangeTierData{NidOf(&tower), NidOf(owner), tier, delay, effect, targetEffect});
}

void TowerDelayChangeTier(Contexts& contexts, const TowerDelayChangeTierData& data) {
  ArmFromServer(contexts, data);
}

// Has no owner, so it bypasses `Arm`. The effect is stored with the delay; the receiving form
// below also shows it at once.
void TowerDelayChangeType(Contexts& contexts, GameEntity& tower, std::uint16_t type, float delay,
                          int effect) {
  tower.ReplaceTowerDelayChangeType(delay, type, effect);
  SendCommand(contexts, TowerDelayChangeTypeData{NidOf(&tower), type, delay, effect});
}

void TowerDelayChangeType(Contexts& contexts, const TowerDelayChangeTypeData& data) {
  if (GameEntity* tower = FindLiveTower(contexts, data.nid)) {
    tower->ReplaceTowerDelayChangeType(data.delay, data.type, data.effect);
    ShowAt(contexts, data.effect, *tower);
  }
}

}  // namespace qx::ProgressExtension

namespace qx::TierChangeVpExtension {

void TierChange(Contexts& contexts, const GameEntity& tower) {
  const ProgressEntity& kind = TowerExtension::KindOf(contexts, tower);
  if (TowerExtension::HasEffect(kind, TowerEffectType::TIER_CHANGE_VP)) {
    const int vp = RoundToInt(
        TowerExtension::EffectStat(kind, tower.tier().value, TowerEffectType::TIER_CHANGE_VP, 0));
    ProgressExtension::ChangeVp(contexts, vp, tower.isPlayer());
    EffectExtension::ShowAt(contexts, EffectHashes::VpAddEffect, tower)->AddVp(vp);
  }
}

}  // namespace qx::TierChangeVpExtension
