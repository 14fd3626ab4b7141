// The one popup that shows a clan: its header, its members, and what the player can do there:
// join or ask to join it, leave the own clan, or, as its owner, change its settings.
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
class ClanEmblemView;
class ClanEnterInfoPopup;
class Image;
class Label;
class LocalizationText;

class ClanMemberView : public DynamicScrollItem<Ref<ClanMember>> {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts, const Ref<ClanMember>& member, int index,
            const Rect& rect) override;
  // Its place by points, from 0.
  void InitClanPosition(int place);

  // "5m", "3h", "2d" or "more than 7d" since the member was last seen.
  static std::string OnlineText(const ClanMember& member, DateTime serverNow);

 private:
  Handle<Label> placeText, nickName, rankPoints, onlineText;
  Handle<LocalizationText> roleText;
  Handle<Image> avatarImage, rankImage;
  Handle<Node> onlineBut, clanPremium;
  Sprite placeholderAvatar;
};

class ClanInfoMembersDynamicScroll : public DynamicScroll<Ref<ClanMember>, ClanMemberView> {
 public:
  void Init(Contexts& contexts, const List<Ref<ClanMember>>& members);

  // Online first, then by role, then by points.
  static List<Ref<ClanMember>> DisplayOrder(const List<Ref<ClanMember>>& members);

 protected:
  void OnInitItem(Contexts& contexts, int index, const Rect& rect, bool firstPass) override;

 private:
  List<Ref<ClanMember>> pointsSorted;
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

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool IsOwnClan() const;
  void Fill();
  void FillClanInfoRefresh();
  void SortButtons();
  void RefreshBadge();
  void JoinClan();
  void ShowJoinWait(std::int64_t until);
  void LeaveClan();
  void OnLeave();
  void ShowRequests();
  void OnSettings();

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
  Handle<ClanInfoMembersDynamicScroll> clanInfoMembers;
  Handle<Button> settingsButton;
  Handle<ClanEditPopup> clanEditPopup;
  Handle<BadgeView> requestsBadge;
  Handle<ClanEnterInfoPopup> clanEnter;

  Ref<ClanInfo> clanInfo;
  Ref<ClanFullInfo> clanFullInfo;
};

}  // namespace qx
