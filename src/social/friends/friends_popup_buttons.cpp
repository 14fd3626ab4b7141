/*
 * A small menu of actions for one clan member, placed next to that member's row. InitClan stores
 * the member and role, asks ActionsFor which buttons apply, places the menu and shows it; the
 * button handlers then work on the stored member. The profile and the role popup open after the
 * menu has hidden, whereas adding, excluding and buying premium keep it open until their callback
 * dismisses it.
 */
#include "social/friends/friends_popup_buttons.h"

#include "core/bootstrap_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/meta/lib_clan.h"
#include "data/rest/clan.h"
#include "data/rest/friends.h"
#include "ecs/profile/profile_context.h"
#include "engine/scene/stage.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "meta/shop/first_buy_bonus.h"
#include "meta/shop/iap_manager.h"
#include "meta/shop/shop_extension.h"
#include "meta/shop/shop_offer_ui.h"
#include "profile/profile_support.h"
#include "social/clans/clan_role_popup.h"
#include "social/clans/clan_rules.h"
#include "social/friends/friends_profile_popup.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/localization_text.h"

namespace qx {
namespace {

// Below this share of the screen's height the menu stands above its row.
constexpr float kMenuFlipHeight = 0.5f;

// Looks in three places: friends, requests, which holds bare ids, and the invitations received. A
// list that is missing counts as not holding the user.
bool IsFriendOrAsked(const ProfileContext& profile, const String& userId) {
  const auto isUser = [&](const Ref<FriendInfoData>& each) { return each->userId == userId; };
  if (profile.hasFriends() &&
      (profile.friends().friends.Find(isUser) || profile.friends().requests.Contains(userId))) {
    return true;
  }
  return profile.hasFriendsInvites() && profile.friendsInvites().invites.Find(isUser);
}

}  // namespace

QX_BEHAVIOUR(FriendsPopupButtons);
QX_FIELDS(FriendsPopupButtons, PopupController, closeButton, menu, profileButton, addFriendButton,
          excludeButton, roleButton, premiumButton, friendsProfilePopup, clanRolePopup);

void FriendsPopupButtons::OnCreate() {
  closeButton->onClick.Connect(this, [this] { Dismiss(); });
  profileButton->onClick.Connect(this, &FriendsPopupButtons::OnProfile);
  addFriendButton->onClick.Connect(this, &FriendsPopupButtons::OnAddFriend);
  excludeButton->onClick.Connect(this, &FriendsPopupButtons::OnExclude);
  roleButton->onClick.Connect(this, &FriendsPopupButtons::OnRole);
  premiumButton->onClick.Connect(this, &FriendsPopupButtons::BuyClanPremium);
}

// Exclusion and roles only within the own clan: the server would refuse them for another.
ClanMemberActions FriendsPopupButtons::ActionsFor(const ProfileContext& profile,
                                                  const String& ownUserId,
                                                  const FriendInfoData& member,
                                                  ClanRoleType memberRole, bool memberPremium) {
  // A player without a clan has an empty clan id, and two such players would compare equal; the
  // test for an empty id keeps them from passing as clan mates.
  const String& ownClan = profile.clanCurrent().clanId;
  const ClanRoleType ownRole = profile.clanCurrent().role;
  const bool self = member.userId == ownUserId;
  const bool mate = !ownClan.empty() && member.clanId == ownClan;
  return {.profile = true,
          .exclude = mate && !self && memberRole < ownRole,
          .role = mate && ClanRules::ChangesRoles(ownRole) &&
                  (memberRole != ClanRoleType::OWNER || self),
          .addFriend = mate && !self && !IsFriendOrAsked(profile, member.userId),
          .premium = mate && !self && !memberPremium};
}

void FriendsPopupButtons::InitClan(Contexts& contexts, const Rect& row, Ref<FriendInfoData> member,
                                   ClanRoleType clanRoleType, bool clanPremium) {
  PopupController::Init(contexts);
  // Stored before the actions are worked out, which read it through *current; the member must
  // therefore not be null.
  current = std::move(member);
  currentRole = clanRoleType;
  const ClanMemberActions actions =
      ActionsFor(contexts.profile, RestOf(contexts).UserId, *current, clanRoleType, clanPremium);
  profileButton->SetActive(actions.profile);
  excludeButton->SetActive(actions.exclude);
  roleButton->SetActive(actions.role);
  addFriendButton->SetActive(actions.addFriend);
  premiumButton->SetActive(actions.premium);
  // Placed after the buttons are switched, since the number of visible ones can change the menu's
  // height.
  PlaceBeside(row);
  Show();
}

// The pivot is the edge that touches the row. On a screen 1000 high, a row centred at 700 is above
// 500, so the menu's top edge meets the row's lower edge and it hangs down; a row centred at 300
// has the menu's bottom edge on its upper edge. This keeps the menu towards the roomier side.
void FriendsPopupButtons::PlaceBeside(const Rect& row) {
  RectTransform& panel = menu->Require<RectTransform>();
  const bool below = row.center().y > kMenuFlipHeight * stage().Get<Ui>().screenSize().y;
  panel.SetPivot({0.5f, below ? 1.0f : 0.0f});
  panel.RebuildLayout();
  menu->SetPosition({row.center().x, below ? row.min().y : row.max().y});
}

// The member and role are copied into the action, which runs after hiding and so does not depend
// on what the menu holds by then.
void FriendsPopupButtons::OnProfile() {
  const Ref<FriendInfoData> member = current;
  const ClanRoleType role = currentRole;
  Contexts* shared = &contexts();
  const Handle<FriendsProfilePopup> profile = friendsProfilePopup;
  Hide([shared, profile, member, role] {
    if (profile) {
      profile->Init(*shared, member, role);
    }
  });
}

void FriendsPopupButtons::OnAddFriend() {
  const Handle<FriendsPopupButtons> self = this;
  RestOf(contexts()).FriendsInvite(current->userId, [self](const Ref<FriendsInviteRes>& answer) {
    // An earlier invitation counts as success, as the player's wish is already met. The
    // notification is shared and appears even if the menu has gone; just the dismissal needs the
    // handle.
    SharedUI().notification->Init(answer->invited || answer->alreadyInvited
                                      ? "str_member_invite_sent"
                                      : "str_member_invite_failed");
    if (self) {
      self->Dismiss();
    }
  });
}

// The member is copied, so the question and the request concern the same person whatever the menu
// shows later. Saying no runs an empty action and leaves the menu open.
void FriendsPopupButtons::OnExclude() {
  const Handle<FriendsPopupButtons> self = this;
  Contexts* shared = &contexts();
  const Ref<FriendInfoData> member = current;
  SharedUI().dialog->Init(
      {},
      [self, shared, member] {
        // The clan id is read when the player confirms, not when the question opens.
        RestOf(*shared).ClanRemoveUser(shared->profile.clanCurrent().clanId, member->userId,
                                       member->name, [self](const Ref<ClanRemoveUserRes>&) {
                                         if (self) {
                                           self->Dismiss();
                                         }
                                       });
      },
      {}, "str_clans", Localize("str_clan_remove_shure", ClanRules::PlainText(member->name)),
      "str_no", "str_yes", false);
}

void FriendsPopupButtons::OnRole() {
  const Ref<FriendInfoData> member = current;
  Contexts* shared = &contexts();
  const Handle<ClanRolePopup> popup = clanRolePopup;
  // The popup's handle is copied and tested, because it is used after the menu has finished
  // hiding.
  Hide([shared, popup, member] {
    if (popup) {
      popup->Init(*shared, member);
    }
  });
}

// The same purchase as the premium screen's gift, for this one member.
void FriendsPopupButtons::BuyClanPremium() {
  const Handle<FriendsPopupButtons> self = this;
  Contexts* shared = &contexts();
  const Ref<FriendInfoData> member = current;
  // Read once, so that the price on the confirm button and the purchase refer to the same item.
  const int sku = LibraryOf(*shared).clan->premiumSku;
  SharedUI().dialog->Init(
      {},
      [self, shared, member, sku] {
        // Tested at the moment of confirming, since a holiday may begin or end while the dialog is
        // open.
        const bool holiday = HolidaySystem::IsRunning(shared->profile);
        // The purchase names the member's user id as the receiver, not the player's own.
        IAPManager::Instance().Purchase(member->userId, sku, IAPType::CLAN_PREMIUM, 0, holiday,
                                        [self, shared](bool) {
                                          if (self) {
                                            self->Dismiss();
                                          }
                                          // Stands outside the handle's test, so the bonus is
                                          // checked even when the menu is already gone.
                                          ShopExtension::CheckFirstBuyBonus(*shared);
                                        });
      },
      {}, "str_purchase_header",
      Localize("str_purchase_clan_premium_gift", ClanRules::PlainText(member->name)), "str_no",
      OfferStorePrice(*shared, sku), false);
}

}  // namespace qx
