// A scroll view that hands a drag across its direction to those around it, so that a list can sit
// on a page that is swiped sideways.
#pragma once

#include "engine/ui/scroll_view.h"

namespace qx {

class ScrollRectEx : public ScrollView {
 public:
  void OnInitializePotentialDrag(PointerEvent& event) override;
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;

 private:
  template <class Event>
  void SendToParents(void (IDragHandler::*handle)(Event&), Event& event);

  bool _routeToParent = false;
};

}  // namespace qx
