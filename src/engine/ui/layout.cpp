/*
 * Measures the children of a node and places them in a row, a column or a grid. Items() collects
 * the children afresh for each question, and the lists of widths and heights run parallel to it by
 * index. Widths are settled before heights, because the height of a wrapped text depends on its
 * width. The content methods answer what the group would like to have, while Arrange divides the
 * area that it really got. Y grows upwards, so rows are counted down from the top edge.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <numeric>

#include "engine/math/scalar.h"

namespace qx {
namespace {

void BindAlign(FieldBinder& fields, Vec2& align) {
  // An axis that the field does not name keeps the group's default.
  fields.Bind("align",
              [&](Side side) { align = {side.x.value_or(align.x), side.y.value_or(align.y)}; });
}

}  // namespace

QX_BEHAVIOUR(Row);
QX_BEHAVIOUR(Column);
QX_BEHAVIOUR(Grid);

std::optional<float> LayoutGroup::Item::Preferred(Axis axis, float width) const {
  const Vec2 margin = _child->_margin.total();
  // The margin is taken off the width offered and added to the answer: with 20 of margin, a width
  // of 100 asks the child about 80. No value means that the child has no wish.
  const std::optional<float> length = _child->Preferred(axis, width - margin.x);
  return length ? std::optional(*length + Along(margin, axis)) : std::nullopt;
}

bool LayoutGroup::Item::stretches(Axis axis) const {
  return !hasLength(axis) && !_child->wish(axis).fit;
}

float LayoutGroup::Item::maxLength(Axis axis) const {
  return _child->wish(axis).max + Along(_child->_margin.total(), axis);
}

std::vector<LayoutGroup::Item> LayoutGroup::Items() const {
  std::vector<Item> items;
  for (const auto& child : node().children()) {
    // Only the child's own switch counts, so a group under an inactive parent still measures its
    // children.
    RectTransform* rect = child->activeSelf() ? RectTransform::Of(*child) : nullptr;
    if (rect && !rect->_ignoreLayout) {
      items.emplace_back(*rect);
    }
  }
  return items;
}

void LinearLayout::BindFields(FieldBinder& fields) {
  QX_BIND(fields, _gap, _padding, _reverse);
  BindAlign(fields, _align);
}

float LinearLayout::Extent(const std::vector<float>& lengths, Axis axis) const {
  // Without this, size() - 1 would wrap around to a huge number of gaps.
  if (lengths.empty()) {
    return 0;
  }
  // Lengths 30 and 50 with a gap of 10 take 90 along the axis and 50 across it.
  return axis == _axis
             ? std::accumulate(lengths.begin(), lengths.end(), _gap * (lengths.size() - 1))
             : *std::max_element(lengths.begin(), lengths.end());
}

// Flexible items, and those that ask for nothing, share the room that the others leave. When a row
// is too full, the items that go by their content give way, so that texts wrap or shrink.
std::vector<float> LinearLayout::Share(const std::vector<Item>& items,
                                       const std::vector<float>& widths, float room) const {
  std::vector<float> lengths;
  std::vector<float> shares;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    const auto preferred =
        item.flex() > 0 ? std::nullopt : item.Preferred(_axis, widths.empty() ? 0 : widths[i]);
    lengths.push_back(preferred.value_or(0));
    // An item without flex or a preferred length gets a share of 1.
    shares.push_back(item.flex() > 0 ? item.flex() : !preferred);
  }
  // In a room of 300 without gaps, a content of 100 leaves 200, which flexes of 1 and 3 split into
  // 50 and 150.
  const float spare = room - Extent(lengths, _axis);
  if (spare < 0) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      // From here the shares divide a shortage. In a room of 120, a fixed 60 and contents of 60
      // and 30 are 30 too long, so the contents shrink to 40 and 20. In a column all shares become
      // 0, and the items keep their lengths and overflow.
      shares[i] = _axis == Axis::X && !items[i].hasLength(_axis) ? lengths[i] : 0;
    }
  }
  const float total = std::accumulate(shares.begin(), shares.end(), 0.0f);
  for (std::size_t i = 0; total > 0 && i < items.size(); ++i) {
    // An item gives up no more than it has; what is still missing then overflows.
    lengths[i] = std::max(0.0f, lengths[i] + spare * shares[i] / total);
  }
  return lengths;
}

std::vector<float> LinearLayout::Widths(const std::vector<Item>& items, float room) const {
  if (_axis == Axis::X) {
    return Share(items, {}, room);
  }
  std::vector<float> widths;
  for (const Item& item : items) {
    const float wanted =
        item.stretches(Axis::X) ? item.maxLength(Axis::X) : item.Preferred(Axis::X).value_or(room);
    // Only a width that the item sets itself may exceed the room.
    widths.push_back(item.hasLength(Axis::X) ? wanted : std::min(wanted, room));
  }
  return widths;
}

std::vector<float> LinearLayout::Heights(const std::vector<Item>& items,
                                         const std::vector<float>& widths, float room) const {
  if (_axis == Axis::Y) {
    return Share(items, widths, room);
  }
  std::vector<float> heights;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    // Heights that do not stretch are not capped, so a tall item may overflow the row.
    heights.push_back(item.stretches(Axis::Y) ? std::min(room, item.maxLength(Axis::Y))
                                              : item.Preferred(Axis::Y, widths[i]).value_or(room));
  }
  return heights;
}

std::optional<float> LinearLayout::ContentWidth() {
  std::vector<float> widths;
  for (const Item& item : Items()) {
    widths.push_back(item.Preferred(Axis::X).value_or(0));
  }
  return Extent(widths, Axis::X) + _padding.total().x;
}

std::optional<float> LinearLayout::ContentHeight(float width) {
  const std::vector<Item> items = Items();
  // The same widths that Arrange would give, so that texts are measured as they will wrap.
  const std::vector<float> widths = Widths(items, width - _padding.total().x);
  std::vector<float> heights;
  for (std::size_t i = 0; i < items.size(); ++i) {
    heights.push_back(items[i].Preferred(Axis::Y, widths[i]).value_or(0));
  }
  return Extent(heights, Axis::Y) + _padding.total().y;
}

void LinearLayout::Arrange(const Rect& area) {
  std::vector<Item> items = Items();
  if (_reverse) {
    // Reversed before measuring, so that the lengths match the items by index.
    std::reverse(items.begin(), items.end());
  }
  const Rect inner = _padding.Shrink(area);
  const std::vector<float> widths = Widths(items, inner.width);
  const std::vector<float> heights = Heights(items, widths, inner.height);
  // The alignment is the share of the free room that goes before the block: 0 left or bottom, 1
  // right or top.
  const auto aligned = [&](Vec2 size) { return inner.min() + (inner.size() - size) * _align; };

  const Vec2 block{Extent(widths, Axis::X), Extent(heights, Axis::Y)};
  float left = aligned(block).x;
  // Along the axis the block is aligned as a whole, across it each item by itself. A column of 30
  // and 20 with a gap of 10, at the top of 100, puts its items at 70 and 40.
  float top = aligned(block).y + block.y;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Vec2 size{widths[i], heights[i]};
    const Vec2 corner =
        _axis == Axis::X ? Vec2{left, aligned(size).y} : Vec2{aligned(size).x, top - size.y};
    items[i].Place({corner.x, corner.y, size.x, size.y});
    left += size.x + _gap;
    top -= size.y + _gap;
  }
}

void Grid::BindFields(FieldBinder& fields) {
  QX_BIND(fields, _cell, _columns, _gap, _padding);
  BindAlign(fields, _align);
}

void Grid::SetGap(Vec2 gap) {
  if (std::exchange(_gap, gap) != gap) {
    transform().MarkLayoutDirty();
  }
}

Vec2 Grid::CellSize(const std::vector<Item>& items) const {
  if (_cell || items.empty()) {
    return _cell.value_or(Vec2{});
  }
  const float width = items.front().Preferred(Axis::X).value_or(0);
  // The height is asked for at the width just found, so that a wrapping first child gives a cell
  // that fits it.
  return {width, items.front().Preferred(Axis::Y, width).value_or(0)};
}

int Grid::ColumnCount(float width, Vec2 cell) const {
  constexpr float kTolerance = 0.01f;
  // One gap is added because n cells have n - 1 gaps: 320 holds three cells of 100 with gaps of
  // 10. The tolerance keeps a rounding error from costing a column.
  const float room = width - _padding.total().x + _gap.x + kTolerance;
  return _columns > 0 ? _columns : std::max(1, FloorToInt(room / std::max(1.0f, cell.x + _gap.x)));
}

Vec2 Grid::BlockSize(int count, int columns, Vec2 cell) const {
  // Has to come before the division, since an empty grid may pass 0 columns.
  if (count == 0) {
    return {};
  }
  // Rounded up: 7 items in 3 columns take 3 rows.
  const int rows = (count + columns - 1) / columns;
  return (cell + _gap) * Vec2{static_cast<float>(columns), static_cast<float>(rows)} - _gap;
}

std::optional<float> Grid::ContentWidth() {
  const std::vector<Item> items = Items();
  const int count = std::ssize(items);
  // Without a fixed number of columns it asks for room for all items in one row.
  return BlockSize(count, _columns > 0 ? _columns : count, CellSize(items)).x + _padding.total().x;
}

std::optional<float> Grid::ContentHeight(float width) {
  const std::vector<Item> items = Items();
  const Vec2 cell = CellSize(items);
  return BlockSize(std::ssize(items), ColumnCount(width, cell), cell).y + _padding.total().y;
}

// A single row that is not full is aligned as it is.
void Grid::Arrange(const Rect& area) {
  const std::vector<Item> items = Items();
  const int count = std::ssize(items);
  const Vec2 cell = CellSize(items);
  // Zero only when there are no items, and then the loop that divides by it does not run.
  const int columns = std::min(ColumnCount(area.width, cell), count);
  const Vec2 block = BlockSize(count, columns, cell);
  const Rect inner = _padding.Shrink(area);
  const Vec2 corner = inner.min() + (inner.size() - block) * _align;
  for (int i = 0; i < count; ++i) {
    const int row = i / columns;
    // A last row that is not full starts at the left edge of the block.
    items[i].Place({corner.x + (cell.x + _gap.x) * (i % columns),
                    corner.y + block.y - cell.y - (cell.y + _gap.y) * row, cell.x, cell.y});
  }
}

}  // namespace qx
