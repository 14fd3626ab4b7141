// Lists several rewards and, when the player takes them, applies the server's answers for them. A
// chest among them is opened on the chest display, as a chest bought in the shop is. The main
// menu holds one for the first-buy bonus, and tells on it the rewards left untold.
#pragma once

#include "engine/scene/template.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class ChestOpenInfoPopup;
class RewardViewItem;
struct CurrencyRes;
struct LibCurrency;
struct UntoldReward;

class RewardsTakePopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  // The i-th answer is applied with the i-th reward's view as the source of its effect.
  void Init(Contexts& contexts, const List<Ref<LibCurrency>>& rewards,
            List<Ref<CurrencyRes>> rewardsRes);
  // Shows a reward that the profile holds already: a chest's opening on the chest display, else
  // the popup, whose take then only plays its chests' openings.
  void Tell(Contexts& contexts, const UntoldReward& reward);
  // Applies every answer once, and closes; the chests then open one after the other.
  void OnTake();
  void OnBack() override { OnTake(); }

  const List<Handle<RewardViewItem>>& rewardItems() const { return _rewardItems; }
  // Its chest display shows an opening.
  bool isOpening() const;

 protected:
  void OnCreate() override;

 private:
  void Fill(Contexts& contexts, const List<Ref<LibCurrency>>& rewards,
            List<Ref<CurrencyRes>> rewardsRes);

  Handle<Button> _takeButton;
  OptionalHandle<ChestOpenInfoPopup> _chestOpenInfoPopup;  // none: chests are credited unopened
  Handle<Node> _rewardsGriid;
  Prefab<RewardViewItem> _rewardPrefab;
  List<Handle<RewardViewItem>> _rewardItems;
  List<Ref<CurrencyRes>> _rewardsRes;
  int _untold = 0;         // the popup's note among the untold rewards
  bool _credited = false;  // told only: the profile holds its rewards
};

}  // namespace qx
