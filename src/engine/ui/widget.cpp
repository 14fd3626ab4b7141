/*
 * Looks up a widget's rectangle once, on first use, and binds a graphic's color.
 */
#include "engine/ui/widget.h"

namespace qx {

RectTransform& Widget::transform() const {
  if (!_transform) {
    _transform = &node().Require<RectTransform>();
  }
  return *_transform;
}

QX_FIELDS(Graphic, Widget, _color);

}  // namespace qx
