// A list of any length that has nodes only for the rows in sight.
//
//   class MemberRow : public DynamicScrollItem<Ref<ClanMember>> { /* overrides Init */ };
//   class MemberScroll : public DynamicScroll<Ref<ClanMember>, MemberRow> {};
//
//   <RecyclingList name="members" behaviour="MemberScroll" itemPrefab="MemberRowCard"/>
//
// Rows are pooled: a row's `Init` sets everything on it that any element changes.
#pragma once

#include "ui/framework/scroll_rect_ex.h"

namespace qx {

struct Contexts;

// What does not depend on the type of the elements. A row's rectangle counts from the content's top
// left corner, with y running down.
class DynamicScrollBase : public ScrollRectEx {
 public:
  void BindFields(FieldBinder& fields) override;

  int count() const { return _itemsRectData.count(); }
  const Rect& GetItemRect(int index) const { return _itemsRectData[index]; }
  // Gives views to the rows that have come into sight, and takes those of the others. It runs by
  // itself whenever the list moves.
  void Oculision(Contexts& contexts, bool firstPass);

  static void PlaceRow(RectTransform& row, const Rect& rect);

  OptionalHandle<RectTransform> itemsContent;  // default: the content
  Template itemPrefab;
  float spacing = 0;
  float paddingTop = 0;
  float paddingBottom = 0;
  float paddingLeft = 0;
  float paddingRight = 0;
  // The content, and the rows of a vertical list, are as broad as the viewport.
  bool stretch = false;

 protected:
  virtual Template GetPrefab(int /*index*/) { return itemPrefab; }
  virtual Vec2 GetItemSize(int index);
  // `firstPass` is true for the rows that `Init` shows, and false for those scrolled into sight.
  virtual void OnInitItem(Contexts& contexts, int index, const Rect& rect, bool firstPass) = 0;
  // It was scrolled out of sight.
  virtual void OnRemoveItem(Contexts& contexts, int index) = 0;
  // Told of every row in every pass, in sight or not.
  virtual void ReportVisibility(Contexts& contexts, int index, bool isVisible) = 0;

  // An override calls this first.
  void OnCreate() override;
  // The views of the rows go back to the pool rather than down with the list.
  void OnDestroy() override;

  void BuildRows(Contexts& contexts, int count);
  void ClearRows();
  Node* ViewOf(int index) const { return _items[index].get(); }

 private:
  float LayOutRows(int count);
  void SizeContent(float length);
  void StretchToViewport();
  void ShowRow(Contexts& contexts, int index, int ordinal, bool firstPass);
  void HideRow(Contexts& contexts, int index);

  List<Handle<Node>> _items;
  List<Rect> _itemsRectData;
  // The widest and the tallest row so far; never reset.
  float _maxXItem = 0;
  float _maxYItem = 0;
  Contexts* _contexts = nullptr;
};

template <class T>
class DynamicScrollItem : public Widget {
 public:
  // An override calls this first: it puts the row in its place.
  virtual void Init(Contexts&, const T& /*obj*/, int /*index*/, const Rect& rect) {
    DynamicScrollBase::PlaceRow(transform(), rect);
  }
  // The row leaves the screen, and its node goes back to the pool.
  virtual void OnRemove(Contexts&, const T& /*obj*/, int /*index*/) {}
};

template <class T, class Item>
class DynamicScroll : public DynamicScrollBase {
 public:
  // Replaces all rows, and keeps the scroll position. Also for a list that is not shown yet.
  void Init(Contexts& contexts, List<T> newList) {
    Clear();
    _list = std::move(newList);
    BuildRows(contexts, _list.count());
  }
  void Clear() {
    ClearRows();
    _list.clear();
  }

  // Null while the row is out of sight.
  Item* GetItem(int index) const {
    Node* view = ViewOf(index);
    return view ? &view->Require<Item>() : nullptr;
  }
  const T& GetListItem(int index) const { return _list[index]; }
  const List<T>& list() const { return _list; }

 protected:
  void OnInitItem(Contexts& contexts, int index, const Rect& rect, bool /*firstPass*/) override {
    RowAt(index).Init(contexts, _list[index], index, rect);
  }
  void OnRemoveItem(Contexts& contexts, int index) override {
    RowAt(index).OnRemove(contexts, _list[index], index);
  }
  // Whether the element's row is in sight, after each move of the list.
  virtual void IsVisibleItem(Contexts&, const T& /*obj*/, int /*index*/, bool /*isVisible*/) {}

 private:
  DynamicScrollItem<T>& RowAt(int index) const { return *GetItem(index); }
  void ReportVisibility(Contexts& contexts, int index, bool isVisible) final {
    IsVisibleItem(contexts, _list[index], index, isVisible);
  }

  List<T> _list;
};

}  // namespace qx
