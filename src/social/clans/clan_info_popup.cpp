/*
 * Shows one clan with its members and the actions that the player has there. Init clears the view
 * and then fills it, from the profile for the own clan or by a request for another one. While
 * enabled, the popup listens to the own clan's record and runs Init again on each change, so
 * joining, editing and member updates need no refresh of their own. Joining and leaving go to the
 * server first, and the profile changes only after a positive answer.
 */
#include "social/clans/clan_info_popup.h"

#include "core/bootstrap_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/meta/lib_clan.h"
#include "data/meta/lib_cosmetics.h"
#include "data/meta/lib_localization.h"
#include "data/rest/clan.h"
#include "data/rest/friends.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "profile/profile_support.h"
#include "social/clans/clan_edit_popup.h"
#include "social/clans/clan_extension.h"
#include "social/clans/clan_requests_popup.h"
#include "social/clans/clan_rules.h"
#include "social/clans/clan_search.h"
#include "social/friends/friends_popup_buttons.h"
#include "social/friends/player_looks.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/status_views.h"
#include "ui/framework/time_utils.h"
#include "ui/menu/clan_emblem_view.h"

namespace qx {
// The member list

QX_BEHAVIOUR(ClanInfoMembersDynamicScroll);

// Online members come before offline ones, then the higher role value, then more points. An online
// member with 100 points stands above an offline owner with 5000.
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
  _onClick = std::move(onTap);
  // Ranks go by points alone and so need a second order. It must be ready before the base Init,
  // since OnInitItem reads it for each row.
  _pointsSorted = Present(members);
  std::sort(_pointsSorted.begin(), _pointsSorted.end(),
            [](const Ref<ClanMember>& a, const Ref<ClanMember>& b) {
              return a->pvpRankPoints > b->pvpRankPoints;
            });
  DynamicScroll::Init(contexts, DisplayOrder(members));
}

void ClanInfoMembersDynamicScroll::OnInitItem(Contexts& contexts, int index, const Rect& rect,
                                              bool firstPass) {
  DynamicScroll::OnInitItem(contexts, index, rect, firstPass);
  ClanMemberView& row = *GetItem(index);
  row.InitActions(_onClick);
  // The position counts from zero in the points order, not in the row order. With A online at 900
  // points and B offline at 1200, A fills row 0 but gets position 1.
  row.InitClanPosition(_pointsSorted.IndexOf(GetListItem(index)));
}

// The popup

QX_BEHAVIOUR(ClanInfoPopup);
QX_FIELDS(ClanInfoPopup, PopupController, _closeButton, _clanName, _clanDescription, _clanEmblem,
          _clanLangText, _clanTypeText, _clanMembersCount, _clanPvpPoints, _clanMinPvpPoints,
          _leaveClanButton, _leaveClanText, _joinClanButton, _joinClanText, _requestsClanButton,
          _friendsPopupButtons, _clanInfoMembers, _settingsButton, _clanEditPopup,
          _clanRequestsPopup, _requestsBadge, _requestsBurgerBadge, _clanEnter, _menuButton,
          _buttons, _closeMenuButtons);

void ClanInfoPopup::OnCreate() {
  _closeButton->onClick.Connect(this, [this] { Dismiss(); });
  _leaveClanButton->onClick.Connect(this, &ClanInfoPopup::LeaveClan);
  _joinClanButton->onClick.Connect(this, &ClanInfoPopup::JoinClan);
  _requestsClanButton->onClick.Connect(this, &ClanInfoPopup::ShowRequests);
  _settingsButton->onClick.Connect(this, &ClanInfoPopup::OnSettings);
  _menuButton->onClick.Connect(this, [this] { SetMenuButton(!_buttonsOpened); });
  _closeMenuButtons->onClick.Connect(this, [this] { SetMenuButton(false); });
}

