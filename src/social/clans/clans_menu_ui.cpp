/*
 * Chooses between the lock, the clan search and the own clan from the profile's rank and clan, and
 * lays the clan war's page over them. Refresh makes the choice, from Init and when the listened
 * clan or war changes, and ShowFace carries it out. Two canvas nodes decide whether the war page
 * shows, so isClanWarShown asks the node and there is no flag to keep in step. The way to the war
 * runs through OnToClanWar, ToClanWar and InitClanWar, which may stop or wait for a popup; the way
 * back is OnToClan. Callbacks given to popups and requests hold a Handle and test it before use.
 */
#include "social/clans/clans_menu_ui.h"

#include "core/bootstrap_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/global_extension.h"
#include "data/battle/battle_type.h"
#include "data/meta/lib_clan.h"
#include "data/meta/lib_clan_war.h"
#include "data/rest/chat.h"
#include "data/rest/clan.h"
#include "data/rest/clan_rules.h"
#include "data/rest/clan_war_info.h"
#include "data/rest/friends.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "social/clans/chat_service.h"
#include "social/clans/clan_chat_invitations.h"
#include "social/clans/clan_chat_menu.h"
#include "social/clans/clan_creation_popup.h"
#include "social/clans/clan_extension.h"
#include "social/clans/clan_info_popup.h"
#include "social/clans/clan_search.h"
#include "social/clanwar/clan_war_info_popup.h"
#include "social/clanwar/clan_war_info_results_popup.h"
#include "social/clanwar/clan_wars_ui.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/rank_icon.h"
#include "ui/framework/status_views.h"
#include "ui/menu/clan_emblem_view.h"

