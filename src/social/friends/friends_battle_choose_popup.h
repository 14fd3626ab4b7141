// The choice of battle to invite a friend to: the friend's card, as the server tells of it, above a
// PvP and a co-op battle. Choosing one makes the room, sends the invitation and waits there.
#pragma once

#include "data/rest/friends.h"
#include "engine/render/sprite.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class Image;
class Label;
struct GetUserInfoRes;
enum class BattleType : std::int32_t;

class FriendsBattleChoosePopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  // `leave` runs once a battle is chosen, before the invitation goes: it closes what opened this.
  void Init(Contexts& contexts, Ref<FriendInfoData> friendInfo, Action leave = {});
  void OnBack() override { Dismiss(); }

  void OnFriendBattle(BattleType battleType);

  // Co-op needs the first battle's lesson done on both sides; the friend's side answers for itself.
  static bool CanInviteToCoop(const Contexts& contexts);

 protected:
  void OnCreate() override;

 private:
  enum class CardState { LOADING, LOADED, FAILED };

  void ShowCard(CardState state);
  void ShowAnswer(const GetUserInfoRes& answer);

  Handle<Button> _closeButton, _pvpButton, _coopButton;
  Handle<Label> _nameText, _rankPoints;
  Handle<Image> _avatarImage, _avatarFrameImage, _rankImage;
  Handle<Node> _cardObject, _loadingObject, _failedObject, _coopLockedObject;
  Sprite _placeholderAvatar;

  Ref<FriendInfoData> _friend;
  Action _leave;
};

}  // namespace qx
