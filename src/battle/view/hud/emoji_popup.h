// The emoji picker of a battle: one button for each emoji of the player's bar. The chosen one goes
// to the server and shows at once in the player's own bubble.
#pragma once

#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class Image;
struct LibEmoji;

class EmojiButton : public Behaviour {
 public:
  using Choice = std::function<void(int emojiId)>;

  void BindFields(FieldBinder& fields) override;
  void Init(const LibEmoji& emoji, Choice onChosen);

 protected:
  void OnCreate() override;

 private:
  Handle<Button> _button;
  Handle<Image> _emojiImage;
  int _emojiId = 0;
  Choice _onChosen;
};

class EmojiPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts);
  void OnEmoji(int emojiId);
  void OnBack() override { Dismiss(); }

 protected:
  void OnCreate() override;

 private:
  void FillButtons();

  Handle<Node> _buttons;
  Prefab<EmojiButton> _buttonPrefab;
  OptionalHandle<Button> _closeArea;
};

}  // namespace qx
