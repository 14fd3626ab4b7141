// Lists several rewards and, when the player takes them, applies the server's answers for them.
// The main menu holds one for the first-buy bonus.
#pragma once

#include "engine/scene/template.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class RewardViewItem;
struct CurrencyRes;
struct LibCurrency;

class RewardsTakePopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  // The i-th answer is applied with the i-th reward's view as the source of its effect.
  void Init(Contexts& contexts, const List<Ref<LibCurrency>>& rewards,
            List<Ref<CurrencyRes>> rewardsRes);
  // Applies every answer once, and closes.
  void OnTake();
  void OnBack() override { OnTake(); }

  const List<Handle<RewardViewItem>>& rewardItems() const { return _rewardItems; }

 protected:
  void OnCreate() override;

 private:
  Handle<Button> _takeButton;
  Handle<Node> _rewardsGriid;
  Prefab<RewardViewItem> _rewardPrefab;
  List<Handle<RewardViewItem>> _rewardItems;
  List<Ref<CurrencyRes>> _rewardsRes;
};

}  // namespace qx