namespace qx {
namespace {

bool AfterClanWarBattle(const GlobalContext& global) {
  return global.hasLastBattleType() &&
         (global.lastBattleType().value == BattleType::CLAN_WAR_DUEL ||
          global.lastBattleType().value == BattleType::CLAN_WAR_SIEGE);
}

}  // namespace

QX_BEHAVIOUR(ClansMenuUI);
QX_FIELDS(ClansMenuUI, MenuBaseUI, _toClansWar, _toClans, _clansCanvas, _clansWarObject, _clansWar,
          _lockContainer, _lockText, _lockRankImage, _clanSearch, _clanScroll, _searchButton,
          _expSearchButton, _searchInput, _searchPlaceHolder, _searchTitle, _clanPanel, _clanEmblem,
          _clanName, _clanMembers, _clanPoints, _clanChat, _clanInfoPopup, _searchPopup,
          _createClan, _clanCreationPopup, _clanWarInfoResultsPopup, _clanWarInfoPopup,
          _clanWarBadge, _chatBadge, _clanBadge);

// A full clan counts no requests, even if some are pending. If the limit were 50, a clan of 50
// with 3 requests gives 0, and a clan of 49 gives 3. Missing clan information also gives 0.
int ClansMenuUI::RequestsToAnswer(const Contexts& contexts) {
  const ProfileContext& profile = contexts.profile;
  if (!ClanExtension::HasClan(profile) || !profile.hasClanCurrentInfo()) {
    return 0;
  }
  const ClanRoleType role = profile.clanCurrent().role;
  const Ref<ClanFullInfo>& clan = profile.clanCurrentInfo().value;
  if (!ClanRules::AnswersRequests(role) || !clan || !clan->info ||
      clan->info->members >= LibraryOf(contexts).clan->maxPlayers) {
    return 0;
  }
  return clan->requests.count();
}

int ClansMenuUI::NewClanWarDay(const Contexts& contexts) {
  const ProfileContext& profile = contexts.profile;
  const Ref<ClanWarInfo> war = ClanExtension::WarOf(profile);
  // Without a stored record the day counts as not shown. With day 2 stored and the war at day 3
  // the result is 1, until ShowNewClanWarDay stores 3.
  const bool shown =
      profile.hasClanWarBaseInfo() && war && profile.clanWarBaseInfo().warDayIndex == war->dayIndex;
  return war && war->state != ClanWarState::NONE && !shown ? 1 : 0;
}

int ClansMenuUI::UnreadChat(const Contexts& contexts, bool chatSeen) {
  const NetworkContext& network = contexts.network;
  if (!ClanExtension::HasClan(contexts.profile) || chatSeen || !network.hasChatClanChannel() ||
      !network.chatClanChannel().value || !network.hasChatData() || !network.chatData().value) {
    return 0;
  }
  const ProfileContext& profile = contexts.profile;
  // Without a stored id every message counts as new. With a last message of 12 and 9 seen, the
  // difference is 3, but the result is still 1: it is a mark, not a count.
  const int seen = profile.hasChatLastMessageId() ? profile.chatLastMessageId().value : 0;
  return network.chatClanChannel().value->lastMsgId - seen > 0 ? 1 : 0;
}

void ClansMenuUI::OnCreate() {
  _toClansWar->onClick.Connect(this, &ClansMenuUI::OnToClanWar);
  _toClans->onClick.Connect(this, &ClansMenuUI::OnToClan);
  _searchButton->onClick.Connect(this, &ClansMenuUI::InitSearchClans);
  _expSearchButton->onClick.Connect(this, &ClansMenuUI::InitExpClanSearch);
  // The pointer is read at the click and not here, since OnCreate does not set it.
  _createClan->onClick.Connect(this, [this] { _clanCreationPopup->Init(*_contexts); });
}

// After a clan-war battle the clan war's page comes first.
void ClansMenuUI::Init(Contexts& contexts) {
  _contexts = &contexts;
  if (AfterClanWarBattle(contexts.global)) {
    // This may be refused or may wait for a popup, so Refresh follows in either case and prepares
    // the face beneath. If the war page is already open, Refresh leaves it there unless the war
    // has ended.
    OnToClanWar();
  }
  Refresh();
}

void ClansMenuUI::OnEnable() {
  MenuBaseUI::OnEnable();
  _contexts = &Contexts::sharedInstance();
  ProfileContext& profile = _contexts->profile;
  // The three listeners added here are the three that OnDisable removes; keep both lists equal, or
  // a disabled tab would still be called.
  profile.clanCurrentEntity()->AddClanCurrentListener(this);
  profile.clanCurrentInfoEntity()->AddClanCurrentInfoListener(this);
  profile.clanWarInfoEntity()->AddClanWarInfoListener(this);
}

void ClansMenuUI::OnDisable() {
  MenuBaseUI::OnDisable();
  ProfileContext& profile = Contexts::sharedInstance().profile;
  profile.clanCurrentEntity()->RemoveClanCurrentListener(this);
  profile.clanCurrentInfoEntity()->RemoveClanCurrentInfoListener(this);
  profile.clanWarInfoEntity()->RemoveClanWarInfoListener(this);
}

void ClansMenuUI::OnClanCurrent(ProfileEntity&, const String&, ClanRoleType, DateTime) {
  Refresh();
}

void ClansMenuUI::OnClanCurrentInfo(ProfileEntity&, const Ref<ClanFullInfo>&) {
  // The choice of face does not depend on this information, so the summary is enough. A whole
  // Refresh would also redraw the chat and might open the new day's popup.
  if (_face == Face::Clan) {
    ShowClanSummary();
  }
}

void ClansMenuUI::OnClanWarInfo(ProfileEntity&, const Ref<ClanWarInfo>&) {
  Refresh();
}

bool ClansMenuUI::isClanWarShown() const {
  return _clansWarObject->activeSelf();
}

void ClansMenuUI::Refresh() {
  _contexts = &Contexts::sharedInstance();
  const ProfileContext& profile = _contexts->profile;
  // The rank is tested before the clan, so a member below the rank sees the lock too.
  if (profile.rank().value < LibraryOf(*_contexts).clan->fromRank) {
    InitClanLock();
    return;
  }
  if (ClanExtension::HasClan(profile)) {
    const Ref<ClanWarInfo> war = ClanExtension::WarOf(profile);
    // An ended war takes its page away. In any other state the page stays, and InitClan redraws
    // the clan's face under it.
    if (war && isClanWarShown() && war->state == ClanWarState::END) {
      OnToClan();
    } else {
      InitClan();
    }
    return;
  }
  _searchPlaceHolder->SetTextString("str_enter_clan_name");
  _searchInput->SetTextSilently("");
  // The old list goes at once, since the new one comes only with the server's answer.
  _clanScroll->Clear();
  InitRecommendedClans();
}

void ClansMenuUI::OnActive(bool active) {
  MenuBaseUI::OnActive(active);
  _contexts = &Contexts::sharedInstance();
  // Set before the calls below, because OnToClan and ActivateChat read it. Otherwise leaving the
  // tab from the war page would mark the chat as seen for a moment.
  _active = active;
  if (active) {
    _clansWar->OnActive(isClanWarShown());
  } else {
    // The tab is left on the clan's face, not on its war.
    const bool pastRank = _contexts->profile.rank().value >= LibraryOf(*_contexts).clan->fromRank;
    if (pastRank && ClanExtension::HasClan(_contexts->profile) && !_clansCanvas->activeSelf()) {
      OnToClan();
    }
    // Needed although OnToClan does the same: that call is skipped below the rank, without a clan
    // or when the clan's canvas already shows.
    _clansWar->OnActive(false);
  }
  ActivateChat();
}

// The chat counts as seen exactly while the tab shows the own clan, and not its war in its place.
void ClansMenuUI::ActivateChat() {
  // The answer rests on the tab's activity, the clan panel and the war's node, so code that
  // changes one of them calls this afterwards.
  _clanChat->OnActive(_active && _clanPanel->activeSelf() && !isClanWarShown());
}

void ClansMenuUI::ShowFace(Face face) {
  _face = face;
  // The war's page stands in the place of the lock and the search, so it has to go before they can
  // be seen. The clan's face may stay under it.
  if (face != Face::Clan && isClanWarShown()) {
    OnToClan();
  }
  _lockContainer->SetActive(face == Face::Lock);
  _clanSearch->SetActive(face == Face::Search);
  _clanPanel->SetActive(face == Face::Clan);
  ActivateChat();
}

void ClansMenuUI::InitClanLock() {
  ShowFace(Face::Lock);
  const int fromRank = LibraryOf(*_contexts).clan->fromRank;
  _lockText->SetText(Localize("str_clan_lock_by_rank", fromRank));
  _lockRankImage->SetSprite(RankIcon(fromRank));
}

void ClansMenuUI::InitClan() {
  ShowFace(Face::Clan);
  ShowClanSummary();
  RefreshChat();
  // Profile changes bring Refresh here even while the tab is hidden, and a popup must not open
  // then.
  if (_active && !isClanWarShown()) {
    ShowNewClanWarDay();
  }
}

// Once a war day: its information, whose continue goes to the war. The welcome of a clan just
// joined or founded is read first. A profile on its way would bring back the day unseen.
bool ClansMenuUI::isNewDayHeldBack() const {
  return _clanInfoPopup->isNoticeOpen() || _clanCreationPopup->isNoticeOpen() ||
         RestOf(*_contexts).isLoadingSave();
}

void ClansMenuUI::ShowNewClanWarDay() {
  if (NewClanWarDay(*_contexts) == 0 || _newDayWaits) {
    return;
  }
  if (isNewDayHeldBack()) {
    // One waiting routine is enough. While the flag stands, further calls return at the top, so
    // repeated refreshes do not start more of them.
    _newDayWaits = true;
    StartRoutine(ShowNewClanWarDayLater());
    return;
  }
  ProfileContext& profile = _contexts->profile;
  const Handle<ClansMenuUI> self = this;
  _clanWarInfoPopup->Init(
      *_contexts,
      [self] {
        if (self) {
          self->OnToClanWar();
        }
      },
      /*showContinue=*/true);
  // The stored war id is kept, or 0 without a record; only the day moves on. From then on
  // NewClanWarDay gives 0, so later refreshes do not open the popup again for this day. The war
  // cannot be null here, because the test at the top would have returned.
  const int warId = profile.hasClanWarBaseInfo() ? profile.clanWarBaseInfo().warId : 0;
  profile.ReplaceClanWarBaseInfo(warId, ClanExtension::WarOf(profile)->dayIndex);
  ProfileExtension::Save(*_contexts);
  GlobalExtension::RefreshBadges(_contexts->global, BadgeRefreshType::CLAN_WAR);
}

Routine ClansMenuUI::ShowNewClanWarDayLater() {
  co_await Until([this] { return !isNewDayHeldBack(); });
  // Cleared before the call below, which would otherwise return at once. The tab is tested again
  // because the player may have left it or opened the war during the wait; then a later InitClan
  // offers the day.
  _newDayWaits = false;
  if (_active && !isClanWarShown()) {
    ShowNewClanWarDay();
  }
}

void ClansMenuUI::ShowClanSummary() {
  const ProfileContext& profile = _contexts->profile;
  const Ref<ClanFullInfo> clan =
      profile.hasClanCurrentInfo() ? profile.clanCurrentInfo().value : nullptr;
  const Ref<ClanInfo> info = clan ? clan->info : nullptr;
  // Without clan information the summary is still drawn, with a default emblem, an empty name and
  // 0 members and points, so nothing of an earlier clan stays.
  _clanEmblem->Init(*_contexts, info && info->emblem ? *info->emblem : ClanEmblem{});
  _clanName->SetText(info ? std::string(info->name) : std::string());
  const int maxPlayers = LibraryOf(*_contexts).clan->maxPlayers;
  _clanMembers->SetText(std::to_string(info ? info->members : 0) + "/" +
                        std::to_string(maxPlayers));
  _clanPoints->SetNumber(info ? info->pvpPoints : 0);
  // The requests' badge counts from the same clan information, so it is redrawn along with it.
  UpdateBadge(*_contexts, nullptr, {});
}

// The clan war's button: a pending clan battle room is left first, as on every way out of the
// chat.
void ClansMenuUI::OnToClanWar() {
  if (!ClanExtension::WarOf(_contexts->profile)) {
    return;
  }
  const Handle<ClansMenuUI> self = this;
  ClanChatInvitations::LeavePendingFirst(*_contexts, [self] {
    if (self) {
      self->ToClanWar();
    }
  });
}

// Below the war's rank, only why; in a new war whose previous one the player has not seen, its
// results first.
void ClansMenuUI::ToClanWar() {
  const ProfileContext& profile = _contexts->profile;
  const int fromRank = LibraryOf(*_contexts).clan->war->fromRank;
  if (profile.rank().value < fromRank) {
    SharedUI().info->Init({}, "str_clan_war", Localize("str_clan_war_lock_text", fromRank),
                          "str_yes");
    return;
  }
  if (!ClanWarsUI::ResultsFirst(profile)) {
    InitClanWar();
    return;
  }
  const Handle<ClansMenuUI> self = this;
  _clanWarInfoResultsPopup->Init(*_contexts, [self] {
    if (self) {
      self->InitClanWar();
    }
  });
}

// The page goes back to the clan's face when it closes itself, at the war's end among others.
void ClansMenuUI::InitClanWar() {
  _clansCanvas->SetActive(false);
  _clansWarObject->SetActive(true);
  _clansWar->Init(*_contexts);
  const Handle<ClansMenuUI> self = this;
  _clansWar->Open([self] {
    if (self) {
      self->OnToClan();
    }
  });
  // Opening may leave the page closed, and then the clan's face comes back. If the close action
  // has already done that, OnToClan finds the war's node hidden and returns.
  if (!_clansWar->isOpen()) {
    OnToClan();
    return;
  }
  _clansWar->Refresh();
  // With the war's node active this ends the chat's activity, so messages that come under the
  // war's page count as unread.
  ActivateChat();
  _clansWar->OnActive(_active);
}

void ClansMenuUI::OnToClan() {
  if (_clansWar->isOpen()) {
    _clansWar->Close();  // whose close action comes back here
  }
  // When the close action has already switched the nodes, the outer call ends here. Calls made
  // while the clan's face shows end here too.
  if (!isClanWarShown()) {
    return;
  }
  _clansWarObject->SetActive(false);
  _clansCanvas->SetActive(true);
  _clansWar->OnActive(false);
  ActivateChat();
  // Comes after the canvas is active again, since RefreshChat draws only a chat that is active in
  // the tree.
  RefreshChat();
}

// A chat under the clan war's page is drawn when the page goes.
void ClansMenuUI::RefreshChat() {
  if (_clanChat->node().activeInTree()) {
    _clanChat->Refresh();
  }
}

void ClansMenuUI::InitRecommendedClans() {
  ShowFace(Face::Search);
  const Handle<ClansMenuUI> self = this;
  RestOf(*_contexts).ClanGetRandomClans([self](const Ref<ClanGetRandomClansRes>& answer) {
    if (self) {
      self->ShowClans(answer->clans, "str_recomended_clans", true);
    }
  });
}

void ClansMenuUI::InitSearchClans() {
  const std::string text = _searchInput->text();
  // An empty search goes back to the recommended clans instead of asking the server for an empty
  // text.
  if (text.empty()) {
    InitRecommendedClans();
    return;
  }
  const Handle<ClansMenuUI> self = this;
  RestOf(*_contexts).ClanSearch(text, [self](const Ref<ClanSearchRes>& answer) {
    if (self) {
      self->ShowClans(answer->clans, "str_search_results", false);
    }
  });
}

void ClansMenuUI::InitExpClanSearch() {
  const Handle<ClansMenuUI> self = this;
  _searchPopup->Init(*_contexts, _searchInput->text(), [self](const List<Ref<ClanInfo>>& clans) {
    if (self) {
      self->ShowClans(clans, "str_search_results", false);
    }
  });
}

void ClansMenuUI::ShowClans(const List<Ref<ClanInfo>>& clans, std::string_view title,
                            bool animation) {
  // Fills the list but does not change the face, so an answer that comes after the player has
  // joined a clan does not bring the search back.
  _searchTitle->SetTextString(title);
  const Handle<ClansMenuUI> self = this;
  _clanScroll->Init(
      *_contexts, clans,
      [self](const Ref<ClanInfo>& clan) {
        if (self) {
          self->OpenClan(clan);
        }
      },
      animation);
}

void ClansMenuUI::OpenClan(const Ref<ClanInfo>& clan) {
  _clanInfoPopup->Init(*_contexts, clan);
}

// Also called without a tab badge, to redraw the page's own badges.
void ClansMenuUI::UpdateBadge(Contexts& contexts, BadgeView* badge, BadgeRefreshType type) {
  constexpr BadgeRefreshType kClanBits =
      BadgeRefreshType::CLAN_WAR | BadgeRefreshType::CHAT | BadgeRefreshType::CLAN;
  // The filter holds only for a tab badge. ShowClanSummary passes null and an empty type, which
  // would not pass it.
  if (badge && !HasFlag(type, kClanBits)) {
    return;
  }
  const int requests = RequestsToAnswer(contexts);
  const int newDay = NewClanWarDay(contexts);
  const int chat = UnreadChat(contexts, _clanChat->isActive());
  _clanBadge->Set(requests);
  _clanWarBadge->Set(newDay);
  // With 2 requests, an unread chat and a new war day, the chat's badge gets 3 and the tab's badge
  // 4.
  _chatBadge->Set(requests + chat);
  if (badge) {
    badge->Set(requests + chat + newDay);
  }
}

void ClansMenuUI::RefreshReqLinks(Contexts& contexts, List<String> users) {
  if (users.empty()) {
    return;
  }
  Contexts* shared = &contexts;
  const String first = users[0];
  // The next invitation goes out only after the answer to this one, whatever the answer says. The
  // callback owns its copy of the list, drops the first user, sorts the rest and calls again until
  // none is left: c, a, b are invited as c, a, b, and c, b, a in the same order. The contexts are
  // held by pointer and must outlive the whole chain.
  RestOf(contexts).FriendsInvite(first, [shared, users](const Ref<FriendsInviteRes>&) mutable {
    users.RemoveAt(0);
    std::sort(users.begin(), users.end());
    RefreshReqLinks(*shared, std::move(users));
  });
}

void ClansMenuUI::OnFriendsLinkReq(ProfileEntity&, const List<String>& users) {
  RefreshReqLinks(*_contexts, users);
}

}  // namespace qx
