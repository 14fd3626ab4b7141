/*
 * Keeps a chosen page and a fractional scroll position, which slides and drags move and Arrange
 * turns into places. Slides and jumps both go through Choose, which limits the page and stops
 * older movement.
 */
#include "engine/ui/pager.h"

#include <cmath>

namespace qx {
namespace {

constexpr float kSlideSeconds = 0.25f;
// The share of a page that a drag must cover to turn it.
constexpr float kTurningShare = 0.15f;

}  // namespace

QX_BEHAVIOUR(Pager);

void Pager::BindFields(FieldBinder& fields) {
  QX_BIND(fields, _page);
  _position = _page;
  transform().clip = true;
}

void Pager::Arrange(const Rect& area) {
  // At position 1.25 and width 400, the pages stand at -500, -100 and 300.
  float offset = -_position;
  for (const Item& item : Items()) {
    item.transform().clip = true;
    item.Place({area.x + area.width * offset++, area.y, area.width, area.height});
  }
}

void Pager::Show(float position) {
  _position = position;
  transform().MarkLayoutDirty();
}

void Pager::Choose(int page) {
  page = Clamp(page, 0, pageCount() - 1);
  if (std::exchange(_page, page) != page) {
    // Only for a different page, whereas a slide back to the same one still ends in onPageChanged.
    onPageChanging.Emit(page);
  }
  _dragStart.reset();
  _slide.Kill();
}

void Pager::SlideTo(int page) {
  Choose(page);
  _slide = Tweens::Value(this, _position, _page, kSlideSeconds, [this](float at) { Show(at); })
               .SetEase(Ease::OutCubic)
               .SetRealTime()
               .OnComplete([this] { onPageChanged.Emit(_page); });
}

void Pager::JumpTo(int page) {
  Choose(page);
  Show(_page);
  onPageChanged.Emit(_page);
}

void Pager::OnBeginDrag(const PointerEvent& event) {
  // A mostly vertical drag leaves _dragStart unset, and the other handlers ignore it.
  if (std::abs(event.delta.x) > std::abs(event.delta.y)) {
    _slide.Kill();
    _dragStart = _position;
  }
}

void Pager::OnDrag(const PointerEvent& event) {
  if (_dragStart) {
    const float pages = (event.pressPosition.x - event.position.x) / transform().screenRect().width;
    Show(Clamp<float>(*_dragStart + pages, 0, pageCount() - 1));
  }
}

void Pager::OnEndDrag(const PointerEvent&) {
  if (_dragStart) {
    // From page 1, letting go at 1.2 goes to 2 and at 1.1 back to 1.
    SlideTo(_position > *_dragStart ? CeilToInt(_position - kTurningShare)
                                    : FloorToInt(_position + kTurningShare));
  }
}

}  // namespace qx
