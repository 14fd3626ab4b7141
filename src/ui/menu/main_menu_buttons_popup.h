// The battle tab's side menu: the entries that lead away from battles. It holds the inbox, the
// friends, the promo code, which the server judges and whose rewards it credits, and the settings.
#pragma once

#include "ecs/global/global_context.h"
#include "engine/base/handle.h"
#include "engine/base/list.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class BadgeView;
class Button;
class ChestOpenInfoPopup;
class FriendsPopup;
class InboxPopup;
class SettingsPopup;
struct CurrencyRes;
struct PromoCodeActivateRes;

class MainMenuButtonsPopup : public PopupController, public IBadgeRefreshListener {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts);
  void OnBack() override { Dismiss(); }

  // Keeps the counts of the inbox and of the friend invitations while the menu is open.
  void OnBadgeRefresh(GlobalEntity& entity, BadgeRefreshType value) override;

  // Closes the menu and opens the inbox.
  void OnInbox();
  // Closes the menu and opens the friends.
  void OnFriends();
  // Closes the menu and asks for a code, which is sent once it has its whole form.
  void OnPromoCode();
  // Closes the menu and opens the settings.
  void OnSettings();

  // What the server said of `code`: a message for a code that it refused, the rewards of one that
  // it accepted, and nothing for a result that this client does not know.
  static void OnPromoCodeAnswer(Contexts& contexts, Handle<ChestOpenInfoPopup> display,
                                const std::string& code, const PromoCodeActivateRes& answer);
  // Credits `rewards` in their order; each chest opens on `display` before the next is credited.
  // The profile is saved after the last.
  static void ShowRewards(Contexts& contexts, Handle<ChestOpenInfoPopup> display,
                          List<Ref<CurrencyRes>> rewards);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RefreshInboxBadge();
  void RefreshFriendsBadge();

  Handle<Button> _closeButton, _promoCodeButton;
  Handle<ChestOpenInfoPopup> _chestOpenInfoPopup;
  Handle<Button> _inboxButton;
  Handle<BadgeView> _inboxBadge;
  Handle<InboxPopup> _inboxPopup;
  Handle<Button> _friendsButton;
  Handle<BadgeView> _friendsBadge;
  Handle<FriendsPopup> _friendsPopup;
  GlobalContext* _listening = nullptr;
  Handle<Button> _settingsButton;
  Handle<SettingsPopup> _settingsPopup;
};

}  // namespace qx
