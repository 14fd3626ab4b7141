/*
 * Looks up what a request names, checks it against the sender's side and the rules, and only then
 * has the change made. The drop requests share `Drop`, which hands an allowed one to
 * `TowerExtension::TryMerge` and answers a refused one through `SendBack`. `Build` and `GradeUp`
 * pass on to `ProgressExtension`, whose result also decides the answer.
 */
#include "battle/core/tower_inputs.h"

#include <optional>

#include "battle/core/board.h"
#include "battle/core/side.h"
#include "battle/core/tower_merge.h"
#include "battle/core/tower_operations.h"
#include "battle/core/towers.h"

namespace qx::TowerInputs {
namespace {

// Null for an unknown or destroyed tower and for one of the other side, so a request can neither
// use nor send back a tower that its sender does not own.
GameEntity* FindOwnTower(const Contexts& contexts, int nid, bool player) {
  GameEntity* tower = TowerExtension::FindLiveTower(contexts, nid);
  return tower && tower->isPlayer() == player ? tower : nullptr;
}

// The sender's client has left the tower where it was dropped.
void SendBack(Contexts& contexts, int nid, bool player) {
  if (GameEntity* tower = FindOwnTower(contexts, nid, player)) {
    FieldExtension::ChangeFieldPosition(contexts, tower, tower->fieldPosition().value, player);
  }
}

bool Drop(Contexts& contexts, int fromNid, int toNid, bool player,
          std::optional<DropAction> required) {
  GameEntity* td = FindOwnTower(contexts, fromNid, player);
  GameEntity* tm = FindOwnTower(contexts, toNid, player);
  // Both pointers must be tested before `TakesDrop` and `ActionOfDrop` dereference them. An empty
  // `required` lets any action pass; with JOKER, a drop that works out as MERGE is refused.
  const bool allowed = Rules::IsRunning(contexts) && td && tm && !td->isSilence() &&
                       TowerExtension::TakesDrop(contexts, *td, *tm) &&
                       (!required || required == TowerExtension::ActionOfDrop(contexts, *td, *tm));
  if (allowed) {
    TowerExtension::TryMerge(contexts, *td, *tm, player);
  } else {
    SendBack(contexts, fromNid, player);
  }
  return allowed;
}

}  // namespace

bool Build(Contexts& contexts, bool player) {
  return Rules::IsRunning(contexts) && ProgressExtension::BuildServer(contexts, player);
}

bool GradeUp(Contexts& contexts, const InputTowerGradeUpData& input, bool player) {
  // Null when the id matches no kind of the side, hence the test before `entityID` is read.
  const Ref<TowerProgress> kind = Side::FindKind(contexts, player, input.towerLibId);
  return Rules::IsRunning(contexts) && kind &&
         ProgressExtension::GradeUp(contexts, kind->entityID, player);
}

bool Merge(Contexts& contexts, const InputTowerMergeData& input, bool player) {
  return Drop(contexts, input.fromNid, input.toNid, player, std::nullopt);
}

bool Castling(Contexts& contexts, const InputTowerCastlingData& input, bool player) {
  return Drop(contexts, input.fromNid, input.toNid, player, DropAction::CASTLING);
}

bool Joker(Contexts& contexts, const InputTowerJokerData& input, bool player) {
  return Drop(contexts, input.fromNid, input.toNid, player, DropAction::JOKER);
}

bool Supplement(Contexts& contexts, const InputTowerSupplementData& input, bool player) {
  return Drop(contexts, input.fromNid, input.toNid, player, DropAction::SUPPLEMENT);
}

bool Assasin(Contexts& contexts, const InputTowerAssasinData& input, bool player) {
  SendBack(contexts, input.nid, player);
  return false;
}

}  // namespace qx::TowerInputs
