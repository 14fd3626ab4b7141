/*
 * Decides what a drop does from the kinds of the two towers, and carries it out. `ActionOfDrop`
 * picks one action, `TakesDrop` adds the limits of tier and silence, and `TryMerge` runs the
 * action without asking `TakesDrop`. On the master a merge goes through
 * `ProgressExtension::Merge`, which chooses the new kind and sends a record; `MergeNetwork`
 * applies such a record. Both rely on `MergeBase` to change the field, retire the old towers and
 * raise the merge count.
 */
#include "battle/core/tower_merge.h"

#include "battle/core/effects.h"
#include "battle/core/network_extension.h"
#include "battle/core/side.h"
#include "battle/core/tower_buffs.h"
#include "battle/core/tower_operations.h"
#include "battle/core/towers.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_globals.h"
#include "data/restore/statistic_data.h"
#include "data/wire/inputs.h"

namespace qx::TowerExtension {
namespace {

using enum TowerEffectType;

bool IsSameKind(const GameEntity& a, const GameEntity& b) {
  return a.tower().lib == b.tower().lib;
}

}  // namespace

bool IsCastling(const GameEntity& td, const GameEntity& tm, const ProgressEntity& tdp) {
  return !IsSameKind(td, tm) && HasEffect(tdp, CASTLING);
}

bool IsJoker(const GameEntity& td, const GameEntity& tm, const ProgressEntity& tdp) {
  return !IsSameKind(td, tm) && HasEffect(tdp, JOKER);
}

bool IsSupplement(const ProgressEntity& tdp) {
  return HasEffect(tdp, SUPPLEMENT);
}

bool IsCronosAbsorb(const GameEntity& td, const GameEntity& tm, const ProgressEntity& tdp) {
  return !IsSameKind(td, tm) && HasEffect(tdp, CRONOS_CHARGING);
}

// A chameleon on either side is enough, whichever is dragged. A supplement is ruled out even on
// its own kind, because it is spent on the target instead of making a new tower.
bool IsMergeable(const GameEntity& td, const GameEntity& tm, const ProgressEntity& tdp,
                 const ProgressEntity& tmp) {
  return !IsSupplement(tdp) &&
         (IsSameKind(td, tm) || HasEffect(tdp, CHAMELEON) || HasEffect(tmp, CHAMELEON));
}

bool IsAssasin(const ProgressEntity& tdp, const ProgressEntity& tmp) {
  return HasEffect(tmp, ASSASSIN) || HasEffect(tdp, ASSASSIN);
}

// The first test that holds wins, so their order is the precedence. A supplement yields SUPPLEMENT
// even on its own kind, and a CRONOS_CHARGING tower on a chameleon of another kind gives
// CRONOS_ABSORB, although `IsMergeable` would hold too.
DropAction ActionOfDrop(const Contexts& contexts, const GameEntity& td, const GameEntity& tm) {
  const ProgressEntity& tdp = KindOf(contexts, td);
  if (IsCastling(td, tm, tdp)) {
    return DropAction::CASTLING;
  }
  if (IsJoker(td, tm, tdp)) {
    return DropAction::JOKER;
  }
  if (IsSupplement(tdp)) {
    return DropAction::SUPPLEMENT;
  }
  if (IsCronosAbsorb(td, tm, tdp)) {
    return DropAction::CRONOS_ABSORB;
  }
  return IsMergeable(td, tm, tdp, KindOf(contexts, tm)) ? DropAction::MERGE : DropAction::NONE;
}

bool TakesDrop(const Contexts& contexts, const GameEntity& td, const GameEntity& tm) {
  if (&td == &tm || td.tier().value != tm.tier().value || tm.isSilence()) {
    return false;
  }
  const ProgressEntity& tdp = KindOf(contexts, td);
  const ProgressEntity& tmp = KindOf(contexts, tm);
  // When both kinds have the effect, the early pass below is withheld and the drop must meet the
  // tier limit at the end.
  const auto onlyDraggedHas = [&](TowerEffectType effect) {
    return HasEffect(tdp, effect) && !HasEffect(tmp, effect);
  };
  // These raise no tier, so they also work at the top one.
  if (IsJoker(td, tm, tdp) || onlyDraggedHas(CASTLING) || onlyDraggedHas(CRONOS_CHARGING)) {
    return true;
  }
  return CanRise(contexts, tm) &&
         (IsMergeable(td, tm, tdp, tmp) || IsSupplement(tdp) || HasEffect(tdp, CASTLING));
}

void TryMerge(Contexts& contexts, GameEntity& td, GameEntity& tm, bool player) {
  switch (ActionOfDrop(contexts, td, tm)) {
    case DropAction::NONE:
      break;
    case DropAction::CASTLING:
      MergeEffectsExtension::Castling(contexts, td, tm, player);
      break;
    case DropAction::JOKER:
      MergeEffectsExtension::Joker(contexts, td, tm, player);
      break;
    case DropAction::SUPPLEMENT:
      MergeEffectsExtension::ApplySupplement(contexts, td, tm);
      break;
    case DropAction::CRONOS_ABSORB:
      MergeEffectsExtension::ApplyCronosAbsorb(contexts, td, tm, player);
      break;
    case DropAction::MERGE:
      // Must run before the merge, while `tm` is still in play: `ProgressExtension::Merge` retires
      // it.
      if (IsAssasin(KindOf(contexts, td), KindOf(contexts, tm))) {
        MergeEffectsExtension::Assasin(contexts, tm, player);
      }
      ProgressExtension::Merge(contexts, td, tm, player);
      break;
  }
}

// Tier and silence are not looked at here. For a player, true means only that the request was
// sent: the master works out the action anew and may still refuse it.
bool TowerDrag(Contexts& contexts, GameEntity& td, GameEntity& tm, bool player, bool bot) {
  if (ActionOfDrop(contexts, td, tm) == DropAction::NONE) {
    return false;
  }
  if (bot) {
    TryMerge(contexts, td, tm, player);
  } else {
    NetworkExtension::SendCommand(contexts,
                                  InputTowerMergeData{td.networkId().value, tm.networkId().value});
  }
  return true;
}

}  // namespace qx::TowerExtension

