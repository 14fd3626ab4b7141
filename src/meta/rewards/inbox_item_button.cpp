/*
 * Shows one inbox message as a list row and reports taps on it to its owner through a callback.
 * The row shares the message record with the owner, so a change of the record's flags shows after
 * the next Refresh. The count of messages for the badges reads the same flags.
 */
#include "meta/rewards/inbox_item_button.h"

#include "data/rest/inbox.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "ui/framework/format_utils.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/time_utils.h"

namespace qx {

QX_BEHAVIOUR(InboxItemButton);
QX_FIELDS(InboxItemButton, Behaviour, _button, _selection, _okObject, _newObject, _title, _date,
          _dateSelection);

void InboxItemButton::OnCreate() {
  _button->onClick.Connect(this, &InboxItemButton::OnTap);
}

std::string InboxItemButton::DateText(std::int64_t date) {
  return FormatUtils::DayMonthYear(TimeUtils::ToDateTime(date));
}

void InboxItemButton::Init(Ref<InboxItem> item, TapAction action) {
  _item = std::move(item);
  _action = std::move(action);
  _title->SetTextList(_item->title);
  const std::string date = DateText(_item->date);
  _date->SetText(date);
  _dateSelection->SetText(date);
  Refresh();
}

void InboxItemButton::Refresh() {
  const bool hasReward = _item->reward || !_item->rewards.empty();
  // A message that is read but still has a reward waiting shows neither mark. Unread gives the new
  // mark, and read with nothing left to take gives the ok mark.
  _okObject->SetActive(_item->readed && (_item->taked || !hasReward));
  _newObject->SetActive(!_item->readed);
}

// The shown row takes no taps until Unselect, so its message is not opened a second time.
void InboxItemButton::Select() {
  _selection->SetActive(true);
  _button->SetInteractable(false);
}

void InboxItemButton::Unselect() {
  _selection->SetActive(false);
  _button->SetInteractable(true);
}

void InboxItemButton::OnTap() {
  if (_action) {
    _action(*this);
  }
  Select();
}

// A read message still counts while its single reward waits; one with a reward list does not.
int UntakenInboxCount(const List<Ref<InboxItem>>& items) {
  int count = 0;
  for (const Ref<InboxItem>& item : items) {
    // The two conditions are joined by "or", so an unread message with a waiting reward adds 1 and
    // not 2.
    count += !item->readed || (item->reward && !item->taked);
  }
  return count;
}

}  // namespace qx
