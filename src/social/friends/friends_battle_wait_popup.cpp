/*
 * Runs one wait at a time, for the friend in _friend or, when that is null, for any player. Both
 * Init() overloads fill the card and pass through Open(), which stores the leave action and
 * restarts the clock. The wait ends by the leave button, by the friend's refusal, by a lost
 * invitation, or by OnBackHide(), which alone leaves _leaveRoom unused. The other ways take the
 * action out before running it, so one wait gives its room up at most once.
 */
#include "social/friends/friends_battle_wait_popup.h"

#include "core/global_extension.h"
#include "data/battle/battle_type.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_cosmetics.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "meta/modes/battle_wait_hint_popup.h"
#include "platform/sprites_asset.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "ui/framework/localization_text.h"

namespace qx {

QX_BEHAVIOUR(FriendsBattleWaitPopup);
QX_FIELDS(FriendsBattleWaitPopup, PopupController, _headerText, _nameText, _avatarImage,
          _avatarFrameImage, _timerText, _leaveButton, _placeholderAvatar);

void FriendsBattleWaitPopup::OnCreate() {
  _leaveButton->onClick.Connect(this, &FriendsBattleWaitPopup::OnClose);
}

void FriendsBattleWaitPopup::Init(Contexts& contexts, Ref<FriendInfoData> friendInfo,
                                  BattleType battleType, Action leaveRoom) {
  PopupController::Init(contexts);
  _friend = std::move(friendInfo);
  _nameText->SetText(_friend ? std::string(_friend->name) : std::string());
  ShowLooks(_friend ? _friend->avatar : 0, _friend ? _friend->avatarFrame : 0);
  Open(battleType, std::move(leaveRoom));
}

void FriendsBattleWaitPopup::Init(Contexts& contexts, BattleType battleType, Action newLeaveRoom) {
  PopupController::Init(contexts);
  _friend = nullptr;
  _nameText->SetText(Localize("str_any_player"));
  ShowLooks(0, 0);
  Open(battleType, std::move(newLeaveRoom));
}

void FriendsBattleWaitPopup::Open(BattleType battleType, Action leaveRoom) {
  _leaveRoom = std::move(leaveRoom);
  _headerText->SetTextString(battleType == BattleType::COOP ? "str_coop_fight" : "str_pvp_fight");
  Show();
  // The popup may be opened again for another wait, and two clocks must not write to the same
  // label.
  _timerCoroutine.Stop();
  _timerCoroutine = StartRoutine(CountTime());
}

// An id of 0 and an id that the library lacks end alike: the placeholder avatar, and no frame.
void FriendsBattleWaitPopup::ShowLooks(std::int32_t avatar, std::int32_t avatarFrame) {
  const LibraryData& library = LibraryOf(contexts());
  const Ref<LibAvatar> look = avatar ? library.GetAvatar(avatar) : nullptr;
  _avatarImage->SetSprite(look ? SpritesAsset::GetSprite(look->icon) : _placeholderAvatar);
  const Ref<LibAvatarFrame> frame = avatarFrame ? library.GetAvatarFrame(avatarFrame) : nullptr;
  _avatarFrameImage->node().SetActive(frame != nullptr);
  if (frame) {
    _avatarFrameImage->SetSprite(SpritesAsset::GetSprite(frame->icon));
  }
}

Routine FriendsBattleWaitPopup::CountTime() {
  // Has no end of its own; Open() and OnDisable() stop it. It counts its own one-second pauses,
  // starting from 0 at once.
  for (int seconds = 0;; ++seconds) {
    _timerText->SetText(BattleWaitHintPopup::ElapsedText(seconds));
    co_await Seconds(1);
  }
}

void FriendsBattleWaitPopup::OnClose() {
  Contexts& all = contexts();
  if (_friend) {
    RestOf(all).FriendsBattleAnswer(_friend->userId, FriendBattleAnswerType::CANCEL);
  }
  // NONE is not among the states that OnFriendBattleState() acts on, so this change does not lead
  // into GiveUpRoom().
  all.global.ReplaceFriendBattleState(FriendBattleState::NONE);
  if (Action leave = std::exchange(_leaveRoom, {})) {
    leave();
  }
  Hide();
}

// The friend's refusal has been told by its own message; the room waits for nobody now.
void FriendsBattleWaitPopup::OnFriendBattleState(GlobalEntity&, FriendBattleState value) {
  if (!_friend || (value != FriendBattleState::REJECT && value != FriendBattleState::BUSY &&
                   value != FriendBattleState::CANCEL)) {
    return;
  }
  GiveUpRoom();
}

bool FriendsBattleWaitPopup::OnInvitationLost(const std::string& friendId) {
  // The news may come late, so the id must match the friend awaited now, and a popup already on
  // its way out is left alone.
  if (!_friend || _friend->userId != friendId || !isOpen() || isClosing()) {
    return false;
  }
  contexts().global.ReplaceFriendBattleState(FriendBattleState::NONE);
  GiveUpRoom();
  return true;
}

void FriendsBattleWaitPopup::GiveUpRoom() {
  // Cleared first, so that further answers arriving while the popup closes are ignored.
  _friend = nullptr;
  if (Action leave = std::exchange(_leaveRoom, {})) {
    leave();
  }
  Hide();
}

void FriendsBattleWaitPopup::OnEnable() {
  PopupController::OnEnable();
  GlobalContext& global = contexts().global;
  global.friendBattleStateEntity()->AddFriendBattleStateListener(this);
  global.waitingEntity()->AddWaitingListener(this);
  // The room was asked for just before the popup opened.
  ClearRoomWait();
}

void FriendsBattleWaitPopup::OnDisable() {
  PopupController::OnDisable();
  GlobalContext& global = contexts().global;
  global.friendBattleStateEntity()->RemoveFriendBattleStateListener(this);
  global.waitingEntity()->RemoveWaitingListener(this);
  // Stopped here so that the clock ends whichever way the popup was closed.
  _timerCoroutine.Stop();
}

void FriendsBattleWaitPopup::OnWaiting(GlobalEntity&, WaitingSource) {
  ClearRoomWait();
}

void FriendsBattleWaitPopup::ClearRoomWait() {
  GlobalContext& global = contexts().global;
  // Clearing the flag changes the waiting value and may call OnWaiting() again; the test ends that
  // second pass.
  if (HasFlag(global.waiting().value, WaitingSource::ROOM)) {
    GlobalExtension::SetWaiting(global, WaitingSource::ROOM, false);
  }
}

}  // namespace qx
