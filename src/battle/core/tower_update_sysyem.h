// Glides towers to their places and runs down their timers. On the master it carries out the
// delayed changes; a client waits for the server's events. A destroyed tower is out of play: a
// client may keep one that a merge retired until the held events that name it have found it, and
// it neither glides nor counts in the meantime.
#pragma once

#include "battle/core/rules.h"
#include "engine/ecs/system.h"

namespace qx {

// Moves `Position` and `Scale` by a share, clamped to 0..1, of their way to `ToPosition` and
// `ToScale`, where the entity has those. A share of 1 or more puts them there exactly.
void Glide(GameEntity& entity, float positionShare, float scaleShare);

class TowerUpdateSysyem : public System {
 public:
  explicit TowerUpdateSysyem(Contexts& contexts);
  void Execute() override;

  // Only glides the towers, by so many seconds of the frame: on a client, once in every frame, in
  // the game states in which the system glides them.
  static void GlideTowers(Contexts& contexts, float frameTime);

 private:
  static bool Glides(const Contexts& contexts);
  // The towers that are not destroyed.
  static GameGroup InPlay(const Contexts& contexts);
  void UpdateDelays(GameEntity& tower);
  void UpdateSkillTimers(GameEntity& tower);

  Contexts& _contexts;
  GameGroup _towers;
};

}  // namespace qx
