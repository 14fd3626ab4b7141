// Calls that a template lists for a behaviour to make later, in their order:
//
//   <OnEnableDelayEvent delay="0.3">
//     <action node="sparks" call="Play"/>
//     <action node="." call="Trigger" clip="pop"/>
//     <action node="." call="Sound" clip="explosion"/>
//   </OnEnableDelayEvent>
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

// Show and Hide switch the node. Play starts its particles, or with a `clip` plays that clip of its
// animator; Stop stops both. Trigger fires the animator's `clip`, and Sound plays the sound `clip`.
enum class EventCallType : std::int32_t { Show, Hide, Play, Stop, Trigger, Sound };
QX_ENUM(EventCallType, Show, Hide, Play, Stop, Trigger, Sound);

struct EventCall {
  void BindFields(FieldBinder& fields);
  void Invoke() const;

  Handle<Node> node;
  EventCallType call = EventCallType::Show;
  std::string clip;
};

using EventList = List<EventCall>;

void Invoke(const EventList& calls);

}  // namespace qx
