// The one popup that shows a clan: its header, its members, and what the player can do there:
// join or ask to join it, leave the own clan, answer its join requests, or, as its owner, change
// its settings. A member's row opens the member action menu.
#pragma once

#include "data/rest/clan_info.h"
#include "ecs/profile/profile_context.h"
#include "social/clans/clan_member_view.h"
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

class ClanInfoMembersDynamicScroll : public DynamicScroll<Ref<ClanMember>, ClanMemberView> {
 public:
  void Init(Contexts& contexts, const List<Ref<ClanMember>>& members, ClanMemberAction onTap);

  // Online first, then by role, then by points.
  static List<Ref<ClanMember>> DisplayOrder(const List<Ref<ClanMember>>& members);

 protected:
  void OnInitItem(Contexts& contexts, int index, const Rect& rect, bool firstPass) override;

 private:
  List<Ref<ClanMember>> _pointsSorted;
  ClanMemberAction _onClick;
};

class ClanInfoPopup : public PopupController, public IClanCurrentInfoListener {
 public:
  void BindFields(FieldBinder& fields) override;

  // Another clan is fetched; the own one is the profile's record itself.
  void Init(Contexts& contexts, Ref<ClanInfo> _clanInfo);
  void Refresh() { Init(contexts(), _clanInfo); }
  void OnBack() override { Dismiss(); }
  void OnClanCurrentInfo(ProfileEntity& entity, const Ref<ClanFullInfo>& value) override;

  const Ref<ClanInfo>& shownClan() const { return _clanInfo; }
  bool isMenuOpen() const { return _buttonsOpened; }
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
  // The members, and the actions that the player's role allows on them.
  void RefreshClanScroll();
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

  Handle<Button> _closeButton;
  Handle<Label> _clanName, _clanDescription;
  Handle<ClanEmblemView> _clanEmblem;
  Handle<Label> _clanLangText;
  Handle<LocalizationText> _clanTypeText;
  Handle<Label> _clanMembersCount, _clanPvpPoints, _clanMinPvpPoints;
  Handle<Button> _leaveClanButton;
  Handle<LocalizationText> _leaveClanText;
  Handle<Button> _joinClanButton;
  Handle<LocalizationText> _joinClanText;
  Handle<Button> _requestsClanButton;
  Handle<FriendsPopupButtons> _friendsPopupButtons;
  Handle<ClanInfoMembersDynamicScroll> _clanInfoMembers;
  Handle<Button> _settingsButton;
  Handle<ClanEditPopup> _clanEditPopup;
  Handle<ClanRequestsPopup> _clanRequestsPopup;
  Handle<BadgeView> _requestsBadge, _requestsBurgerBadge;
  Handle<ClanEnterInfoPopup> _clanEnter;
  Handle<Button> _menuButton;
  Handle<Node> _buttons;
  Handle<Button> _closeMenuButtons;

  Ref<ClanInfo> _clanInfo;
  Ref<ClanFullInfo> _clanFullInfo;
  bool _buttonsOpened = false;
};

}  // namespace qx
