// Points the player at one control of the screen. In the control mode everything around it is
// dimmed and takes no touch, and using the control goes on; in the hint mode only the text and a
// frame show, and the whole screen stays in play. Its skip button ends every tutorial at once.
#pragma once

#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class LocalizationText;
class RectTransform;

class TutorialHighlight : public PopupController {
 public:
  enum class Mode { Control, Hint };

  void BindFields(FieldBinder& fields) override;

  // `path` names the element as names from an ancestor down, "battleHud/buildButton"; `text` is a
  // text key's hash, 0 for none.
  void Init(Contexts& contexts, std::string_view path, std::int32_t text, Mode mode);
  // Hides it, when it is open, without telling the tutorial.
  void Close();
  // At once, so that the back key reaches what lies below in the same frame.
  void CloseNow();
  void OnBack() override {}

  // The first shown node that the path names, in the scenes on show; null when there is none.
  static Node* FindElement(std::string_view path);

 protected:
  void OnCreate() override;
  void OnLateUpdate() override;
  void OnDisable() override;

 private:
  void Follow(Node* element);
  void Cover(const Rect& hole);
  void PlaceTextBy(const Rect& hole);
  void PlaceTextAtTop();
  void Release();
  void OnUsed();

  Handle<RectTransform> _topShade, _bottomShade, _leftShade, _rightShade;
  Handle<RectTransform> _frame;
  Handle<RectTransform> _textPanel;
  float _textWidth = 0;  // as the template has it
  Handle<LocalizationText> _text;
  Handle<Button> _skipButton;

  std::string _path;
  Mode _mode = Mode::Control;
  Handle<Button> _target;
};

}  // namespace qx
