// Calls that a template lists for a behaviour to make later, in their order:
//
//   <OnEnableDelayEvent delay="0.3">
//     <action node="sparks" call="Play"/>
//     <action node="." call="Trigger" clip="pop"/>
//     <action node="." call="Sound" clip="explosion"/>
//     <action node="steps" call="Delay" clip="land"/>
//   </OnEnableDelayEvent>
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

// Show and Hide switch the node. Play starts its particles, or with a `clip` plays that clip of its
// animator; Stop stops both. Trigger fires the animator's `clip`, and Sound plays the sound `clip`.
// Delay starts the wait of the node's `DelayEvent`, or with a `clip` the entry of that key of its
// `DelayEvents`.
enum class EventCallType : std::int32_t { Show, Hide, Play, Stop, Trigger, Sound, Delay };
QX_ENUM(EventCallType, Show, Hide, Play, Stop, Trigger, Sound, Delay);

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
