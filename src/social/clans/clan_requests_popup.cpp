/*
 * Lists the join requests of the own clan and sends the player's answers. RefreshScrollInvite
 * builds the three actions, the list stores them and gives them to its rows in OnInitItem, and a
 * row runs them with the request it holds. An answer doesn't remove the row directly: the own clan
 * is read again, and the change of its record reaches OnClanCurrentInfo, which refills the list.
 */
#include "social/clans/clan_requests_popup.h"

#include "core/bootstrap_controller.h"
#include "data/rest/clan.h"
#include "data/rest/friends.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "profile/profile_support.h"
#include "social/friends/friends_profile_popup.h"
#include "social/friends/player_looks.h"

namespace qx {

// A request's row

QX_BEHAVIOUR(ClanInviteView);
QX_FIELDS(ClanInviteView, Widget, infoButton, decline, accept, avatarImage, avatarFrameImage,
          nickName, placeholderAvatar);

void ClanInviteView::OnCreate() {
  Widget::OnCreate();
  // The lambdas look up the action at the tap, so connecting once is enough even though
  // InitActions sets the actions later and may replace them.
  infoButton->onClick.Connect(this, [this] { Run(onInfo); });
  accept->onClick.Connect(this, [this] { Run(onAccept); });
  decline->onClick.Connect(this, [this] { Run(onDecline); });
}

void ClanInviteView::Init(Contexts& contexts, const Ref<ClanRequest>& request, int index,
                          const Rect& rect) {
  DynamicScrollItem::Init(contexts, request, index, rect);
  mySelf = request;
  nickName->SetText(request->name);
  ShowPlayerLooks(contexts, request->avatar, request->avatarFrame, *avatarImage, *avatarFrameImage,
                  placeholderAvatar);
}

void ClanInviteView::InitActions(ClanRequestAction info, ClanRequestAction accept,
                                 ClanRequestAction decline) {
  // Here accept and decline are the parameters, which hide the row's buttons of the same names.
  onInfo = std::move(info);
  onAccept = std::move(accept);
  onDecline = std::move(decline);
}

void ClanInviteView::Run(const ClanRequestAction& action) const {
  // A tap does nothing until the row has both an action and a request.
  if (action && mySelf) {
    action(mySelf);
  }
}

// The list

QX_BEHAVIOUR(InvitesViewDynamicScroll);

void InvitesViewDynamicScroll::Init(Contexts& contexts, const List<Ref<ClanRequest>>& requests,
                                    ClanRequestAction info, ClanRequestAction accept,
                                    ClanRequestAction decline) {
  // The actions are stored before the base fill, so that any row set up during it already gets the
  // new ones.
  onInfo = std::move(info);
  onAccept = std::move(accept);
  onDecline = std::move(decline);
  DynamicScroll::Init(contexts, Present(requests));
}

void InvitesViewDynamicScroll::OnInitItem(Contexts& contexts, int index, const Rect& rect,
                                          bool firstPass) {
  DynamicScroll::OnInitItem(contexts, index, rect, firstPass);
  // Each row gets copies, as InitActions takes its arguments by value, and the list keeps its own
  // for rows set up later.
  GetItem(index)->InitActions(onInfo, onAccept, onDecline);
}

// The popup

QX_BEHAVIOUR(ClanRequestsPopup);
QX_FIELDS(ClanRequestsPopup, PopupController, closeButton, invitesViewDynamicScroll,
          friendsProfilePopup);

void ClanRequestsPopup::OnCreate() {
  closeButton->onClick.Connect(this, [this] { Dismiss(); });
}

void ClanRequestsPopup::OnEnable() {
  PopupController::OnEnable();
  contexts().profile.clanCurrentInfoEntity()->AddClanCurrentInfoListener(this);
}

void ClanRequestsPopup::OnDisable() {
  PopupController::OnDisable();
  contexts().profile.clanCurrentInfoEntity()->RemoveClanCurrentInfoListener(this);
}

void ClanRequestsPopup::Init(Contexts& contexts) {
  PopupController::Init(contexts);
  RefreshScrollInvite();
  Show();
}

void ClanRequestsPopup::OnClanCurrentInfo(ProfileEntity&, const Ref<ClanFullInfo>& value) {
  // A null record, as when the player has no clan, leaves the list as it stands.
  if (value) {
    RefreshScrollInvite();
  }
}

// The clan and the player's name are those of this filling. Whatever the answer, the own clan is
// read again, and its record brings the list that is left.
void ClanRequestsPopup::RefreshScrollInvite() {
  Contexts* shared = &contexts();
  const ProfileContext& profile = shared->profile;
  const Ref<ClanFullInfo> own =
      profile.hasClanCurrentInfo() ? profile.clanCurrentInfo().value : nullptr;
  const String clanId = profile.clanCurrent().clanId;
  const String who = RestOf(*shared).Name;
  // Captures the contexts and not the popup, so the clan is read again even if the popup was
  // closed before the answer came. The generic parameter lets one lambda serve both requests,
  // whatever each of them returns.
  const auto reread = [shared](const auto&) {
    RestController& rest = RestOf(*shared);
    rest.StartRoutine(rest.ClanGetMyClanFullInfoAsync(false));
  };
  const Handle<FriendsProfilePopup> profilePopup = friendsProfilePopup;
  invitesViewDynamicScroll->Init(
      *shared, own ? own->requests : List<Ref<ClanRequest>>{},
      [shared, profilePopup](const Ref<ClanRequest>& request) {
        if (profilePopup) {
          profilePopup->Init(*shared, FriendInfoOf(*request, false), ClanRoleType::NONE);
        }
      },
      [shared, clanId, who, reread](const Ref<ClanRequest>& request) {
        RestOf(*shared).ClanAcceptRequest(clanId, request->userId, request->name, who, reread);
      },
      [shared, clanId, reread](const Ref<ClanRequest>& request) {
        RestOf(*shared).ClanRejectRequest(clanId, request->userId, reread);
      });
}

}  // namespace qx
