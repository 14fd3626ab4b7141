#include "social/clans/clan_info_popup.h"

#include "core/bootstrap_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/meta/lib_clan.h"
#include "data/meta/lib_cosmetics.h"
#include "data/meta/lib_localization.h"
#include "data/rest/clan.h"
#include "data/rest/friends.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "profile/profile_support.h"
#include "social/clans/clan_edit_popup.h"
#include "social/clans/clan_extension.h"
#include "social/clans/clan_requests_popup.h"
#include "social/clans/clan_rules.h"
#include "social/clans/clan_search.h"
#include "social/friends/friends_popup_buttons.h"
#include "social/friends/player_looks.h"
#include "ui/framework/format_utils.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/rank_icon.h"
#include "ui/framework/status_views.h"
#include "ui/framework/time_utils.h"
#include "ui/menu/clan_emblem_view.h"

namespace qx {
namespace {

const String& OwnClanId(const ProfileContext& profile) {
  static const String kNone;
  return profile.hasClanCurrent() ? profile.clanCurrent().clanId : kNone;
}

bool IsLeader(ClanRoleType role) {
  return role == ClanRoleType::MODERATOR || role == ClanRoleType::DEPUTY ||
         role == ClanRoleType::OWNER;
}

}  // namespace

// A member's row

QX_BEHAVIOUR(ClanMemberView);
QX_FIELDS(ClanMemberView, Widget, placeImage, placeText, nickName, rankPoints, onlineText, myButton,
          memberRoleIcon, avatarImage, avatarFrameImage, rankImage, onlineBut, clanPremium,
          placeSprites, placeholderAvatar);

void ClanMemberView::OnCreate() {
  Widget::OnCreate();
  myButton->onClick.Connect(this, &ClanMemberView::OnClick);
}

std::string ClanMemberView::OnlineText(const ClanMember& member, DateTime serverNow) {
  if (member.online) {
    return Localize("str_online");
  }
  return Localize("str_online_sleep",
                  FormatUtils::Ago(serverNow - TimeUtils::ToDateTime(member.activeDate)));
}

// Every part of the row is set at each fill: rows are reused.
void ClanMemberView::Init(Contexts& contexts, const Ref<ClanMember>& member, int index,
                          const Rect& rect) {
  DynamicScrollItem::Init(contexts, member, index, rect);
  memberInfo = member;
  onlineBut->SetActive(member->online);
  onlineText->SetText(OnlineText(*member, TimeUtils::ServerNow()));
  nickName->SetText(member->name);
  const Sprite roleIcon = ClanRules::RoleIcon(member->role);
  memberRoleIcon->SetActive(member->role != ClanRoleType::MEMBER && roleIcon);
  memberRoleIcon->SetSprite(roleIcon);
  ShowPlayerLooks(contexts, member->avatar, member->avatarFrame, *avatarImage, *avatarFrameImage,
                  placeholderAvatar);
  rankImage->SetSprite(RankIcon(member->pvpRank));
  rankPoints->SetNumber(member->pvpRankPoints);
  clanPremium->SetActive(member->premium);
}

void ClanMemberView::InitClanPosition(int place) {
  const int last = placeSprites.count() - 1;
  if (last >= 0) {
    placeImage->SetSprite(placeSprites[std::clamp(place, 0, last)]);
  }
  placeText->SetNumber(place + 1);
}

void ClanMemberView::OnClick() {
  if (onClick && memberInfo) {
    onClick(memberInfo, transform().screenRect());
  }
}

// The member list

QX_BEHAVIOUR(ClanInfoMembersDynamicScroll);

List<Ref<ClanMember>> ClanInfoMembersDynamicScroll::DisplayOrder(
    const List<Ref<ClanMember>>& members) {
  List<Ref<ClanMember>> order = Present(members);
  std::sort(order.begin(), order.end(), [](const Ref<ClanMember>& a, const Ref<ClanMember>& b) {
    if (a->online != b->online) {
      return a->online;
    }
    if (a->role != b->role) {
      return a->role > b->role;
    }
    return a->pvpRankPoints > b->pvpRankPoints;
  });
  return order;
}

void ClanInfoMembersDynamicScroll::Init(Contexts& contexts, const List<Ref<ClanMember>>& members,
                                        ClanMemberAction onTap) {
  onClick = std::move(onTap);
  pointsSorted = Present(members);
  std::sort(pointsSorted.begin(), pointsSorted.end(),
            [](const Ref<ClanMember>& a, const Ref<ClanMember>& b) {
              return a->pvpRankPoints > b->pvpRankPoints;
            });
  DynamicScroll::Init(contexts, DisplayOrder(members));
}

void ClanInfoMembersDynamicScroll::OnInitItem(Contexts& contexts, int index, const Rect& rect,
                                              bool firstPass) {
  DynamicScroll::OnInitItem(contexts, index, rect, firstPass);
  ClanMemberView& row = *GetItem(index);
  row.InitActions(onClick);
  row.InitClanPosition(pointsSorted.IndexOf(GetListItem(index)));
}

// The popup

QX_BEHAVIOUR(ClanInfoPopup);
QX_FIELDS(ClanInfoPopup, PopupController, closeButton, clanName, clanDescription, clanEmblem,
          clanLangText, clanTypeText, clanMembersCount, clanPvpPoints, clanMinPvpPoints,
          leaveClanButton, leaveClanText, joinClanButton, joinClanText, requestsClanButton,
          friendsPopupButtons, clanInfoMembers, settingsButton, clanEditPopup, clanRequestsPopup,
          requestsBadge, requestsBurgerBadge, clanEnter, menuButton, buttons, closeMenuButtons);

void ClanInfoPopup::OnCreate() {
  closeButton->onClick.Connect(this, [this] { Dismiss(); });
  leaveClanButton->onClick.Connect(this, &ClanInfoPopup::LeaveClan);
  joinClanButton->onClick.Connect(this, &ClanInfoPopup::JoinClan);
  requestsClanButton->onClick.Connect(this, &ClanInfoPopup::ShowRequests);
  settingsButton->onClick.Connect(this, &ClanInfoPopup::OnSettings);
  menuButton->onClick.Connect(this, [this] { SetMenuButton(!buttonsOpened); });
  closeMenuButtons->onClick.Connect(this, [this] { SetMenuButton(false); });
}

void ClanInfoPopup::OnEnable() {
  PopupController::OnEnable();
  contexts().profile.clanCurrentInfoEntity()->AddClanCurrentInfoListener(this);
}

void ClanInfoPopup::OnDisable() {
  PopupController::OnDisable();
  contexts().profile.clanCurrentInfoEntity()->RemoveClanCurrentInfoListener(this);
}

bool ClanInfoPopup::IsOwnClan() const {
  const String& own = OwnClanId(contexts().profile);
  return !own.empty() && clanInfo && clanInfo->clanId == own;
}

void ClanInfoPopup::Init(Contexts& contexts, Ref<ClanInfo> info) {
  PopupController::Init(contexts);
  clanInfo = std::move(info);
  requestsBadge->Set(0);
  requestsBurgerBadge->Set(0);
  menuButton->SetActive(false);
  SetMenuButton(buttonsOpened);
  leaveClanButton->SetActive(false);
  joinClanButton->SetActive(false);
  requestsClanButton->SetActive(false);
  settingsButton->SetActive(false);
  clanInfoMembers->Clear();
  if (IsOwnClan()) {
    // The own clan is the profile's record, also when a list handed another copy of it.
    clanFullInfo = contexts.profile.clanCurrentInfo().value;
    if (clanFullInfo && clanFullInfo->info) {
      clanInfo = clanFullInfo->info;
    }
    Fill();
  } else {
    const Handle<ClanInfoPopup> self = this;
    RestOf(contexts).ClanGetClanFullInfo(
        clanInfo->clanId, [self, id = clanInfo->clanId](const Ref<ClanGetClanFullInfoRes>& answer) {
          if (self && self->clanInfo && self->clanInfo->clanId == id && answer->clanFullInfo) {
            self->clanFullInfo = answer->clanFullInfo;
            self->Fill();
          }
        });
  }
  RefreshBadge();
  Show();
}

void ClanInfoPopup::Fill() {
  if (!clanFullInfo || !clanFullInfo->info) {
    return;
  }
  FillClanInfoRefresh();
  const Handle<ClanInfoPopup> self = this;
  clanInfoMembers->Init(contexts(), clanFullInfo->members,
                        [self](const Ref<ClanMember>& member, const Rect& row) {
                          if (self) {
                            self->OnMemberTap(member, row);
                          }
                        });
  SortButtons();
  SetMenuButton(buttonsOpened);
  RefreshBadge();
}

// The panel shows only where its button does: over the own clan.
void ClanInfoPopup::SetMenuButton(bool opened) {
  buttonsOpened = opened;
  const bool shown = opened && menuButton->node().activeSelf();
  buttons->SetActive(shown);
  closeMenuButtons->SetActive(shown);
}

void ClanInfoPopup::FillClanInfoRefresh() {
  const ClanInfo& info = *clanFullInfo->info;
  clanName->SetText(info.name);
  clanDescription->SetText(info.description);
  clanEmblem->Init(contexts(), info.emblem ? *info.emblem : ClanEmblem{});
  const List<Ref<LibLanguage>>& languages = contexts().global.languages().value->languages;
  const Ref<LibLanguage> language =
      info.languages.empty() ? nullptr : languages.Find([&](const Ref<LibLanguage>& entry) {
        return entry->language == info.languages[0];
      });
  clanLangText->SetText(language ? std::string(language->name) : std::string());
  const int maxPlayers = LibraryOf(contexts()).clan->maxPlayers;
  clanMembersCount->SetText(std::to_string(info.members) + "/" + std::to_string(maxPlayers));
  clanPvpPoints->SetNumber(info.pvpPoints);
  clanMinPvpPoints->SetNumber(info.minPoints);
  clanTypeText->SetTextString(info.closed ? "str_closed_clan" : "str_open_clan");
}

void ClanInfoPopup::SortButtons() {
  const ProfileContext& profile = contexts().profile;
  const int maxPlayers = LibraryOf(contexts()).clan->maxPlayers;
  menuButton->SetActive(IsOwnClan());
  if (OwnClanId(profile).empty()) {
    joinClanText->SetTextString(clanInfo->closed ? "str_send_request" : "str_join");
    joinClanButton->SetActive(clanInfo->members < maxPlayers);
  } else if (IsOwnClan()) {
    const ClanRoleType role = profile.clanCurrent().role;
    leaveClanButton->SetActive(true);
    leaveClanText->SetTextString(clanInfo->members < 2 ? "str_dissolve" : "str_leave");
    requestsClanButton->SetActive(IsLeader(role) && clanInfo->members < maxPlayers);
    settingsButton->SetActive(role == ClanRoleType::OWNER);
  }
}

void ClanInfoPopup::RefreshBadge() {
  const ProfileContext& profile = contexts().profile;
  int count = 0;
  if (IsOwnClan() && clanFullInfo && IsLeader(profile.clanCurrent().role) &&
      clanFullInfo->members.count() < LibraryOf(contexts()).clan->maxPlayers) {
    count = clanFullInfo->requests.count();
  }
  requestsBadge->Set(count);
  requestsBurgerBadge->Set(count);
}

void ClanInfoPopup::OnClanCurrentInfo(ProfileEntity&, const Ref<ClanFullInfo>& value) {
  if (!IsOwnClan() || !value || !value->info) {
    return;
  }
  Init(contexts(), value->info);
}

void ClanInfoPopup::JoinClan() {
  Contexts* shared = &contexts();
  const Handle<ClanInfoPopup> self = this;
  const String clanId = clanInfo->clanId;
  if (clanInfo->closed) {
    RestOf(*shared).ClanRequest(clanId, [self](const Ref<ClanRequestRes>& answer) {
      if (answer->sended) {
        SharedUI().info->Init({}, "str_clans", "str_clan_request_sended", "str_ok");
      } else if (self) {
        self->ShowJoinWait(answer->date);
      }
    });
    return;
  }
  RestOf(*shared).ClanAddUser(
      clanId, RestOf(*shared).UserId, shared->global.playerName().value, ClanRoleType::MEMBER,
      [shared, self](const Ref<ClanAddUserRes>& answer) {
        if (answer->added) {
          RestController& rest = RestOf(*shared);
          rest.StartRoutine(rest.ClanGetMyClanFullInfoAsync(true, [shared, self] {
            if (self) {
              self->Hide();
              self->clanEnter->Init(*shared);
            }
          }));
        } else if (!answer->limit && self) {
          self->ShowJoinWait(answer->date);
        }
      });
}

// The hours are counted whole: a wait of a day and two hours reads 26 hours.
void ClanInfoPopup::ShowJoinWait(std::int64_t until) {
  const DateTime now = TimeUtils::ServerNow();
  if (TimeUtils::ToDateTime(until) <= now) {
    return;
  }
  const ClanRules::Wait wait = ClanRules::WaitUntil(TimeUtils::ToDateTime(until), now);
  SharedUI().info->Init({}, "str_clan_join_fail_title",
                        Localize("str_clan_join_fail_date_body", wait.hours, wait.minutes),
                        "str_yes");
}

void ClanInfoPopup::LeaveClan() {
  const bool owner = contexts().profile.clanCurrent().role == ClanRoleType::OWNER;
  const int members = clanFullInfo ? clanFullInfo->members.count() : 0;
  if (owner && members > 1) {
    SharedUI().info->Init({}, "str_clans", "str_owner_to_leave", "str_ok");
    return;
  }
  const Handle<ClanInfoPopup> self = this;
  const std::string body = Localize(members < 2 ? "str_dissolve_clan_sure" : "str_leave_clan_sure",
                                    ClanRules::PlainText(clanInfo->name));
  SharedUI().dialog->Init(
      {},
      [self] {
        if (self) {
          self->OnLeave();
        }
      },
      {}, "str_clans", body, "str_no", "str_yes", false);
}

void ClanInfoPopup::OnLeave() {
  Contexts* shared = &contexts();
  const Handle<ClanInfoPopup> self = this;
  RestOf(*shared).ClanRemoveUser(OwnClanId(shared->profile), RestOf(*shared).UserId,
                                 shared->global.playerName().value,
                                 [shared, self](const Ref<ClanRemoveUserRes>& answer) {
                                   if (!answer->removed) {
                                     return;
                                   }
                                   ClanExtension::LeaveOwnClan(*shared);
                                   if (self) {
                                     self->SetMenuButton(false);
                                     self->Hide();
                                   }
                                 });
}

void ClanInfoPopup::ShowRequests() {
  const bool full = clanInfo->members >= LibraryOf(contexts()).clan->maxPlayers;
  if (!clanFullInfo || clanFullInfo->requests.empty() || full) {
    SharedUI().info->Init({}, "str_clans", "str_no_requests", "str_ok");
    return;
  }
  clanRequestsPopup->Init(contexts());
}

void ClanInfoPopup::OnMemberTap(const Ref<ClanMember>& member, const Rect& row) {
  const Ref<FriendInfoData> friendInfo = FriendInfoOf(*member, member->online);
  friendInfo->clanId = clanInfo->clanId;
  friendInfo->clanName = clanInfo->name;
  friendInfo->clanEmblem = clanInfo->emblem;
  friendsPopupButtons->InitClan(contexts(), row, friendInfo, member->role, member->premium);
}

// The own clan's record is edited in place; replacing it with itself tells every clan screen.
void ClanInfoPopup::OnSettings() {
  const Handle<ClanInfoPopup> self = this;
  Contexts* shared = &contexts();
  clanEditPopup->Init(*shared, clanInfo, [self, shared](const Ref<ClanInfo>& edited) {
    ProfileContext& profile = shared->profile;
    const Ref<ClanFullInfo> own = profile.clanCurrentInfo().value;
    if (own && own->info == edited) {
      profile.ReplaceClanCurrentInfo(own);
    } else if (self) {
      self->Init(*shared, edited);
    }
  });
}

bool ClanInfoPopup::isNoticeOpen() const {
  return clanEnter && clanEnter->isOpen();
}

}  // namespace qx
