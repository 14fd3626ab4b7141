// Stays up while the player's own battle room waits for its second player: a friend who was
// invited, or anyone of the clan who takes the chat's invitation. It shows who is awaited and the
// time spent, and its leave button gives the room up.
#pragma once

#include "data/rest/friends.h"
#include "ecs/global/global_context.h"
#include "engine/render/sprite.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class Image;
class Label;
class LocalizationText;
enum class BattleType : std::int32_t;

class FriendsBattleWaitPopup : public PopupController,
                               public IFriendBattleStateListener,
                               public IWaitingListener {
 public:
  void BindFields(FieldBinder& fields) override;

  // Waits for the invited friend. Leaving tells the friend that the invitation is withdrawn, and
  // the friend's refusal closes it; `leaveRoom` runs in both cases.
  void Init(Contexts& contexts, Ref<FriendInfoData> friendInfo, BattleType battleType,
            Action leaveRoom);
  // Waits for any player; the leave button runs `newLeaveRoom`.
  void Init(Contexts& contexts, BattleType battleType, Action newLeaveRoom);

  void OnClose();
  void OnBack() override { OnClose(); }
  // The second player has come: closes without leaving the room.
  void OnBackHide(Action action) override { Hide(std::move(action)); }
  // The invitation to `friendId` reached nobody: closes and gives the room up, with no word to
  // the friend. False, doing nothing, when it no longer waits for that friend.
  bool OnInvitationLost(const std::string& friendId);
  void OnFriendBattleState(GlobalEntity& entity, FriendBattleState value) override;
  void OnWaiting(GlobalEntity& entity, WaitingSource value) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Open(BattleType battleType, Action leaveRoom);
  void ShowLooks(std::int32_t avatar, std::int32_t avatarFrame);
  void ClearRoomWait();
  void GiveUpRoom();
  Routine CountTime();

  Handle<LocalizationText> _headerText;
  Handle<Label> _nameText;
  Handle<Image> _avatarImage;
  Handle<Image> _avatarFrameImage;
  Handle<Label> _timerText;
  Handle<Button> _leaveButton;
  Sprite _placeholderAvatar;

  Ref<FriendInfoData> _friend;
  Action _leaveRoom;
  RoutineHandle _timerCoroutine;
};

}  // namespace qx
