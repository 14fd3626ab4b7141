// The pointer's events. A behaviour on a node with a rectangle gets them by implementing one of the
// interfaces. Each goes to the nearest node, from the one that was hit upward, that has such a
// behaviour running, and there to all of them.
#pragma once

#include "engine/math/vector.h"

namespace qx {

// In screen pixels from the bottom left corner.
struct PointerEvent {
  Vec2 position;
  Vec2 pressPosition;
  Vec2 delta;  // since the last event; when a drag begins, since the press
  // Cleared in `OnInitializePotentialDrag`, it makes the slightest move begin the drag.
  bool useDragThreshold = true;
};

class IPointerHandler {
 public:
  virtual void OnPointerDown(const PointerEvent&) {}
  // A press ends with one of these two. It is cancelled when a drag of another node takes over, or
  // when input is switched off.
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnCancel(const PointerEvent&) {}
  // After `OnPointerUp`, when the pointer is still over the node.
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}

 protected:
  ~IPointerHandler() = default;
};

class IDragHandler {
 public:
  // At the press.
  virtual void OnInitializePotentialDrag(PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  // Notches are positive away from the player. False hands them on to the next node up.
  virtual bool OnWheel(float /*notches*/) { return false; }

 protected:
  ~IDragHandler() = default;
};

}  // namespace qx
