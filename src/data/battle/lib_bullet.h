// What towers fire, and the objects that their shots lay on the path.
#pragma once

#include "engine/serial/record.h"

namespace qx {

enum class BulletType : std::int32_t { MOVABLE, STATIC, TO_POINT };
QX_ENUM(BulletType, MOVABLE, STATIC, TO_POINT);

enum class PathObjectLogicType : std::int32_t { SINGLE, MULTIPLE, DOT };
QX_ENUM(PathObjectLogicType, SINGLE, MULTIPLE, DOT);

struct LibBullet {
  std::int32_t id = 0;
  String name;
  String assetBundleId;
  String mainHitEffectAsset;
  String addHitEffectAsset;
  String targetHitEffectAsset;
  BulletType type{};
  float speed = 0;
  float duration = 0;  // how long a STATIC bullet stays after its hit
  float delay = 0;
  float startScale = 0;
  bool rotate = false;
  String hitSoundAsset;
  std::uint16_t pathObjectId = 0;  // 0 lays none
  std::uint16_t monsterId = 0;     // 0 spawns none
};
QX_JSON(LibBullet, id, name, assetBundleId, mainHitEffectAsset, addHitEffectAsset,
        targetHitEffectAsset, type, speed, duration, delay, startScale, rotate, hitSoundAsset,
        pathObjectId, monsterId);

struct LibPathObject {
  std::uint16_t id = 0;
  String name;
  String assetBundleId;
  PathObjectLogicType logicType{};
  float radius = 0;
  String activateEffect;
  String activateSound;
  String createSound;
  float moveSpeed = 0;  // 1 crosses the path in `LibGlobals::pathTime`
  float startScale = 0;
};
QX_JSON(LibPathObject, id, name, assetBundleId, logicType, radius, activateEffect, activateSound,
        createSound, moveSpeed, startScale);

}  // namespace qx
