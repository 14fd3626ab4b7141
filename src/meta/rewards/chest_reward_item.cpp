/*
 * Shows one entry of a chest's contents by switching on the look of its kind and the others off,
 * then writing the amount into that look's label if it has one.
 */
#include "meta/rewards/chest_reward_item.h"

#include "engine/text/format.h"
#include "engine/ui/label.h"

namespace qx {

QX_BEHAVIOUR(ChestRewardItem);
QX_FIELDS(ChestRewardItem, Widget, values);

void ChestRewardItem::ChestRewardItemValue::BindFields(FieldBinder& fields) {
  QX_BIND(fields, type, container, count);
}

std::string ChestRewardItem::CountText(ChestRewardItemType type, int min, int max) {
  switch (type) {
    case ChestRewardItemType::GOLD:
    case ChestRewardItemType::CRYSTAL:
      // Just the upper bound shows: a range of 50 to 80 reads "80".
      return std::to_string(max);
    case ChestRewardItemType::EMPTY:
      return {};
    default:
      return min == max ? Format("x{0}", max) : Format("x{0}~{1}", min, max);
  }
}

void ChestRewardItem::Init(ChestRewardItemType type, int min, int max) {
  for (const ChestRewardItemValue& value : values) {
    const bool shown = value.type == type;
    value.container->SetActive(shown);
    if (shown && value.count) {
      value.count->SetText(CountText(type, min, max));
    }
  }
}

}  // namespace qx
