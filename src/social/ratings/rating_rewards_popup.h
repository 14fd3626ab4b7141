// What the places of one rating earn, a row for each band of places; a chest opens its contents.
#pragma once

#include "data/meta/lib_rating.h"
#include "engine/scene/template.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class ChestInfoPopup;
class RatingRewardItemView;

class RatingRewardsPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, const LibRating& rating);
  void OnBack() override { Dismiss(); }
  void OnTap(const LibCurrency& reward);

 protected:
  void OnCreate() override;

 private:
  Handle<Button> _closeButton;
  Handle<Node> _itemsGrid;
  Prefab<RatingRewardItemView> _itemPrefab;
  Handle<Node> _emptyText;
  Handle<ChestInfoPopup> _chestInfoPopup;
};

}  // namespace qx
