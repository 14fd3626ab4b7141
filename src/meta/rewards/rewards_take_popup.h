// Lists several rewards and, when the player takes them, applies the server's answers for them. A
// chest among them is opened on the chest display, as a chest bought in the shop is. The main
// menu holds one for the first-buy bonus.
#pragma once

#include "engine/scene/template.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class ChestOpenInfoPopup;
class RewardViewItem;
struct CurrencyRes;
struct LibCurrency;

class RewardsTakePopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  // The i-th answer is applied with the i-th reward's view as the source of its effect.
  void Init(Contexts& contexts, const List<Ref<LibCurrency>>& rewards,
            List<Ref<CurrencyRes>> rewardsRes);
  // Applies every answer once, and closes; the chests then open one after the other.
  void OnTake();
  void OnBack() override { OnTake(); }

  const List<Handle<RewardViewItem>>& rewardItems() const { return _rewardItems; }

 protected:
  void OnCreate() override;

 private:
  Handle<Button> _takeButton;
  OptionalHandle<ChestOpenInfoPopup> _chestOpenInfoPopup;  // none: chests are credited unopened
  Handle<Node> _rewardsGriid;
  Prefab<RewardViewItem> _rewardPrefab;
  List<Handle<RewardViewItem>> _rewardItems;
  List<Ref<CurrencyRes>> _rewardsRes;
};

}  // namespace qx
