// One row of a chest's contents: the look of its kind, with the amount or range that it gives.
#pragma once

#include "engine/ui/widget.h"
#include "meta/rewards/chest_source.h"

namespace qx {

class Label;

class ChestRewardItem : public Widget {
 public:
  // The prepared look of one kind.
  struct ChestRewardItemValue {
    void BindFields(FieldBinder& fields);

    ChestRewardItemType type{};
    Handle<Node> container;
    OptionalHandle<Label> count;  // none for EMPTY
  };

  void BindFields(FieldBinder& fields) override;

  void Init(ChestRewardItemType type, int min, int max);

  // "x5" or "x2~5" for units and cosmetics, the bare number for gold and crystals.
  static std::string CountText(ChestRewardItemType type, int min, int max);

  List<ChestRewardItemValue> values;
};

}  // namespace qx
