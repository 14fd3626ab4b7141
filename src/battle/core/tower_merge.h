// What dropping one tower on another does. `td` or `t1` is the dragged tower, `tm` or `t2` the one
// that it is dropped on, and `tdp` and `tmp` are the progress entities of their kinds.
#pragma once

#include "battle/core/rules.h"
#include "data/wire/tower_events.h"

namespace qx {

enum class DropAction { NONE, CASTLING, JOKER, SUPPLEMENT, CRONOS_ABSORB, MERGE };

namespace TowerExtension {

// These look at the kinds only.
bool IsCastling(const GameEntity& td, const GameEntity& tm, const ProgressEntity& tdp);
bool IsJoker(const GameEntity& td, const GameEntity& tm, const ProgressEntity& tdp);
bool IsSupplement(const ProgressEntity& tdp);
bool IsCronosAbsorb(const GameEntity& td, const GameEntity& tm, const ProgressEntity& tdp);
bool IsMergeable(const GameEntity& td, const GameEntity& tm, const ProgressEntity& tdp,
                 const ProgressEntity& tmp);
bool IsAssasin(const ProgressEntity& tdp, const ProgressEntity& tmp);
DropAction ActionOfDrop(const Contexts& contexts, const GameEntity& td, const GameEntity& tm);

// Whether a player may drop `td` on `tm`, another tower of its side: by tier, kind and the silence
// of `tm`.
bool TakesDrop(const Contexts& contexts, const GameEntity& td, const GameEntity& tm);

// The master's: runs the drop's action without any check. Players' drops go through `TowerInputs`.
void TryMerge(Contexts& contexts, GameEntity& td, GameEntity& tm, bool player);
// False when the kinds allow no action. A bot's drop is run at once; a player's goes to the server.
bool TowerDrag(Contexts& contexts, GameEntity& td, GameEntity& tm, bool player, bool bot);

}  // namespace TowerExtension

namespace ProgressExtension {

// For any peer: a tower of the given kind takes the cell of `t2`, one tier above it.
GameEntity& MergeBase(Contexts& contexts, int nid, GameEntity& t1, GameEntity& t2,
                      const TowerProgress& tower, bool player);
void MergeNetwork(Contexts& contexts, const TowerMergeData& data);
// The master's: chooses the new kind, merges, and runs the effects of the two old kinds.
GameEntity& Merge(Contexts& contexts, GameEntity& t1, GameEntity& t2, bool player);

// Applies the server's new count.
void UpdateCronosCharges(Contexts& contexts, int charge, bool player, int effectOwnerNid);

}  // namespace ProgressExtension

// The master's, except for the two that say otherwise.
namespace MergeEffectsExtension {

void ApplyMergeEffects(Contexts& contexts, GameEntity& t1, GameEntity& t2, const GameEntity& merged,
                       bool player);
// What a client shows of them.
void ApplyVisualMergeEffects(Contexts& contexts, const GameEntity& t1, const GameEntity& t2);

// The two towers swap their cells.
void Castling(Contexts& contexts, GameEntity& t1, GameEntity& t2, bool player);
// Applies the server's swap.
void Castling(Contexts& contexts, const TowerCastlingData& data);
// The joker takes the target's kind.
void Joker(Contexts& contexts, GameEntity& joker, const GameEntity& target, bool player);
// `t1` is spent on a tier for `t2`.
void ApplySupplement(Contexts& contexts, GameEntity& t1, GameEntity& t2);
// `t1` turns `t2` into charges and takes its cell.
void ApplyCronosAbsorb(Contexts& contexts, GameEntity& t1, GameEntity& t2, bool player);
// Costs a tower of the opponent a tier, or gives one to a tower of the partner.
void Assasin(Contexts& contexts, const GameEntity& owner, bool player);

}  // namespace MergeEffectsExtension
}  // namespace qx