void ClanInfoPopup::OnEnable() {
  PopupController::OnEnable();
  // Added and removed in pairs with enabling, so a hidden popup does not rebuild itself on every
  // change of the clan.
  contexts().profile.clanCurrentInfoEntity()->AddClanCurrentInfoListener(this);
}

void ClanInfoPopup::OnDisable() {
  PopupController::OnDisable();
  contexts().profile.clanCurrentInfoEntity()->RemoveClanCurrentInfoListener(this);
}

// A player without a clan has an empty id, which must not match anything; hence the first test.
// Other methods rely on a true result before they read the player's role.
bool ClanInfoPopup::IsOwnClan() const {
  const String& own = ClanExtension::OwnClanId(contexts().profile);
  return !own.empty() && _clanInfo && _clanInfo->clanId == own;
}

// The info must not be null. The own clan is filled at once, while another clan's popup opens with
// its details still to come.
void ClanInfoPopup::Init(Contexts& contexts, Ref<ClanInfo> info) {
  PopupController::Init(contexts);
  _clanInfo = std::move(info);
  _requestsBadge->Set(0);
  _requestsBurgerBadge->Set(0);
  // Hidden before SetMenuButton, which then folds the panel away but remembers whether it was
  // open. Fill shows it again if the clan turns out to be the player's own.
  _menuButton->SetActive(false);
  SetMenuButton(_buttonsOpened);
  // SortButtons turns on only the buttons of the case that applies, so all of them must start out
  // hidden.
  _leaveClanButton->SetActive(false);
  _joinClanButton->SetActive(false);
  _requestsClanButton->SetActive(false);
  _settingsButton->SetActive(false);
  _clanInfoMembers->Clear();
  if (IsOwnClan()) {
    // The own clan is the profile's record, also when a list handed another copy of it.
    _clanFullInfo = contexts.profile.clanCurrentInfo().value;
    // The profile's own record replaces the one passed in. OnSettings later recognizes the own
    // clan by this very record.
    if (_clanFullInfo && _clanFullInfo->info) {
      _clanInfo = _clanFullInfo->info;
    }
    Fill();
  } else {
    const Handle<ClanInfoPopup> self = this;
    RestOf(contexts).ClanGetClanFullInfo(
        _clanInfo->clanId,
        [self, id = _clanInfo->clanId](const Ref<ClanGetClanFullInfoRes>& answer) {
          // The popup may have moved on to another clan. If A was opened and then B, the answer
          // for A carries the wrong id and is dropped.
          if (self && self->_clanInfo && self->_clanInfo->clanId == id && answer->clanFullInfo) {
            self->_clanFullInfo = answer->clanFullInfo;
            self->Fill();
          }
        });
  }
  RefreshBadge();
  Show();
}

void ClanInfoPopup::Fill() {
  if (!_clanFullInfo || !_clanFullInfo->info) {
    return;
  }
  FillClanInfoRefresh();
  RefreshClanScroll();
  // Must follow RefreshClanScroll: its SortButtons decides whether the menu button is active, and
  // the panel depends on that.
  SetMenuButton(_buttonsOpened);
  RefreshBadge();
}

void ClanInfoPopup::RefreshClanScroll() {
  const Handle<ClanInfoPopup> self = this;
  _clanInfoMembers->Init(contexts(), _clanFullInfo->members,
                         [self](const Ref<ClanMember>& member, const Rect& row) {
                           if (self) {
                             self->OnMemberTap(member, row);
                           }
                         });
  SortButtons();
}

// The panel shows only where its button does: over the own clan.
void ClanInfoPopup::SetMenuButton(bool opened) {
  _buttonsOpened = opened;
  // The wish to have the panel open is stored apart from whether it is shown, so it survives a
  // refill of the popup.
  const bool shown = opened && _menuButton->node().activeSelf();
  _buttons->SetActive(shown);
  _closeMenuButtons->SetActive(shown);
}

