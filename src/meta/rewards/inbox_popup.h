// The inbox: the player's news and mails in the server's order, the chosen message's title, body
// and rewards, and the taking of those rewards. It edits the flags of the global inbox's records.
#pragma once

#include "engine/scene/template.h"
#include "platform/social_manager.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class ChestInfoPopup;
class ChestOpenInfoPopup;
class InboxItemButton;
class LocalizationText;
class RewardViewItem;
class ScrollView;
struct CurrencyRes;
struct InboxItem;
struct LibCurrency;

// One button of the community row, which shows the page of its network.
struct SocialButton {
  void BindFields(FieldBinder& fields);

  SocialButtonType type{};
  Handle<SocialLinkView> button;
};

class InboxPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  // The community pages of each language; content of the popup's template.
  std::vector<SocialLanguage> socialLanguages;

  // Lists the messages, shows the first and opens.
  void Init(Contexts& contexts);
  // Shows the row's message and marks it read.
  void SetView(InboxItemButton& row, bool scroll);
  void OnTap(InboxItemButton& row);
  // A single reward not yet taken is taken; a chest of any other shows what it holds.
  void OnTap(const LibCurrency& reward);
  // Takes the shown message's reward list.
  void OnTake();
  void OnBack() override { Dismiss(); }

  const List<Handle<InboxItemButton>>& items() const { return _items; }
  const List<Handle<RewardViewItem>>& rewards() const { return _rewards; }

 protected:
  void OnCreate() override;

 private:
  // Each button shows its network's page for the language, or hides; so does the row.
  void ShowSocialButtons(std::int32_t language);
  void ShowText(const InboxItem& item);
  void ShowRewards(const InboxItem& item);
  void AddRewardCell(const LibCurrency& reward, const InboxItem& item, bool top);
  void TakeSingle(const Ref<InboxItem>& item);
  void ShowReward(const Ref<InboxItem>& item, List<Ref<CurrencyRes>> data);
  // After the server credited the message's rewards.
  void MarkTaken(const Ref<InboxItem>& item);
  void RefreshRowOf(const Ref<InboxItem>& item);
  int IndexInInbox(const Ref<InboxItem>& item) const;

  Handle<Button> _closeButton, _tekeButton;
  Handle<Node> _inboxItemsContainer;
  Prefab<InboxItemButton> _inboxItemButtonPrefab;
  Handle<ScrollView> _scrollRect;
  Handle<LocalizationText> _title, _body;
  Handle<Node> _rewardsContainer;
  Handle<Node> _takeHint;
  Prefab<RewardViewItem> _rewardPrefab;
  Handle<Node> _socialButtonsContainer;
  std::vector<SocialButton> _socialButtons;
  Handle<ChestInfoPopup> _chestInfoPopup;
  Handle<ChestOpenInfoPopup> _chestOpenInfoPopup;

  Handle<InboxItemButton> _currentItem;
  List<Handle<InboxItemButton>> _items;
  List<Handle<RewardViewItem>> _rewards;
  // The messages whose rewards are asked for, so that a second tap meanwhile asks for nothing.
  List<Ref<InboxItem>> _taking;
};

}  // namespace qx
