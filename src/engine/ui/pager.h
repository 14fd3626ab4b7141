// Pages side by side, of which one fills the rectangle. Its active children are the pages.
#pragma once

#include "engine/base/signal.h"
#include "engine/tween/tween.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer.h"

namespace qx {

class Pager : public LayoutGroup, public IDragHandler {
 public:
  void BindFields(FieldBinder& fields) override;

  // The page that it shows or is sliding to.
  int page() const { return _page; }
  int pageCount() const { return static_cast<int>(Items().size()); }
  void SlideTo(int page);
  void JumpTo(int page);

  // Another page was chosen, by the player or by code.
  Signal<int> onPageChanging;
  // It came to rest after a drag, a slide or a jump; also on the page that it was on.
  Signal<int> onPageChanged;

  void Arrange(const Rect& area) override;
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;

 private:
  void Choose(int page);
  void Show(float position);

  int _page = 0;
  float _position = 0;  // in pages
  std::optional<float> _dragStart;
  Tween _slide;
};

}  // namespace qx
