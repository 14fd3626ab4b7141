// The clans tab: locked below the clan rank; without a clan, the recommended clans, the search and
// the founding of a clan; in a clan, the own clan.
#pragma once

#include "data/rest/clan_info.h"
#include "ecs/profile/profile_context.h"
#include "ui/menu/menu_base_ui.h"

namespace qx {

class BadgeView;
class Button;
class ClanChatMenu;
class ClanCreationPopup;
class ClanEmblemView;
class ClanInfoPopup;
class ClanSearchDynamicScroll;
class ClanWarsUI;
class ExtendedSearchPopup;
class Image;
class InputField;
class Label;
class LocalizationText;

class ClansMenuUI : public MenuBaseUI,
                    public IClanCurrentListener,
                    public IClanCurrentInfoListener {
 public:
  enum class Face { Lock, Search, Clan };

  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts) override;
  void Refresh() override;
  void UpdateBadge(Contexts& contexts, BadgeView* badge, BadgeRefreshType type) override;
  void OnActive(bool active) override;
  void OnClanCurrent(ProfileEntity& entity, const String& clanId, ClanRoleType role,
                     DateTime joinDate) override;
  void OnClanCurrentInfo(ProfileEntity& entity, const Ref<ClanFullInfo>& value) override;

  Face face() const { return _face; }
  // Pending join requests that the player may answer, as the badges count them.
  static int RequestsToAnswer(const Contexts& contexts);
  // 1 while a war runs whose day the player has not been shown yet.
  static int NewClanWarDay(const Contexts& contexts);
  // 1 while the chat holds a message that the player has not seen on its page, else 0.
  static int UnreadChat(const Contexts& contexts, bool chatSeen);
  ClanChatMenu& chat() const { return *clanChatMenu; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void InitClanLock();
  void InitClan();
  void ShowClanSummary();
  void InitRecommendedClans();
  void InitSearchClans();
  void InitExpClanSearch();
  void ShowClans(const List<Ref<ClanInfo>>& clans, std::string_view title, bool animation);
  void ShowFace(Face face);
  void OpenClan(const Ref<ClanInfo>& clan);
  void OpenClanWar();
  void ActivateChat();

  Handle<Node> lockContainer;
  Handle<Label> lockText;
  Handle<Image> lockRankImage;
  Handle<Node> clanSearch;
  Handle<ClanSearchDynamicScroll> clanScroll;
  Handle<Button> searchButton, expSearchButton;
  Handle<InputField> searchInput;
  Handle<LocalizationText> searchPlaceHolder, searchTitle;
  Handle<Node> clanPanel;
  Handle<ClanEmblemView> clanEmblem;
  Handle<Label> clanName, clanMembers, clanPoints;
  Handle<ClanChatMenu> clanChatMenu;
  Handle<ClanInfoPopup> clanInfoPopup;
  Handle<ExtendedSearchPopup> searchPopup;
  Handle<Button> createClan;
  Handle<ClanCreationPopup> clanCreationPopup;
  Handle<BadgeView> clanBadge;
  Handle<Button> clanWarButton;
  Handle<Label> clanWarLockText;
  Handle<BadgeView> clanWarBadge;
  Handle<ClanWarsUI> clanWars;

  Contexts* _contexts = nullptr;
  bool _active = false;
  Face _face = Face::Lock;
};

}  // namespace qx
