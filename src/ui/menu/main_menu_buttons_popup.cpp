/*
 * Runs the menu that leads to the inbox, the friends, the settings and the entry of a promo code.
 * Init fills both badges and then shows the menu; while it is enabled, a listener refreshes the
 * badges that a change names. Inbox, friends and settings open their popup and hide the menu. A
 * promo code takes a longer way: the menu is dismissed, the shared input asks for the code, the
 * server is called, and its answer leads to rewards or a message, without needing the menu any
 * more.
 */
#include "ui/menu/main_menu_buttons_popup.h"

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/rest/inbox.h"
#include "data/rest/promo.h"
#include "engine/ui/button.h"
#include "meta/rewards/chest_open_info_popup.h"
#include "meta/rewards/inbox_item_button.h"
#include "meta/rewards/inbox_popup.h"
#include "meta/rewards/reward_sequence.h"
#include "platform/analytics_manager.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "social/friends/friends_popup.h"
#include "ui/framework/status_views.h"
#include "ui/menu/promo_code_text.h"
#include "ui/menu/settings_popup.h"

namespace qx {
namespace {

constexpr char kPromoCodeTitle[] = "str_promo_code_title";

// The message of a refused code; none for a result that this client does not know.
const char* RefusalBody(std::int32_t resCode) {
  switch (static_cast<PromoCodeResult>(resCode)) {
    case PromoCodeResult::INVALID:
      return "str_promo_code_invalid_body";
    case PromoCodeResult::EXPIRED:
      return "str_promo_code_expire_body";
    case PromoCodeResult::ALREADY_ACTIVATED:
      return "str_promo_code_already_activate_body";
    default:
      return nullptr;
  }
}

}  // namespace

QX_BEHAVIOUR(MainMenuButtonsPopup);
QX_FIELDS(MainMenuButtonsPopup, PopupController, _closeButton, _promoCodeButton,
          _chestOpenInfoPopup, _inboxButton, _inboxBadge, _inboxPopup, _friendsButton,
          _friendsBadge, _friendsPopup, _settingsButton, _settingsPopup);

void MainMenuButtonsPopup::OnCreate() {
  _closeButton->onClick.Connect(this, &MainMenuButtonsPopup::OnBack);
  _promoCodeButton->onClick.Connect(this, &MainMenuButtonsPopup::OnPromoCode);
  _inboxButton->onClick.Connect(this, &MainMenuButtonsPopup::OnInbox);
  _friendsButton->onClick.Connect(this, &MainMenuButtonsPopup::OnFriends);
  _settingsButton->onClick.Connect(this, &MainMenuButtonsPopup::OnSettings);
}

void MainMenuButtonsPopup::OnEnable() {
  PopupController::OnEnable();
  // Kept so that OnDisable takes the listener off the same context that it was added to.
  _listening = &contexts().global;
  _listening->badgeRefreshEntity()->AddBadgeRefreshListener(this);
}

void MainMenuButtonsPopup::OnDisable() {
  PopupController::OnDisable();
  // The exchange empties `_listening`, so a disable without an enable before it removes nothing,
  // and no listener is removed twice.
  if (GlobalContext* global = std::exchange(_listening, nullptr)) {
    global->badgeRefreshEntity()->RemoveBadgeRefreshListener(this);
  }
}

void MainMenuButtonsPopup::OnBadgeRefresh(GlobalEntity&, BadgeRefreshType value) {
  // The value is a set of flags and may name both badges at once, hence two separate tests.
  if (HasFlag(value, BadgeRefreshType::INBOX)) {
    RefreshInboxBadge();
  }
  if (HasFlag(value, BadgeRefreshType::FRIENDS)) {
    RefreshFriendsBadge();
  }
}

void MainMenuButtonsPopup::RefreshFriendsBadge() {
  const ProfileContext& profile = contexts().profile;
  // Without invites in the profile the count is 0, which hides the badge.
  _friendsBadge->Set(profile.hasFriendsInvites() ? profile.friendsInvites().invites.count() : 0);
}

void MainMenuButtonsPopup::RefreshInboxBadge() {
  _inboxBadge->Set(UntakenInboxCount(contexts().global.inbox().items));
}

void MainMenuButtonsPopup::Init(Contexts& contexts) {
  PopupController::Init(contexts);
  RefreshInboxBadge();
  RefreshFriendsBadge();
  Show();
}

void MainMenuButtonsPopup::OnInbox() {
  // A tap that arrives while the menu is already closing is dropped, here and in the three
  // handlers below; otherwise a second popup could open beside the one already chosen.
  if (isClosing()) {
    return;
  }
  _inboxPopup->Init(contexts());
  Hide();
}

void MainMenuButtonsPopup::OnFriends() {
  if (isClosing()) {
    return;
  }
  _friendsPopup->Init(contexts(), {});
  Hide();
}

void MainMenuButtonsPopup::OnSettings() {
  if (isClosing()) {
    return;
  }
  _settingsPopup->Init(contexts());
  Hide();
}

void MainMenuButtonsPopup::OnPromoCode() {
  if (isClosing()) {
    return;
  }
  // A reference to the contexts themselves, so that the lambdas below can capture it and need no
  // `this`.
  Contexts& contexts = this->contexts();
  // The answer may come after the menu is gone: it holds the contexts and a handle only.
  const Handle<ChestOpenInfoPopup> display = _chestOpenInfoPopup;
  const auto activate = [&contexts, display](const std::string& code) {
    // The handler takes its own copy of `code`, because the parameter is a reference that may be
    // gone when the answer comes, and the analytics event still needs the text.
    RestOf(contexts).PromoCodeActivate(
        code, [&contexts, display, code](const Ref<PromoCodeActivateRes>& answer) {
          OnPromoCodeAnswer(contexts, display, code, *answer);
        });
  };
  // The input is opened from the callback of Dismiss, whereas the other handlers open their popup
  // first and hide the menu after it.
  Dismiss([activate] {
    SharedUI().input->Init(activate, {}, kPromoCodeTitle, "str_promo_code_input_body",
                           "str_activate", "str_promo_code_input_placeholder",
                           InputField::ContentType::Standard, PromoCodeText::IsComplete,
                           PromoCodeText::Format);
  });
}

// Works from its arguments alone, since the menu may be gone by now. Only an activated code is
// logged and leads to rewards. A refused one shows its message under the same title as the input,
// and a result for which RefusalBody gives null shows nothing.
void MainMenuButtonsPopup::OnPromoCodeAnswer(Contexts& contexts, Handle<ChestOpenInfoPopup> display,
                                             const std::string& code,
                                             const PromoCodeActivateRes& answer) {
  if (answer.resCode == static_cast<std::int32_t>(PromoCodeResult::ACTIVATED)) {
    AnalyticsManager::LogEvent("Promo code activate", {{"code", code}});
    ShowRewards(contexts, std::move(display), answer.rewards);
  } else if (const char* body = RefusalBody(answer.resCode)) {
    SharedUI().info->Init({}, kPromoCodeTitle, body, "str_yes");
  }
}

void MainMenuButtonsPopup::ShowRewards(Contexts& contexts, Handle<ChestOpenInfoPopup> display,
                                       List<Ref<CurrencyRes>> rewards) {
  // The profile is saved from the callback handed to the sequence, not here; it captures only the
  // contexts, for the same reason as the handlers above.
  RewardSequence::Take(contexts, std::move(display), std::move(rewards), /*source=*/{},
                       [&contexts] { ProfileExtension::Save(contexts); });
}

}  // namespace qx
