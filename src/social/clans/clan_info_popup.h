// The one popup that shows a clan: its header, its members, and what the player can do there:
// join or ask to join it, leave the own clan, answer its join requests, or, as its owner, change
// its settings. A member's row opens the member action menu.
#pragma once

#include "data/rest/clan_info.h"
#include "ecs/profile/profile_context.h"
#include "engine/render/sprite.h"
#include "ui/framework/dynamic_scroll.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class BadgeView;
class Button;
class ClanEditPopup;
class ClanRequestsPopup;
class FriendsPopupButtons;
class ClanEmblemView;
class ClanEnterInfoPopup;
class Image;
class Label;
class LocalizationText;

// What a tap on a member's row does, given the row's rectangle on the screen.
using ClanMemberAction = std::function<void(const Ref<ClanMember>& member, const Rect& row)>;

class ClanMemberView : public DynamicScrollItem<Ref<ClanMember>> {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts, const Ref<ClanMember>& member, int index,
            const Rect& rect) override;
  // Its place by points, from 0.
  void InitClanPosition(int place);
  void InitActions(ClanMemberAction action) { onClick = std::move(action); }
  void OnClick();

  // "5m", "3h", "2d" or "more than 7d" since the member was last seen.
  static std::string OnlineText(const ClanMember& member, DateTime serverNow);

 private:
 protected:
  void OnCreate() override;

 private:
  Handle<Image> placeImage;
  Handle<Label> placeText, nickName, rankPoints, onlineText;
  Handle<Button> myButton;
  Handle<Image> memberRoleIcon;
  Handle<Image> avatarImage, avatarFrameImage, rankImage;
  Handle<Node> onlineBut, clanPremium;
  List<Sprite> placeSprites;  // the first three places, then every other
  Sprite placeholderAvatar;
  Ref<ClanMember> memberInfo;
  ClanMemberAction onClick;
};

class ClanInfoMembersDynamicScroll : public DynamicScroll<Ref<ClanMember>, ClanMemberView> {
 public:
  void Init(Contexts& contexts, const List<Ref<ClanMember>>& members, ClanMemberAction onTap);

  // Online first, then by role, then by points.
  static List<Ref<ClanMember>> DisplayOrder(const List<Ref<ClanMember>>& members);

 protected:
  void OnInitItem(Contexts& contexts, int index, const Rect& rect, bool firstPass) override;

 private:
  List<Ref<ClanMember>> pointsSorted;
  ClanMemberAction onClick;
};

class ClanInfoPopup : public PopupController, public IClanCurrentInfoListener {
 public:
  void BindFields(FieldBinder& fields) override;

  // Another clan is fetched; the own one is the profile's record itself.
  void Init(Contexts& contexts, Ref<ClanInfo> clanInfo);
  void Refresh() { Init(contexts(), clanInfo); }
  void OnBack() override { Dismiss(); }
  void OnClanCurrentInfo(ProfileEntity& entity, const Ref<ClanFullInfo>& value) override;

  const Ref<ClanInfo>& shownClan() const { return clanInfo; }
  bool isMenuOpen() const { return buttonsOpened; }
  // The welcome of a clan just joined.
  bool isNoticeOpen() const;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool IsOwnClan() const;
  void Fill();
  void FillClanInfoRefresh();
  void SortButtons();
  // Opens or closes the panel of the own clan's actions; it stays as it was through refills.
  void SetMenuButton(bool opened);
  void RefreshBadge();
  void JoinClan();
  void ShowJoinWait(std::int64_t until);
  void LeaveClan();
  void OnLeave();
  void ShowRequests();
  void OnSettings();
  void OnMemberTap(const Ref<ClanMember>& member, const Rect& row);

  Handle<Button> closeButton;
  Handle<Label> clanName, clanDescription;
  Handle<ClanEmblemView> clanEmblem;
  Handle<Label> clanLangText;
  Handle<LocalizationText> clanTypeText;
  Handle<Label> clanMembersCount, clanPvpPoints, clanMinPvpPoints;
  Handle<Button> leaveClanButton;
  Handle<LocalizationText> leaveClanText;
  Handle<Button> joinClanButton;
  Handle<LocalizationText> joinClanText;
  Handle<Button> requestsClanButton;
  Handle<FriendsPopupButtons> friendsPopupButtons;
  Handle<ClanInfoMembersDynamicScroll> clanInfoMembers;
  Handle<Button> settingsButton;
  Handle<ClanEditPopup> clanEditPopup;
  Handle<ClanRequestsPopup> clanRequestsPopup;
  Handle<BadgeView> requestsBadge, requestsBurgerBadge;
  Handle<ClanEnterInfoPopup> clanEnter;
  Handle<Button> menuButton;
  Handle<Node> buttons;
  Handle<Button> closeMenuButtons;

  Ref<ClanInfo> clanInfo;
  Ref<ClanFullInfo> clanFullInfo;
  bool buttonsOpened = false;
};

}  // namespace qx