void ClanInfoPopup::FillClanInfoRefresh() {
  const ClanInfo& info = *_clanFullInfo->info;
  _clanName->SetText(info.name);
  _clanDescription->SetText(info.description);
  _clanEmblem->Init(contexts(), info.emblem ? *info.emblem : ClanEmblem{});
  // Only the first language of the clan is shown. If the clan names none, or the list does not
  // know it, the text stays empty.
  const List<Ref<LibLanguage>>& languages = contexts().global.languages().value->languages;
  const Ref<LibLanguage> language =
      info.languages.empty() ? nullptr : languages.Find([&](const Ref<LibLanguage>& entry) {
        return entry->language == info.languages[0];
      });
  _clanLangText->SetText(language ? std::string(language->name) : std::string());
  const int maxPlayers = LibraryOf(contexts()).clan->maxPlayers;
  // Members and limit, so 37 members with a limit of 50 read 37/50.
  _clanMembersCount->SetText(std::to_string(info.members) + "/" + std::to_string(maxPlayers));
  _clanPvpPoints->SetNumber(info.pvpPoints);
  _clanMinPvpPoints->SetNumber(info.minPoints);
  _clanTypeText->SetTextString(info.closed ? "str_closed_clan" : "str_open_clan");
}

// Three cases: a player without a clan may join, a member sees the own clan's actions, and a
// member of another clan gets no button at all.
void ClanInfoPopup::SortButtons() {
  const ProfileContext& profile = contexts().profile;
  const int maxPlayers = LibraryOf(contexts()).clan->maxPlayers;
  _menuButton->SetActive(IsOwnClan());
  if (ClanExtension::OwnClanId(profile).empty()) {
    _joinClanText->SetTextString(_clanInfo->closed ? "str_send_request" : "str_join");
    // With a limit of 50, a clan of 49 still offers the button and a clan of 50 does not.
    _joinClanButton->SetActive(_clanInfo->members < maxPlayers);
  } else if (IsOwnClan()) {
    const ClanRoleType role = profile.clanCurrent().role;
    _leaveClanButton->SetActive(true);
    // The last member's leaving dissolves the clan, so with one member the button says so.
    _leaveClanText->SetTextString(_clanInfo->members < 2 ? "str_dissolve" : "str_leave");
    // Requests are offered only to a role that may answer them, and only while there is a free
    // place to give.
    _requestsClanButton->SetActive(ClanRules::AnswersRequests(role) &&
                                   _clanInfo->members < maxPlayers);
    _settingsButton->SetActive(ClanRules::EditsClan(role));
  }
}

void ClanInfoPopup::RefreshBadge() {
  const ProfileContext& profile = contexts().profile;
  int count = 0;
  // The order of the tests matters: the role is read only once the clan is known to be the own
  // one, and the members only once the full information is there. Whoever cannot answer requests
  // sees a count of zero.
  if (IsOwnClan() && _clanFullInfo && ClanRules::AnswersRequests(profile.clanCurrent().role) &&
      _clanFullInfo->members.count() < LibraryOf(contexts()).clan->maxPlayers) {
    count = _clanFullInfo->requests.count();
  }
  _requestsBadge->Set(count);
  _requestsBurgerBadge->Set(count);
}

void ClanInfoPopup::OnClanCurrentInfo(ProfileEntity&, const Ref<ClanFullInfo>& value) {
  // After leaving, the value is null and the id no longer matches, so the view is left as it is.
  if (!IsOwnClan() || !value || !value->info) {
    return;
  }
  Init(contexts(), value->info);
}

