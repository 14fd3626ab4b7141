// The action menu of a player's row, shown beside the row: the player's profile, an invitation to
// become friends, and for a member of the own clan the exclusion, the role change and the gift of
// clan premium. It is the only way to roles, exclusion and the gift.
#pragma once

#include "data/rest/clan_info.h"
#include "engine/math/vector.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class ClanRolePopup;
class FriendsProfilePopup;
class ProfileContext;
struct FriendInfoData;

// What the menu offers for a member of a clan.
struct ClanMemberActions {
  bool profile = true;
  bool exclude = false;
  bool role = false;
  bool addFriend = false;
  bool premium = false;

  bool operator==(const ClanMemberActions&) const = default;
};

class FriendsPopupButtons : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  // For a member of the shown clan, with the member's role and premium mark.
  void InitClan(Contexts& contexts, const Rect& row, Ref<FriendInfoData> member,
                ClanRoleType clanRoleType, bool clanPremium);
  void OnBack() override { Dismiss(); }

  // The actions for `member` as the player `ownUserId` sees them.
  static ClanMemberActions ActionsFor(const ProfileContext& profile, const String& ownUserId,
                                      const FriendInfoData& member, ClanRoleType memberRole,
                                      bool memberPremium);

 protected:
  void OnCreate() override;

 private:
  void PlaceBeside(const Rect& row);
  void OnProfile();
  void OnAddFriend();
  void OnExclude();
  void OnRole();
  void BuyClanPremium();

  Handle<Button> closeButton;
  Handle<Node> menu;
  Handle<Button> profileButton, addFriendButton, excludeButton, roleButton, premiumButton;
  Handle<FriendsProfilePopup> friendsProfilePopup;
  Handle<ClanRolePopup> clanRolePopup;

  Ref<FriendInfoData> current;
  ClanRoleType currentRole{};
};

}  // namespace qx
