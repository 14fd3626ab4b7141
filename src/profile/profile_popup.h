// The player's own card: name, avatar, ranks and records. While it is open, a sign-in with another
// account of the publisher switches the game to that account.
#pragma once

#include "ecs/global/global_context.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class Image;
class Label;
struct AuthorizeResult;

class ProfilePopup : public PopupController, public IPlayerNameListener {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts);
  void OnBack() override { Dismiss(); }
  void OnPlayerName(GlobalEntity& entity, const String& value) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnChangeName();
  void AuthorizeResultHandler(const AuthorizeResult& result);

  Handle<Button> _closeButton, _changeNameButton;
  Handle<Image> _avatarImage, _avatarFrameImage, _currentRank, _bestRank;
  Handle<Label> _playerName, _currentPoints, _bestPoints;
  Handle<Label> _pvpWins, _pvpWinrate, _coopBestWave, _collectionTowers;
};

}  // namespace qx