// A closed clan gets a request that its members answer; an open one takes the player in at once as
// a plain member. In both cases a refusal can carry a date until which the player has to wait.
void ClanInfoPopup::JoinClan() {
  Contexts* shared = &contexts();
  const Handle<ClanInfoPopup> self = this;
  const String clanId = _clanInfo->clanId;
  if (_clanInfo->closed) {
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
          // The profile must know the new clan before the welcome opens, so the full information
          // is fetched first and the popup switches over in its callback.
          rest.StartRoutine(rest.ClanGetMyClanFullInfoAsync(true, [shared, self] {
            if (self) {
              self->Hide();
              self->_clanEnter->Init(*shared);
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
  // A date that has already passed, or is just now, leaves nothing to wait for, and no notice
  // appears.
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
  const int members = _clanFullInfo ? _clanFullInfo->members.count() : 0;
  // An owner cannot leave others behind: with three members he gets a notice, while alone he is
  // asked whether to dissolve the clan.
  if (owner && members > 1) {
    SharedUI().info->Init({}, "str_clans", "str_owner_to_leave", "str_ok");
    return;
  }
  const Handle<ClanInfoPopup> self = this;
  const std::string body = Localize(members < 2 ? "str_dissolve_clan_sure" : "str_leave_clan_sure",
                                    ClanRules::PlainText(_clanInfo->name));
  SharedUI().dialog->Init(
      {},
      [self] {
        // The dialog is shared and can still be answered when this popup has gone.
        if (self) {
          self->OnLeave();
        }
      },
      {}, "str_clans", body, "str_no", "str_yes", false);
}

// Leaving is the player removing himself. The profile is cleared even if the popup has gone, but
// not when the server refuses.
void ClanInfoPopup::OnLeave() {
  Contexts* shared = &contexts();
  const Handle<ClanInfoPopup> self = this;
  RestOf(*shared).ClanRemoveUser(ClanExtension::OwnClanId(shared->profile), RestOf(*shared).UserId,
                                 shared->global.playerName().value,
                                 [shared, self](const Ref<ClanRemoveUserRes>& answer) {
                                   if (!answer->removed) {
                                     return;
                                   }
                                   ClanExtension::LeaveOwnClan(*shared);
                                   if (self) {
                                     // The panel's state outlives Init, so it is folded here;
                                     // otherwise the next own clan would open with it unfolded.
                                     self->SetMenuButton(false);
                                     self->Hide();
                                   }
                                 });
}

void ClanInfoPopup::ShowRequests() {
  // A full clan gets the same notice as one without requests, since none could be accepted.
  const bool full = _clanInfo->members >= LibraryOf(contexts()).clan->maxPlayers;
  if (!_clanFullInfo || _clanFullInfo->requests.empty() || full) {
    SharedUI().info->Init({}, "str_clans", "str_no_requests", "str_ok");
    return;
  }
  _clanRequestsPopup->Init(contexts());
}

void ClanInfoPopup::OnMemberTap(const Ref<ClanMember>& member, const Rect& row) {
  // The member's data is turned into a friend's record for the shared button panel, and the clan
  // part is added from the clan on display.
  const Ref<FriendInfoData> friendInfo = FriendInfoOf(*member, member->online);
  friendInfo->clanId = _clanInfo->clanId;
  friendInfo->clanName = _clanInfo->name;
  friendInfo->clanEmblem = _clanInfo->emblem;
  _friendsPopupButtons->InitClan(contexts(), row, friendInfo, member->role, member->premium);
}

// The own clan's record is edited in place; replacing it with itself tells every clan screen.
void ClanInfoPopup::OnSettings() {
  const Handle<ClanInfoPopup> self = this;
  Contexts* shared = &contexts();
  _clanEditPopup->Init(*shared, _clanInfo, [self, shared](const Ref<ClanInfo>& edited) {
    ProfileContext& profile = shared->profile;
    const Ref<ClanFullInfo> own = profile.clanCurrentInfo().value;
    // Compared by identity, not by id. For the own clan the replacement reaches this popup through
    // its listener; another record has no listener, so the popup is opened on it again directly.
    if (own && own->info == edited) {
      profile.ReplaceClanCurrentInfo(own);
    } else if (self) {
      self->Init(*shared, edited);
    }
  });
}

bool ClanInfoPopup::isNoticeOpen() const {
  return _clanEnter && _clanEnter->isOpen();
}

}  // namespace qx
