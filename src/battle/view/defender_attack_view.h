// The mark of one place of a clan-war defence line as its attacker sees it: that a defender stands
// there, and a cross over it once it is beaten.
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

struct ClanWarDefender;

class DefenderAttackView : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  // An empty place (none, or id 0) shows neither image.
  void Init(const ClanWarDefender* defender);

 private:
  Handle<Node> _defenderImage;
  Handle<Node> _crossImage;
};

}  // namespace qx
