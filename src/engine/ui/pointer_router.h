// Turns the pointer's presses and moves into the events of pointer.h.
#pragma once

#include "engine/base/handle.h"
#include "engine/ui/pointer.h"

namespace qx {

class Node;

class PointerRouter {
 public:
  // `hit` is the topmost node under the pointer, or null.
  void Press(Vec2 position, Node* hit);
  void Move(Vec2 position, Node* hit, float dragThreshold);
  void Release(Vec2 position, Node* hit);
  void Wheel(float notches, Node* hit);
  // Ends the press, the drag and the hover without a click.
  void Cancel();

  // The node that a press on `hit` goes to, or null.
  static Node* PressTarget(Node* hit);

 private:
  void Track(Vec2 position, Node* hit);
  void BeginDrag();
  void EndDrag();

  PointerEvent _event;
  Handle<Node> _hovered;
  Handle<Node> _pressed;
  Handle<Node> _dragged;
  bool _dragging = false;
};

}  // namespace qx
