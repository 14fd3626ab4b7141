// The components of bullets and of the objects that they leave on a path.
#pragma once

#include "engine/base/types.h"
#include "engine/math/vector.h"

namespace qx {

struct LibBullet;
struct LibPathObject;
struct LibTower;

struct AttackDistanceComponent {
  float value = 0;
};

struct BulletComponent {
  Ref<LibBullet> lib;
  Ref<LibTower> libTower;
  int progressId = 0;
};

// The wait before a bullet moves.
struct DelayComponent {
  float value = 0;
};

struct DirectionComponent {
  Vec2 value;
};

// On a rebound, the `NetworkId` of the tower whose shot it carries on: the bullet that it left is
// gone by the time it lands.
struct FiringTowerComponent {
  int value = 0;
};

// A bullet's progress, from 0 at its start to 1 at its aim point.
struct MoveDistanceComponent {
  float value = 0;
};

// The `NetworkId`s of the monsters that have activated the object, and of those among them that it
// has let go again.
struct PathObjectActivatorsComponent {
  List<int> value;
  List<int> released;
};

struct PathObjectComponent {
  Ref<LibPathObject> lib;
  Ref<LibTower> libTower;
  int progressId = 0;
};

struct PathObjectDotDelayComponent {
  float value = 0;
};

// On a bullet, the time to live of the path objects that its hit leaves.
struct PathObjectTtlComponent {
  float value = 0;
};

struct StartPositionComponent {
  Vec2 value;
};

// The `Id` of what a bullet flies to.
struct TargetComponent {
  int value = 0;
};

struct TargetPositionComponent {
  Vec2 value;
  float height = 0;
};

struct TtlComponent {
  float value = 0;
};

}  // namespace qx
