#include "battle/core/tower_update_sysyem.h"

#include <algorithm>

#include "battle/combat/status_effects.h"
#include "battle/core/effects.h"
#include "battle/core/network_extension.h"
#include "battle/core/side.h"
#include "battle/core/tower_operations.h"
#include "engine/math/scalar.h"

namespace qx {
namespace {

constexpr float kGlideSpeed = 32;
constexpr float kSamePlaceSqr = 9.9999994e-11f;

}  // namespace

void Glide(GameEntity& entity, float positionShare, float scaleShare) {
  // A share of the whole way lands on the place itself, however little was left, so that peers
  // that glided apart in between stand alike again.
  if (entity.hasToPosition()) {
    const Vec2 from = entity.position().value;
    const Vec2 to = entity.toPosition().value;
    if (positionShare >= 1 && from != to) {
      entity.ReplacePosition(to);
    } else if ((to - from).sqrMagnitude() >= kSamePlaceSqr) {
      entity.ReplacePosition(Lerp(from, to, std::max(positionShare, 0.0f)));
    }
  }
  if (entity.hasToScale() && entity.scale().value != entity.toScale().value) {
    const float to = entity.toScale().value;
    entity.ReplaceScale(
        scaleShare >= 1 ? to : Lerp(entity.scale().value, to, std::max(scaleShare, 0.0f)));
  }
}

TowerUpdateSysyem::TowerUpdateSysyem(Contexts& contexts)
    : _contexts(contexts), _towers(InPlay(contexts)) {}

GameGroup TowerUpdateSysyem::InPlay(const Contexts& contexts) {
  return contexts.game.GetGroup(
      GameMatcher::AllOf(GameMatcher::Tower).NoneOf(GameMatcher::Destroyed));
}

bool TowerUpdateSysyem::Glides(const Contexts& contexts) {
  const GlobalContext& global = contexts.global;
  return Rules::IsRunning(contexts) ||
         (global.hasGameState() && global.gameState().value == GameState::ANIMATION);
}

void TowerUpdateSysyem::GlideTowers(Contexts& contexts, float frameTime) {
  if (!Glides(contexts)) {
    return;
  }
  const float share = frameTime * kGlideSpeed;
  for (GameEntity& tower : InPlay(contexts)) {
    Glide(tower, share, share);
  }
}

void TowerUpdateSysyem::Execute() {
  if (!Glides(_contexts)) {
    return;
  }
  const bool running = Rules::IsRunning(_contexts);
  const float share = Rules::FrameDelta(_contexts) * kGlideSpeed;
  for (GameEntity& tower : _towers) {
    Glide(tower, share, share);
    if (running) {
      UpdateDelays(tower);
      UpdateSkillTimers(tower);
    }
  }
}

void TowerUpdateSysyem::UpdateDelays(GameEntity& tower) {
  // A tower destroyed in this step may have been counted already, and its cell may be its
  // successor's. A client counts a delay down to 0 only: the master acts on it there, and may arm
  // it in its frame after its own towers' step.
  const bool isMaster = NetworkExtension::IsMaster(_contexts);
  const auto isDue = [&](float& timeLeft) {
    timeLeft = isMaster ? timeLeft - Rules::Delta(_contexts)
                        : std::max(timeLeft - Rules::Delta(_contexts), 0.0f);
    return timeLeft <= 0 && !tower.isDestroyed() && isMaster;
  };
  const bool player = tower.isPlayer();
  if (tower.hasTowerDelayDestroy() && isDue(tower.towerDelayDestroy().value)) {
    ProgressExtension::TowerDestroy(_contexts, tower, player);
  }
  if (tower.hasTowerDelaySilence() && isDue(tower.towerDelaySilence().value)) {
    SilenceExtension::ApplySilence(_contexts, tower);
  }
  if (tower.hasTowerDelayChangeTier() && isDue(tower.towerDelayChangeTier().value)) {
    ProgressExtension::TowerChangeTier(_contexts, tower, tower.towerDelayChangeTier().tier, player);
  }
  if (tower.hasTowerDelayChangeType() && isDue(tower.towerDelayChangeType().value)) {
    const auto kind = Side::FindKind(_contexts, player, tower.towerDelayChangeType().type);
    tower.RemoveTowerDelayChangeType();
    ProgressExtension::TowerChangeType(_contexts, tower, kind, EffectHashes::kUnseen, player);
  }
}

void TowerUpdateSysyem::UpdateSkillTimers(GameEntity& tower) {
  const float delta = Rules::Delta(_contexts);
  if (tower.hasExtraTerrestrial()) {
    float& timer = tower.extraTerrestrial().timer;
    if (timer > 0) {
      timer -= delta;
    }
    // Whether it still bursts once this step has been counted.
    const bool bursting = timer > 0;
    if (tower.towerActive().value != bursting) {
      tower.ReplaceTowerActive(bursting, tower.tier().value, 1);
    }
  }
  if (tower.hasThermophaser() && tower.thermophaser().timer >= 0) {
    tower.thermophaser().timer -= delta;
  }
  if (tower.hasFactoryTower() && tower.factoryTower().timer >= 0) {
    tower.factoryTower().timer -= delta;
  }
}

}  // namespace qx
