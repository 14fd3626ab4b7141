/*
 * Decides at the start of a drag whether it belongs to this view or to the handlers above, and
 * sends the later drag and end events the same way. `_routeToParent` carries that choice from
 * `OnBeginDrag` to `OnEndDrag`.
 */
#include "ui/framework/scroll_rect_ex.h"

namespace qx {

QX_BEHAVIOUR(ScrollRectEx);

template <class Event>
void ScrollRectEx::SendToParents(void (IDragHandler::*handle)(Event&), Event& event) {
  // Does not stop at the first taker: each running drag handler above gets the event, the nearest
  // node first.
  for (Node* above = node().parent(); above; above = above->parent()) {
    for (const auto& behaviour : above->behaviours()) {
      auto* handler = dynamic_cast<IDragHandler*>(behaviour.get());
      if (handler && behaviour->isRunning()) {
        (handler->*handle)(event);
      }
    }
  }
}

void ScrollRectEx::OnInitializePotentialDrag(PointerEvent& event) {
  // The direction is not known yet, so both sides prepare for the drag.
  SendToParents(&IDragHandler::OnInitializePotentialDrag, event);
  ScrollView::OnInitializePotentialDrag(event);
}

void ScrollRectEx::OnBeginDrag(const PointerEvent& event) {
  const float sideways = std::abs(event.delta.x);
  const float upright = std::abs(event.delta.y);
  // In a list that only scrolls vertically, a delta of (8, 3) goes to the parents and (3, 8)
  // stays. An exact diagonal stays too.
  _routeToParent = (!horizontal() && sideways > upright) || (!vertical() && upright > sideways);
  if (_routeToParent) {
    SendToParents(&IDragHandler::OnBeginDrag, event);
  } else {
    ScrollView::OnBeginDrag(event);
  }
}

void ScrollRectEx::OnDrag(const PointerEvent& event) {
  if (_routeToParent) {
    SendToParents(&IDragHandler::OnDrag, event);
  } else {
    ScrollView::OnDrag(event);
  }
}

void ScrollRectEx::OnEndDrag(const PointerEvent& event) {
  // Clears the choice as it reads it, so it does not outlive the drag.
  if (std::exchange(_routeToParent, false)) {
    SendToParents(&IDragHandler::OnEndDrag, event);
  } else {
    ScrollView::OnEndDrag(event);
  }
}

}  // namespace qx
