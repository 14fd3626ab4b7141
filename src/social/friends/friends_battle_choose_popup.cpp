#include "social/friends/friends_battle_choose_popup.h"

#include "data/battle/battle_type.h"
#include "data/rest/profile.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "profile/profile_support.h"
#include "social/friends/friends_extension.h"
#include "social/friends/player_looks.h"
#include "ui/framework/rank_icon.h"
#include "ui/menu/tutorial_system.h"

namespace qx {

QX_BEHAVIOUR(FriendsBattleChoosePopup);
QX_FIELDS(FriendsBattleChoosePopup, PopupController, _closeButton, _pvpButton, _coopButton,
          _nameText, _rankPoints, _avatarImage, _avatarFrameImage, _rankImage, _cardObject,
          _loadingObject, _failedObject, _coopLockedObject, _placeholderAvatar);

void FriendsBattleChoosePopup::OnCreate() {
  _closeButton->onClick.Connect(this, [this] { Dismiss(); });
  _pvpButton->onClick.Connect(this, [this] { OnFriendBattle(BattleType::PVP); });
  _coopButton->onClick.Connect(this, [this] { OnFriendBattle(BattleType::COOP); });
}

bool FriendsBattleChoosePopup::CanInviteToCoop(const Contexts& contexts) {
  return TutorialSystem::IsTutorialCompleted(contexts);
}

// The card is asked for on every opening; an answer for an earlier friend is let go. A call that
// fails waits for the player's retry of the transport, and an answer without the player's looks
// (a player whom the server does not know) shows the failure.
void FriendsBattleChoosePopup::Init(Contexts& contexts, Ref<FriendInfoData> friendInfo,
                                    Action leave) {
  PopupController::Init(contexts);
  _friend = std::move(friendInfo);
  _leave = std::move(leave);
  _nameText->SetText(_friend->name);
  const bool coop = CanInviteToCoop(contexts);
  _coopButton->SetInteractable(coop);
  _coopLockedObject->SetActive(!coop);
  ShowCard(CardState::LOADING);
  Show();
  const Handle<FriendsBattleChoosePopup> self = this;
  RestOf(contexts).GetUserInfo(_friend->userId,
                               [self, asked = _friend](const Ref<GetUserInfoRes>& answer) {
                                 if (!self || self->_friend != asked || !self->isOpen()) {
                                   return;
                                 }
                                 if (answer && answer->info) {
                                   self->ShowAnswer(*answer);
                                 } else {
                                   self->ShowCard(CardState::FAILED);
                                 }
                               });
}

void FriendsBattleChoosePopup::ShowCard(CardState state) {
  _cardObject->SetActive(state == CardState::LOADED);
  _loadingObject->SetActive(state == CardState::LOADING);
  _failedObject->SetActive(state == CardState::FAILED);
}

// The server's card is newer than the list's row; a player without a rank yet shows the first.
void FriendsBattleChoosePopup::ShowAnswer(const GetUserInfoRes& answer) {
  ShowPlayerLooks(contexts(), answer.info->avatar, answer.info->avatarFrame, *_avatarImage,
                  *_avatarFrameImage, _placeholderAvatar);
  const int rank = answer.pvp ? answer.pvp->rank : _friend->pvpRank;
  const int points = answer.pvp ? answer.pvp->points : _friend->pvpRankPoints;
  _rankImage->SetSprite(RankIcon(rank));
  _rankPoints->SetNumber(points);
  ShowCard(CardState::LOADED);
}

// As the friend row's battle button did: the room, the invitation and the wait in the room.
void FriendsBattleChoosePopup::OnFriendBattle(BattleType battleType) {
  if (isClosing() || !isOpen() ||
      (battleType == BattleType::COOP && !CanInviteToCoop(contexts()))) {
    return;
  }
  Contexts* all = &contexts();
  Invoke(std::exchange(_leave, {}));
  Hide([all, friendInfo = _friend, battleType] {
    FriendsExtension::InviteToBattle(*all, friendInfo, battleType);
  });
}

}  // namespace qx
