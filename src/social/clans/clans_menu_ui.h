// The clans tab: locked below the clan rank; without a clan, the recommended clans, the search and
// the founding of a clan; in a clan, the own clan's chat, and the clan war's page, which takes the
// place of the whole tab while it shows.
#pragma once

#include "data/rest/clan_info.h"
#include "ecs/profile/profile_context.h"
#include "engine/routine/routine.h"
#include "ui/menu/menu_base_ui.h"

namespace qx {

class BadgeView;
class Button;
class ClanChatMenu;
class ClanCreationPopup;
class ClanEmblemView;
class ClanInfoPopup;
class ClanSearchDynamicScroll;
class ClanWarInfoPopup;
class ClanWarInfoResultsPopup;
class ClanWarsUI;
class ExtendedSearchPopup;
class Image;
class InputField;
class Label;
class LocalizationText;

class ClansMenuUI : public MenuBaseUI,
                    public IClanCurrentListener,
                    public IClanCurrentInfoListener,
                    public IClanWarInfoListener {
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
  void OnClanWarInfo(ProfileEntity& entity, const Ref<ClanWarInfo>& value) override;

  // Friend invitations for these users, one after another, in ascending order after the first.
  static void RefreshReqLinks(Contexts& contexts, List<String> users);
  void OnFriendsLinkReq(ProfileEntity& entity, const List<String>& users);

  Face face() const { return _face; }
  // The clan war's page shows in place of the tab.
  bool isClanWarShown() const;
  // Pending join requests that the player may answer, as the badges count them.
  static int RequestsToAnswer(const Contexts& contexts);
  // 1 while a war runs whose day the player has not been shown yet.
  static int NewClanWarDay(const Contexts& contexts);
  // 1 while the chat holds a message that the player has not seen on its page, else 0.
  static int UnreadChat(const Contexts& contexts, bool chatSeen);
  ClanChatMenu& chat() const { return *_clanChat; }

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
  void ShowNewClanWarDay();
  bool isNewDayHeldBack() const;
  Routine ShowNewClanWarDayLater();
  void OnToClanWar();
  void ToClanWar();
  void InitClanWar();
  void OnToClan();
  void ActivateChat();
  void RefreshChat();

  Handle<Node> _lockContainer;
  Handle<Label> _lockText;
  Handle<Image> _lockRankImage;
  Handle<Node> _clanSearch;
  Handle<ClanSearchDynamicScroll> _clanScroll;
  Handle<Button> _searchButton, _expSearchButton;
  Handle<InputField> _searchInput;
  Handle<LocalizationText> _searchPlaceHolder, _searchTitle;
  Handle<Node> _clanPanel;
  Handle<ClanEmblemView> _clanEmblem;
  Handle<Label> _clanName, _clanMembers, _clanPoints;
  Handle<ClanChatMenu> _clanChat;
  Handle<ClanInfoPopup> _clanInfoPopup;
  Handle<ExtendedSearchPopup> _searchPopup;
  Handle<Button> _createClan;
  Handle<ClanCreationPopup> _clanCreationPopup;
  Handle<Button> _toClansWar, _toClans;
  Handle<Node> _clansCanvas, _clansWarObject;
  Handle<ClanWarsUI> _clansWar;
  Handle<ClanWarInfoResultsPopup> _clanWarInfoResultsPopup;
  Handle<ClanWarInfoPopup> _clanWarInfoPopup;
  Handle<BadgeView> _clanWarBadge, _chatBadge, _clanBadge;

  Contexts* _contexts = nullptr;
  bool _active = false;
  bool _newDayWaits = false;
  Face _face = Face::Lock;
};

}  // namespace qx
