// One row of the inbox list: a message's title and date, whether it is new or done, and whether it
// is the one shown.
#pragma once

#include <functional>

#include "engine/base/list.h"
#include "engine/scene/behaviour.h"

namespace qx {

class Button;
class Label;
class LocalizationText;
struct InboxItem;

class InboxItemButton : public Behaviour {
 public:
  using TapAction = std::function<void(InboxItemButton& row)>;

  void BindFields(FieldBinder& fields) override;

  void Init(Ref<InboxItem> item, TapAction action);
  // The marks, after the message's flags changed.
  void Refresh();
  void Select();
  void Unselect();
  // Calls the action, then selects itself.
  void OnTap();

  const Ref<InboxItem>& Item() const { return _item; }

  // The local date of a message sent at `date` (Unix milliseconds), day first, the year in full.
  static std::string DateText(std::int64_t date);

 protected:
  void OnCreate() override;

 private:
  Handle<Button> _button;
  Handle<Node> _selection, _okObject, _newObject;
  Handle<LocalizationText> _title;
  Handle<Label> _date, _dateSelection;
  TapAction _action;
  Ref<InboxItem> _item;
};

// Messages that the badges count: the unread ones, and read ones whose single reward waits.
int UntakenInboxCount(const List<Ref<InboxItem>>& items);

}  // namespace qx
