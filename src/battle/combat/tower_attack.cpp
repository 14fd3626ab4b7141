#include "battle/combat/tower_attack.h"

namespace qx::TowerExtension {

void TowerAttackPath(Contexts&, GameEntity&, float, float, bool, bool, float, bool) {
  // PENDING: create the bullet and send the event
}

}  // namespace qx::TowerExtension
