#include "social/clans/clans_menu_ui.h"

#include "data/battle/battle_type.h"
#include "data/meta/lib_clan.h"
#include "data/meta/lib_clan_war.h"
#include "data/rest/chat.h"
#include "data/rest/clan.h"
#include "data/rest/clan_war_info.h"
#include "engine/text/format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "platform/sprites_asset.h"
#include "profile/profile_support.h"
#include "social/clans/chat_service.h"
#include "social/clans/clan_chat_invitations.h"
#include "social/clans/clan_chat_menu.h"
#include "social/clans/clan_creation_popup.h"
#include "social/clans/clan_info_popup.h"
#include "social/clans/clan_search.h"
#include "social/clanwar/clan_wars_ui.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/status_views.h"
#include "ui/menu/clan_emblem_view.h"

namespace qx {
namespace {

bool HasClan(const ProfileContext& profile) {
  return profile.hasClanCurrent() && !profile.clanCurrent().clanId.empty();
}

}  // namespace

QX_BEHAVIOUR(ClansMenuUI);
QX_FIELDS(ClansMenuUI, MenuBaseUI, lockContainer, lockText, lockRankImage, clanSearch, clanScroll,
          searchButton, expSearchButton, searchInput, searchPlaceHolder, searchTitle, clanPanel,
          clanEmblem, clanName, clanMembers, clanPoints, clanChatMenu, clanInfoPopup, searchPopup,
          createClan, clanCreationPopup, clanBadge, clanWarButton, clanWarLockText, clanWarBadge,
          clanWars);

int ClansMenuUI::RequestsToAnswer(const Contexts& contexts) {
  const ProfileContext& profile = contexts.profile;
  if (!HasClan(profile) || !profile.hasClanCurrentInfo()) {
    return 0;
  }
  const ClanRoleType role = profile.clanCurrent().role;
  const Ref<ClanFullInfo>& clan = profile.clanCurrentInfo().value;
  const bool leader = role == ClanRoleType::OWNER || role == ClanRoleType::DEPUTY ||
                      role == ClanRoleType::MODERATOR;
  if (!leader || !clan || !clan->info ||
      clan->info->members >= LibraryOf(contexts).clan->maxPlayers) {
    return 0;
  }
  return clan->requests.count();
}

int ClansMenuUI::NewClanWarDay(const Contexts& contexts) {
  const ProfileContext& profile = contexts.profile;
  const Ref<ClanWarInfo> war = profile.hasClanWarInfo() ? profile.clanWarInfo().value : nullptr;
  const bool shown =
      profile.hasClanWarBaseInfo() && war && profile.clanWarBaseInfo().warDayIndex == war->dayIndex;
  return war && war->state != ClanWarState::NONE && !shown ? 1 : 0;
}

int ClansMenuUI::UnreadChat(const Contexts& contexts, bool chatSeen) {
  const NetworkContext& network = contexts.network;
  if (!HasClan(contexts.profile) || chatSeen || !network.hasChatClanChannel() ||
      !network.chatClanChannel().value || !network.hasChatData() || !network.chatData().value) {
    return 0;
  }
  const ProfileContext& profile = contexts.profile;
  const int seen = profile.hasChatLastMessageId() ? profile.chatLastMessageId().value : 0;
  return network.chatClanChannel().value->lastMsgId - seen > 0 ? 1 : 0;
}

void ClansMenuUI::OnCreate() {
  searchButton->onClick.Connect(this, &ClansMenuUI::InitSearchClans);
  expSearchButton->onClick.Connect(this, &ClansMenuUI::InitExpClanSearch);
  createClan->onClick.Connect(this, [this] { clanCreationPopup->Init(*_contexts); });
  clanWarButton->onClick.Connect(this, &ClansMenuUI::OpenClanWar);
}

void ClansMenuUI::Init(Contexts& contexts) {
  _contexts = &contexts;
  clanWars->Init(contexts);
  Refresh();
  // After a clan-war battle the clan-war page comes first.
  const GlobalContext& global = contexts.global;
  const bool afterClanWar =
      global.hasLastBattleType() && (global.lastBattleType().value == BattleType::CLAN_WAR_DUEL ||
                                     global.lastBattleType().value == BattleType::CLAN_WAR_SIEGE);
  if (afterClanWar && _face == Face::Clan) {
    OpenClanWar();
  }
}

void ClansMenuUI::OnEnable() {
  MenuBaseUI::OnEnable();
  _contexts = &Contexts::sharedInstance();
  ProfileContext& profile = _contexts->profile;
  profile.clanCurrentEntity()->AddClanCurrentListener(this);
  profile.clanCurrentInfoEntity()->AddClanCurrentInfoListener(this);
}

void ClansMenuUI::OnDisable() {
  MenuBaseUI::OnDisable();
  ProfileContext& profile = Contexts::sharedInstance().profile;
  profile.clanCurrentEntity()->RemoveClanCurrentListener(this);
  profile.clanCurrentInfoEntity()->RemoveClanCurrentInfoListener(this);
}

void ClansMenuUI::OnClanCurrent(ProfileEntity&, const String&, ClanRoleType, DateTime) {
  Refresh();
}

void ClansMenuUI::OnClanCurrentInfo(ProfileEntity&, const Ref<ClanFullInfo>&) {
  if (_face == Face::Clan) {
    ShowClanSummary();
  }
}

void ClansMenuUI::Refresh() {
  _contexts = &Contexts::sharedInstance();
  const ProfileContext& profile = _contexts->profile;
  if (profile.rank().value < LibraryOf(*_contexts).clan->fromRank) {
    InitClanLock();
    return;
  }
  if (HasClan(profile)) {
    InitClan();
    return;
  }
  searchPlaceHolder->SetTextString("str_enter_clan_name");
  searchInput->SetTextSilently("");
  clanScroll->Clear();
  InitRecommendedClans();
}

void ClansMenuUI::OnActive(bool active) {
  MenuBaseUI::OnActive(active);
  _contexts = &Contexts::sharedInstance();
  _active = active;
  clanWars->OnActive(active);
  ActivateChat();
}

// The chat counts as seen exactly while the tab shows the own clan, and not its war over it.
void ClansMenuUI::ActivateChat() {
  clanChatMenu->OnActive(_active && _face == Face::Clan && !clanWars->isOpen());
}

void ClansMenuUI::ShowFace(Face face) {
  _face = face;
  if (face != Face::Clan && clanWars->isOpen()) {
    clanWars->Close();
  }
  lockContainer->SetActive(face == Face::Lock);
  clanSearch->SetActive(face == Face::Search);
  clanPanel->SetActive(face == Face::Clan);
  ActivateChat();
}

void ClansMenuUI::InitClanLock() {
  ShowFace(Face::Lock);
  const int fromRank = LibraryOf(*_contexts).clan->fromRank;
  lockText->SetText(Localize("str_clan_lock_by_rank", fromRank));
  lockRankImage->SetSprite(SpritesAsset::GetSprite(Format("icon_rank_{0:00}", fromRank)));
}

void ClansMenuUI::InitClan() {
  ShowFace(Face::Clan);
  ShowClanSummary();
  clanChatMenu->Refresh();
  // PENDING: the new war day's information popup, which the clan-war page shows for now.
}

void ClansMenuUI::ShowClanSummary() {
  const ProfileContext& profile = _contexts->profile;
  const Ref<ClanFullInfo> clan =
      profile.hasClanCurrentInfo() ? profile.clanCurrentInfo().value : nullptr;
  const Ref<ClanInfo> info = clan ? clan->info : nullptr;
  clanEmblem->Init(*_contexts, info && info->emblem ? *info->emblem : ClanEmblem{});
  clanName->SetText(info ? std::string(info->name) : std::string());
  const int maxPlayers = LibraryOf(*_contexts).clan->maxPlayers;
  clanMembers->SetText(std::to_string(info ? info->members : 0) + "/" + std::to_string(maxPlayers));
  clanPoints->SetNumber(info ? info->pvpPoints : 0);
  clanBadge->Set(RequestsToAnswer(*_contexts));
  const int fromRank = LibraryOf(*_contexts).clan->war->fromRank;
  const bool locked = _contexts->profile.rank().value < fromRank;
  clanWarButton->SetInteractable(!locked);
  clanWarLockText->SetActive(locked);
  clanWarLockText->SetText(Localize("str_clan_war_lock_text", fromRank));
  clanWarBadge->Set(NewClanWarDay(*_contexts));
}

void ClansMenuUI::OpenClanWar() {
  if (_contexts->profile.rank().value < LibraryOf(*_contexts).clan->war->fromRank) {
    return;
  }
  // A pending clan battle room is left first, as on every way out of the chat.
  const Handle<ClansMenuUI> self = this;
  ClanChatInvitations::LeavePendingFirst(*_contexts, [self] {
    if (!self) {
      return;
    }
    self->clanWars->Open([self] {
      if (self) {
        self->Refresh();
      }
    });
    self->ActivateChat();
  });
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
  const std::string text = searchInput->text();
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
  searchPopup->Init(*_contexts, searchInput->text(), [self](const List<Ref<ClanInfo>>& clans) {
    if (self) {
      self->ShowClans(clans, "str_search_results", false);
    }
  });
}

void ClansMenuUI::ShowClans(const List<Ref<ClanInfo>>& clans, std::string_view title,
                            bool animation) {
  searchTitle->SetTextString(title);
  const Handle<ClansMenuUI> self = this;
  clanScroll->Init(
      *_contexts, clans,
      [self](const Ref<ClanInfo>& clan) {
        if (self) {
          self->OpenClan(clan);
        }
      },
      animation);
}

void ClansMenuUI::OpenClan(const Ref<ClanInfo>& clan) {
  clanInfoPopup->Init(*_contexts, clan);
}

void ClansMenuUI::UpdateBadge(Contexts& contexts, BadgeView* badge, BadgeRefreshType type) {
  constexpr BadgeRefreshType kClanBits =
      BadgeRefreshType::CLAN_WAR | BadgeRefreshType::CHAT | BadgeRefreshType::CLAN;
  if (!badge || !HasFlag(type, kClanBits)) {
    return;
  }
  const int requests = RequestsToAnswer(contexts);
  const int newDay = NewClanWarDay(contexts);
  clanBadge->Set(requests);
  clanWarBadge->Set(newDay);
  badge->Set(requests + newDay + UnreadChat(contexts, clanChatMenu->isActive()));
}

}  // namespace qx
