// The actions under a clan's airship: the attack on another clan's, and on the own the placing of
// defenders and, while it is destroyed, the repair; with what keeps the player from them.
#pragma once

#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"

namespace qx {

class Button;
class Label;
struct ClanWarClanInfo;
struct Contexts;

class ClanWarClanDisplayInput : public Behaviour {
 public:
  struct Actions {
    Action attack, place, repair;
  };

  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, const ClanWarClanInfo& clan, bool own, Actions actions);

 protected:
  void OnCreate() override;

 private:
  Handle<Button> _attackButton, _placeButton, _repairButton;
  Handle<Label> _blockText;
  Actions _actions;
  RoutineHandle _cooldown;
};

}  // namespace qx