namespace qx::ProgressExtension {
namespace {

// The build cost after the four builds of the first battle's opening.
constexpr int kOpeningMergeCost = 50;
// So many other towers, less one for each tier of the merged two, make a field crowded.
constexpr int kCrowdedField = 14;

// The merge count is read before `MergeBase` raises it, so an entry with `merge` 2 applies to the
// merge that takes the count from 2 to 3.
Ref<TowerProgress> PlanLocalMerge(const Contexts& contexts) {
  const List<Ref<TowerProgress>>& deck = Side::Deck(contexts, true);
  for (const auto& scripted : Rules::Battle(contexts).customMerges) {
    if (scripted->merge == Side::Statistic(contexts, true).merge) {
      return deck[scripted->tindex];
    }
  }
  const bool opening =
      IsFirstPvpBattle(contexts) && Side::BuildCost(contexts, true) == kOpeningMergeCost;
  return opening ? deck.front() : nullptr;
}

// `topTier` is inclusive. A tower is compared only with those after it, so it is not taken for its
// own twin.
bool HasPairUpTo(const List<GameEntity*>& towers, int topTier) {
  for (auto first = towers.begin(); first != towers.end(); ++first) {
    const int tier = (*first)->tier().value;
    const auto isTwin = [&](const GameEntity* other) {
      return other->tier().value == tier && other->tower().lib == (*first)->tower().lib;
    };
    if (tier <= topTier && std::any_of(first + 1, towers.end(), isTwin)) {
      return true;
    }
  }
  return false;
}

// On a crowded field without a further merge: a kind that makes one possible.
Ref<TowerProgress> DrawPairingKind(Contexts& contexts, GameEntity& t1, GameEntity& t2,
                                   bool player) {
  const int tier = t1.tier().value;
  // This is the scratch list of `GetTowers`, not the field: removals leave the cells alone, but
  // another call of `GetTowers` would overwrite it.
  List<GameEntity*>& others = TowerExtension::GetTowers(contexts, player);
  others.Remove(&t1);
  others.Remove(&t2);
  // Merging two towers of tier 0 takes 14 others to count as crowded, two of tier 2 only 12.
  if (!TowerExtension::CanRise(contexts, t1) || others.count() < kCrowdedField - tier ||
      HasPairUpTo(others, tier + 1)) {
    return nullptr;
  }
  // The merged tower will stand at `tier + 1`, so taking the kind of a tower already there gives
  // it a partner.
  others.RemoveAll([&](const GameEntity* tower) { return tower->tier().value != tier + 1; });
  if (others.empty()) {
    return nullptr;
  }
  return Side::FindKind(contexts, player, RandomExtension::Pick(contexts, others)->tower().lib->id);
}

Ref<TowerProgress> ChooseMergedKind(Contexts& contexts, GameEntity& t1, GameEntity& t2,
                                    bool player) {
  Ref<TowerProgress> kind = player ? PlanLocalMerge(contexts) : nullptr;
  if (!kind) {
    kind = DrawPairingKind(contexts, t1, t2, player);
  }
  return kind ? kind : RandomExtension::Pick(contexts, Side::Deck(contexts, player));
}

}  // namespace

GameEntity& MergeBase(Contexts& contexts, int nid, GameEntity& t1, GameEntity& t2,
                      const TowerProgress& tower, bool player) {
  // The new tower comes first, so that a taken `nid` leaves the old two as they are.
  const std::uint16_t tier = t2.tier().value + 1;
  GameEntity& merged =
      TowerExtension::PlaceTower(contexts, nid, tower, t2.fieldPosition().value, tier, player);
  RaiseMaxTier(contexts, tier, player);
  // Only the cell of `t1` is emptied: `PlaceTower` has already written the new id over that of
  // `t2`. Both cells must be settled before `RefreshTowerEffects` works out the buffs from the
  // field.
  Side::Field(contexts, player)[t1.fieldPosition().value] = FieldGrid::kEmpty;
  RetireTower(contexts, t1);
  RetireTower(contexts, t2);
  RefreshTowerEffects(contexts, player);
  SoundExtension::PlaySound(contexts, Rules::Globals(contexts).mergeSoundHash);
  ExtraTerrestrialExtension::ResetAllExtraTerrestrials(contexts, player);
  ++Side::Statistic(contexts, player).merge;
  return merged;
}

void MergeNetwork(Contexts& contexts, const TowerMergeData& data) {
  const Ref<TowerProgress> kind = Side::FindKind(contexts, data.player, data.towerLibId);
  GameEntity* t1 = TowerExtension::FindLiveTower(contexts, data.fromNid);
  GameEntity* t2 = TowerExtension::FindLiveTower(contexts, data.toNid);
  if (kind && t1 && t2) {
    // With one tower in both roles, `MergeBase` would empty the very cell that it has just filled.
    Check(t1 != t2, "Tower {} cannot merge with itself", data.fromNid);
    MergeBase(contexts, data.nid, *t1, *t2, *kind, data.player);
    MergeEffectsExtension::ApplyVisualMergeEffects(contexts, *t1, *t2);
  }
}

GameEntity& Merge(Contexts& contexts, GameEntity& t1, GameEntity& t2, bool player) {
  // Chosen while the merge count is not yet raised and the old towers still hold their cells;
  // `DrawPairingKind` takes those two out of its list itself.
  const Ref<TowerProgress> kind = ChooseMergedKind(contexts, t1, t2, player);
  const int nid = NetworkExtension::NextNetworkId(contexts);
  GameEntity& merged = MergeBase(contexts, nid, t1, t2, *kind, player);
  // Sent before the merge effects run, so that whatever they send about `merged` follows the
  // record that creates it.
  NetworkExtension::SendCommand(
      contexts,
      TowerMergeData{nid, t1.networkId().value, t2.networkId().value, kind->libTower->id, player});
  MergeEffectsExtension::ApplyMergeEffects(contexts, t1, t2, merged, player);
  return merged;
}

// The charge and `absorbedNid` are set even if the owner is no longer found; only the effect is
// then skipped.
void UpdateCronosCharges(Contexts& contexts, int charge, bool player, int effectOwnerNid) {
  Side::SetCronosCharges(contexts, player, charge);
  contexts.game.absorbedNid = effectOwnerNid;
  if (const GameEntity* owner = Rules::FindByNid(contexts, effectOwnerNid)) {
    EffectExtension::ShowAt(contexts, EffectHashes::OnCronosDisappear, *owner);
  }
}

}  // namespace qx::ProgressExtension
