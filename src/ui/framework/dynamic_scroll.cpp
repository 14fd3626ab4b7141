/*
 * Lays out a rectangle for every row up front, but spawns nodes only for the rows that overlap the
 * viewport. Building measures the rows, sizes the content and runs a first visibility pass; later
 * passes follow each move of the list. The rectangles and the views are parallel lists with one
 * index, so old rows must be cleared before new ones are built.
 */
#include "ui/framework/dynamic_scroll.h"

#include "engine/scene/stage.h"
#include "ui/framework/transform_extensions.h"

namespace qx {

void DynamicScrollBase::BindFields(FieldBinder& fields) {
  ScrollRectEx::BindFields(fields);
  QX_BIND(fields, itemsContent, itemPrefab, spacing, paddingTop, paddingBottom, paddingLeft,
          paddingRight, stretch);
  if (!itemsContent) {
    itemsContent = &content();
  }
}

void DynamicScrollBase::OnCreate() {
  onValueChanged.Connect(this, [this](Vec2) {
    // The list can move before it was ever filled, and then there are no contexts to pass on.
    if (_contexts) {
      Oculision(*_contexts, /*firstPass=*/false);
    }
  });
}

void DynamicScrollBase::OnDestroy() {
  ClearRows();
}

Vec2 DynamicScrollBase::GetItemSize(int index) {
  return GetPrefab(index).prototype().Require<RectTransform>().size();
}

void DynamicScrollBase::PlaceRow(RectTransform& row, const Rect& rect) {
  row.SetAnchors({0, 1}, {0, 1});
  row.SetPivot({0.5f, 0.5f});
  row.SetSize(rect.size());
  // Anchored positions run up while row rectangles run down, hence the minus: a row at y 110 with
  // height 100 has its centre at -160.
  row.SetAnchoredPosition({rect.center().x, -rect.center().y});
}

void DynamicScrollBase::BuildRows(Contexts& contexts, int count) {
  // Kept for the passes that scrolling starts, so the contexts must outlive the list's use.
  _contexts = &contexts;
  // The viewport needs its final size before the first pass compares rows with it.
  TransformExtensions::SettleLayout(viewport());
  SizeContent(LayOutRows(count));
  _items.resize(count);
  Oculision(contexts, /*firstPass=*/true);
}

// Gives where the last row ends.
float DynamicScrollBase::LayOutRows(int count) {
  // In a vertical list with paddingTop 10, spacing 5 and rows 100 high, the first row spans 10 to
  // 110 and the second 115 to 215, so 215 is returned. An empty list returns the padding alone.
  float end = vertical() ? paddingTop : paddingLeft;
  for (int i = 0; i < count; ++i) {
    const Vec2 size = GetItemSize(i);
    Rect rect{0, 0, size.x, size.y};
    if (vertical()) {
      rect.x = paddingLeft;
      rect.y = end + (i == 0 ? 0 : spacing);
      end = rect.max().y;
    } else if (horizontal()) {
      rect.x = end + (i == 0 ? paddingLeft : spacing);
      rect.y = paddingTop;
      end = rect.max().x;
    }
    _itemsRectData.push_back(rect);
    _maxXItem = std::max(_maxXItem, size.x);
    _maxYItem = std::max(_maxYItem, size.y);
  }
  return end;
}

void DynamicScrollBase::SizeContent(float length) {
  if (vertical()) {
    content().SetSize({paddingLeft + _maxXItem + paddingRight, length + paddingBottom});
  } else if (horizontal()) {
    content().SetSize({length + paddingRight, paddingTop + _maxYItem + paddingBottom});
  }
}

void DynamicScrollBase::StretchToViewport() {
  if (!vertical()) {
    content().SetHeight(viewport().height());
    return;
  }
  content().SetWidth(viewport().width());
  const float width = viewport().width() - paddingLeft - paddingRight;
  // This runs in every pass, so it stops early once the width fits. A viewport of 400 with 20 of
  // padding on either side gives rows of 360.
  if (count() == 0 || _itemsRectData.front().width == width) {
    return;
  }
  for (int i = 0; i < count(); ++i) {
    _itemsRectData[i].width = width;
    if (Node* view = ViewOf(i)) {
      PlaceRow(view->Require<RectTransform>(), _itemsRectData[i]);
    }
  }
}

void DynamicScrollBase::Oculision(Contexts& contexts, bool firstPass) {
  if (stretch) {
    StretchToViewport();
  }
  const Vec2 moved = content().anchoredPosition();
  // The window in the rows' own coordinates: content moved up by 300 makes it start at y 300.
  const Rect viewMainRect{-moved.x, moved.y, viewport().width(), viewport().height()};
  int ordinal = 0;
  for (int i = 0; i < count(); ++i) {
    const bool visible = viewMainRect.Overlaps(_itemsRectData[i]);
    // Reported before the view is spawned or returned, so a row just come into sight has no view
    // yet at this point.
    ReportVisibility(contexts, i, visible);
    if (visible) {
      ShowRow(contexts, i, ordinal++, firstPass);
    } else {
      HideRow(contexts, i);
    }
  }
}

void DynamicScrollBase::ShowRow(Contexts& contexts, int index, int ordinal, bool firstPass) {
  if (!ViewOf(index)) {
    Node& view = stage().pools().Spawn(GetPrefab(index), itemsContent->node());
    // Stored before OnInitItem, which finds the row through this entry. The ordinal counts the
    // visible rows before it and keeps siblings in list order.
    _items[index] = &view;
    view.SetSiblingIndex(ordinal);
    OnInitItem(contexts, index, Rect(_itemsRectData[index]), firstPass);
  }
}

void DynamicScrollBase::HideRow(Contexts& contexts, int index) {
  if (Node* view = ViewOf(index)) {
    // The row hears of its removal while it still has its view.
    OnRemoveItem(contexts, index);
    stage().pools().Despawn(*view);
    _items[index] = nullptr;
  }
}

void DynamicScrollBase::ClearRows() {
  _itemsRectData.clear();
  // Views return to the pool before DestroyChildren takes what is left under the content.
  // OnRemoveItem is not called here.
  for (const Handle<Node>& view : std::exchange(_items, {})) {
    if (view) {
      stage().pools().Despawn(*view);
    }
  }
  itemsContent->node().DestroyChildren();
}

}  // namespace qx
