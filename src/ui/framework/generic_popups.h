// The seven popups that all screens share through `SharedUI()`. Their texts are keys, or else ready
// text. `Init` opens one; a button closes it and then runs its callback, which may be empty.
#pragma once

#include "engine/render/sprite.h"
#include "engine/ui/input_field.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Image;
class LocalizationText;
class ScrollView;
class SocialLinkView;

// A question. The back key counts as the close button, also when `isClose` hides that.
class DialogPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Action cancel, Action accept, Action close, std::string_view headerStr,
            std::string_view bodyStr, std::string_view cancelStr, std::string_view acceptStr,
            bool isClose);
  // After `Init`: the back key does nothing for this question.
  void RequireAnswer() { _answerRequired = true; }
  // After `Init`: the accept button acts as it is pressed rather than once the popup has closed,
  // for an answer that a game stopped in that moment must not lose.
  void AcceptAtOnce() { _acceptAtOnce = true; }
  void OnBack() override;

 protected:
  void OnCreate() override;

 private:
  Handle<Button> _cancelButton, _acceptButton, _closeButton;
  Handle<LocalizationText> _cancelText, _acceptText, _headerText, _bodyText;
  Action _cancel, _accept, _close;
  bool _answerRequired = false;
  bool _acceptAtOnce = false;
};

// A message with one button, which the back key presses too.
class InfoPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;
  // `copyBuffer` is what the copy button, where the template has one, puts on the clipboard.
  void Init(Action action, std::string_view headerStr, std::string_view bodyStr,
            std::string_view actionStr, String copyBuffer = {});
  void OnBack() override { Dismiss(_action); }
  // Counts the openings, so that what waits on one can tell it from a later one.
  std::uint64_t opening() const { return _openings; }

 protected:
  void OnCreate() override;

 private:
  void OnCopy();

  std::uint64_t _openings = 0;
  Handle<Button> _actionButton;
  OptionalHandle<Button> _copyButton;
  Handle<LocalizationText> _actionText, _headerText, _bodyText;
  Action _action;
  String _copyBuffer;
};

// Asks for one line of text.
class InputPopup : public PopupController {
 public:
  using TextAction = std::function<void(const std::string&)>;
  using Validator = std::function<bool(const std::string&)>;
  using Formatter = std::function<std::string(const std::string& text, const std::string& before)>;

  void BindFields(FieldBinder& fields) override;
  // Every change is rewritten by `format`. With `validate`, the button waits for a text it accepts.
  void Init(TextAction action, Action close, std::string_view headerStr, std::string_view bodyStr,
            std::string_view actionStr, std::string_view placeholderStr,
            InputField::ContentType contentType, Validator validate, Formatter format = {});
  void OnBack() override { Dismiss(_close); }

 protected:
  void OnCreate() override;

 private:
  void OnChange(std::string text);
  void OnAction();

  Handle<Button> _actionButton, _closeButton;
  Handle<LocalizationText> _actionText, _headerText, _bodyText, _placeholderText;
  Handle<InputField> _inputField;
  TextAction _action;
  Action _close;
  Validator _validate;
  Formatter _format;
  std::string _prevText;
};

struct ListPopupItem {
  Sprite sprite;
  std::string text;   // a key
  std::string value;  // shown as it is
  bool current = false;
};

class ListPopupButton : public Behaviour {
 public:
  using IndexAction = std::function<void(int index)>;

  void BindFields(FieldBinder& fields) override;
  void Init(const ListPopupItem& item, int index, IndexAction action);

 protected:
  void OnCreate() override;

 private:
  Handle<Button> _button;
  Handle<LocalizationText> _text;
  Handle<Label> _valueText;
  Handle<Image> _icon;
  Handle<Node> _currentObject;
  IndexAction _action;
  int _index = 0;
};

// A choice of rows. Unlike the others it runs `action` before it closes. Without `isClose` only a
// choice closes it.
class ListPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(ListPopupButton::IndexAction action, Action close, std::string_view headerStr,
            const List<ListPopupItem>& items, bool isClose);
  void OnBack() override;

 protected:
  void OnCreate() override;

 private:
  void OnRow(int index);
  void FitRows();

  Handle<Button> _closeButton;
  Handle<LocalizationText> _headerText;
  Prefab<ListPopupButton> _buttonPrefab;
  Handle<ScrollView> _scroll;
  Handle<RectTransform> _buttonsGrid;
  float _tallestList = 1200;
  ListPopupButton::IndexAction _action;
  Action _close;
  bool _isClose = false;
};

// A tooltip that points at a widget. A tap anywhere closes it.
class BubblePopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(std::string_view str, const RectTransform& rect);
  // By a key's hash; 0 keeps the text.
  void Init(std::int32_t str, const RectTransform& rect);
  void OnBack() override { Dismiss(); }

 protected:
  void OnCreate() override;

 private:
  // Sizes the bubble, and gives the place of its middle across the screen.
  float FitAround(float x);
  void PointAt(const Rect& target);

  Handle<Button> _closeButton;
  Handle<LocalizationText> _text;
  Handle<RectTransform> _bubbleTransform, _topBubbleArrowTransform, _bottomBubbleArrowTransform;
  float _defaultSize = 1300;
};

// A toast. It goes by itself and never takes the back key.
class NotificationPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;
  // Held for a moment, enough for a word such as "Copied".
  void Init(std::string_view textStr);
  // Held for `holdSeconds`, for a text that takes longer to read.
  void Init(std::string_view textStr, float holdSeconds);

 protected:
  void OnEnable() override {}

 private:
  void Hold();

  Handle<LocalizationText> _notificationText;
  Tween _hold;
  float _holdSeconds = 0;
};

// The maintenance notice. Only its retry button closes it.
class TechnicalWorksPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;
  // `time` is when the work should end, in the server's milliseconds.
  void Init(Contexts& contexts, std::int64_t time, Action newAction);

 protected:
  void OnCreate() override;

 private:
  Handle<Node> _socialNetworkContainer;
  Prefab<SocialLinkView> _socialButtonTemplate;
  Handle<Button> _retry;
  Handle<Label> _bodyText;
  Action _action;
};

}  // namespace qx
