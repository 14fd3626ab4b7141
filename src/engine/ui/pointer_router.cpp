/*
 * Feeds presses, moves, releases and wheel turns to the handlers on the nearest suitable node
 * above the one that was hit. A press picks one node for pointer events and one for drag events;
 * moving far enough turns it into a drag, and a release or a cancel empties both. Members are
 * updated before the matching event goes out, so a handler that calls back in finds the new state.
 */
#include "engine/ui/pointer_router.h"

#include "engine/scene/behaviour.h"

namespace qx {
namespace {

// By index: a handler may add behaviours.
template <class Handler, class Visit>
void ForEachRunning(const Node* node, const Visit& visit) {
  for (std::size_t i = 0; node && i < node->behaviours().size(); ++i) {
    Behaviour& behaviour = *node->behaviours()[i];
    if (auto* handler = dynamic_cast<Handler*>(&behaviour); handler && behaviour.isRunning()) {
      Guarded(typeid(behaviour), [&] { visit(*handler); });
    }
  }
}

template <class Handler, class Event>
void Send(const Handle<Node>& node, void (Handler::*method)(Event&), PointerEvent& event) {
  ForEachRunning<Handler>(node.get(), [&](Handler& handler) { (handler.*method)(event); });
}

template <class Handler>
Node* NearestWith(Node* node) {
  for (; node; node = node->parent()) {
    bool found = false;
    ForEachRunning<Handler>(node, [&](Handler&) { found = true; });
    if (found) {
      break;
    }
  }
  return node;
}

}  // namespace

Node* PointerRouter::PressTarget(Node* hit) {
  return NearestWith<IPointerHandler>(hit);
}

void PointerRouter::Track(Vec2 position, Node* hit) {
  _event.delta = position - std::exchange(_event.position, position);
  // During a drag only the pressed node can be hovered. Once a drag has cancelled the press there
  // is none, so the next move sends the exit and nothing lights up along the way.
  Node* target = _dragging ? _pressed.get() : PressTarget(hit);
  if (_hovered != target) {
    Send(std::exchange(_hovered, target), &IPointerHandler::OnPointerExit, _event);
    Send(_hovered, &IPointerHandler::OnPointerEnter, _event);
  }
}

void PointerRouter::Press(Vec2 position, Node* hit) {
  if (_pressed || _dragged) {
    Cancel();
  }
  _dragging = false;
  Track(position, hit);
  // This also restores `useDragThreshold`, which a handler may have cleared during the last press.
  _event = {.position = position, .pressPosition = position};
  _pressed = PressTarget(hit);
  _dragged = NearestWith<IDragHandler>(hit);
  Send(_pressed, &IPointerHandler::OnPointerDown, _event);
  Send(_dragged, &IDragHandler::OnInitializePotentialDrag, _event);
}

void PointerRouter::Move(Vec2 position, Node* hit, float dragThreshold) {
  Track(position, hit);
  const float threshold = _event.useDragThreshold ? dragThreshold : 0;
  if (_dragged && !_dragging && Distance(position, _event.pressPosition) > threshold) {
    BeginDrag();
  }
  if (_dragging) {
    Send(_dragged, &IDragHandler::OnDrag, _event);
  }
}

void PointerRouter::BeginDrag() {
  _dragging = true;
  // With a threshold of 10, a press at x 100 and moves to 104 and 112 begin the drag with a delta
  // of 12, not 8.
  _event.delta = _event.position - _event.pressPosition;
  // A node that takes both keeps its press through the drag and still gets `OnPointerUp`.
  if (_pressed != _dragged) {
    Send(std::exchange(_pressed, nullptr), &IPointerHandler::OnCancel, _event);
  }
  Send(_dragged, &IDragHandler::OnBeginDrag, _event);
}

void PointerRouter::EndDrag() {
  const Handle<Node> dragged = std::exchange(_dragged, nullptr);
  if (std::exchange(_dragging, false)) {
    Send(dragged, &IDragHandler::OnEndDrag, _event);
  }
}

void PointerRouter::Release(Vec2 position, Node* hit) {
  Track(position, hit);
  const Handle<Node> pressed = std::exchange(_pressed, nullptr);
  // Decided before `OnPointerUp`, whose handlers may change the tree.
  const bool clicked = pressed == PressTarget(hit);
  Send(pressed, &IPointerHandler::OnPointerUp, _event);
  if (clicked) {
    Send(pressed, &IPointerHandler::OnPointerClick, _event);
  }
  EndDrag();
}

void PointerRouter::Wheel(float notches, Node* hit) {
  bool taken = false;
  for (Node* node = hit; node && !taken; node = node->parent()) {
    // `|=` does not stop early: all running handlers of this node get the notches, and only the
    // nodes above go without.
    ForEachRunning<IDragHandler>(node,
                                 [&](IDragHandler& handler) { taken |= handler.OnWheel(notches); });
  }
}

void PointerRouter::Cancel() {
  Send(std::exchange(_pressed, nullptr), &IPointerHandler::OnCancel, _event);
  EndDrag();
  Send(std::exchange(_hovered, nullptr), &IPointerHandler::OnPointerExit, _event);
}

}  // namespace qx
