/*
 * The general popups that other screens fill with their own texts and callbacks: a dialog, a
 * message, a text input, a list, a bubble, a toast and a maintenance notice. Their buttons are
 * connected once, on creation, and read the stored callbacks at the moment of the tap. Init can
 * therefore be called again on the same popup, and it replaces what the last caller left before
 * showing it. Most closing taps hand their callback to Dismiss, and OnBack serves the close button
 * as well as the back key.
 */
#include "ui/framework/generic_popups.h"

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "engine/device/device.h"
#include "engine/scene/stage.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui.h"
#include "platform/social_manager.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/time_utils.h"

namespace qx {
namespace {

constexpr float kToastSeconds = 0.5f;
// Above this share of the screen's height a bubble hangs below its target.
constexpr float kBubbleFlipHeight = 0.8f;

// Of two that are open, the one that gets the back key is also the one in front.
void ShowInFront(PopupController& popup) {
  // A popup that is already open keeps its place on the back stack, so it keeps its place among
  // its siblings too.
  if (!popup.isOpen()) {
    popup.node().SetAsLastSibling();
  }
  popup.Show();
}

}  // namespace

QX_BEHAVIOUR(DialogPopup);
QX_FIELDS(DialogPopup, PopupController, _cancelButton, _acceptButton, _closeButton, _cancelText,
          _acceptText, _headerText, _bodyText);

void DialogPopup::OnCreate() {
  _cancelButton->onClick.Connect(this, [this] { Dismiss(_cancel); });
  _acceptButton->onClick.Connect(this, [this] {
    // Normally accept is handed to Dismiss like the other answers. With _acceptAtOnce it runs
    // within the tap itself, and the isClosing check keeps a second tap from running it twice.
    if (!_acceptAtOnce) {
      Dismiss(_accept);
    } else if (!isClosing()) {
      // Copied, and run after Dismiss, because accept may open this same dialog again: that Init
      // replaces _accept, and a later Dismiss would close the new dialog.
      const Action accept = _accept;
      Dismiss({});
      Invoke(accept);
    }
  });
  _closeButton->onClick.Connect(this, &DialogPopup::OnBack);
}

void DialogPopup::Init(Action cancel, Action accept, Action close, std::string_view headerStr,
                       std::string_view bodyStr, std::string_view cancelStr,
                       std::string_view acceptStr, bool isClose) {
  PopupController::Init(contexts());
  _cancel = std::move(cancel);
  _accept = std::move(accept);
  _close = std::move(close);
  _headerText->SetTextString(headerStr);
  _bodyText->SetTextString(bodyStr);
  _cancelText->SetTextString(cancelStr);
  _acceptText->SetTextString(acceptStr);
  _closeButton->SetActive(isClose);
  // Both flags fall back with every opening, so a caller that wants one must set it after Init.
  _answerRequired = false;
  _acceptAtOnce = false;
  ShowInFront(*this);
}

void DialogPopup::OnBack() {
  // While an answer is required, the back key and the close button do nothing, which leaves cancel
  // and accept.
  if (!_answerRequired) {
    Dismiss(_close);
  }
}

QX_BEHAVIOUR(InfoPopup);
QX_FIELDS(InfoPopup, PopupController, _actionButton, _copyButton, _actionText, _headerText,
          _bodyText);

void InfoPopup::OnCreate() {
  // The action button takes the same way out as the back key.
  _actionButton->onClick.Connect(this, &InfoPopup::OnBack);
  // The copy button is optional in the layout.
  if (_copyButton) {
    _copyButton->onClick.Connect(this, &InfoPopup::OnCopy);
  }
}

void InfoPopup::Init(Action action, std::string_view headerStr, std::string_view bodyStr,
                     std::string_view actionStr, String copyBuffer) {
  PopupController::Init(contexts());
  // Goes up even when Init reuses a popup that is still open, so two openings never share a number
  // while the counter does not wrap.
  ++_openings;
  _action = std::move(action);
  _copyBuffer = std::move(copyBuffer);
  _headerText->SetTextString(headerStr);
  _bodyText->SetTextString(bodyStr);
  _actionText->SetTextString(actionStr);
  ShowInFront(*this);
}

void InfoPopup::OnCopy() {
  // A null buffer means that there is nothing to copy; the tap then gives no toast either.
  if (!_copyBuffer.isNull()) {
    stage().Get<Device>().SetClipboard(_copyBuffer);
    SharedUI().notification->Init("str_copy_to_buffer");
  }
}

QX_BEHAVIOUR(InputPopup);
QX_FIELDS(InputPopup, PopupController, _actionButton, _closeButton, _actionText, _headerText,
          _bodyText, _placeholderText, _inputField);

void InputPopup::OnCreate() {
  _actionButton->onClick.Connect(this, &InputPopup::OnAction);
  _closeButton->onClick.Connect(this, &InputPopup::OnBack);
  _inputField->onValueChanged.Connect(this, &InputPopup::OnChange);
  // Submitting from the keyboard goes through the same check as the button.
  _inputField->onSubmit.Connect(this, [this](const std::string&) { OnAction(); });
}

void InputPopup::Init(TextAction action, Action close, std::string_view headerStr,
                      std::string_view bodyStr, std::string_view actionStr,
                      std::string_view placeholderStr, InputField::ContentType contentType,
                      Validator validate, Formatter format) {
  PopupController::Init(contexts());
  _action = std::move(action);
  _close = std::move(close);
  _validate = std::move(validate);
  _format = std::move(format);
  // The formatter must not compare new input with the text of the last opening.
  _prevText.clear();
  _inputField->SetTextSilently("");
  _inputField->contentType = contentType;
  _headerText->SetTextString(headerStr);
  _bodyText->SetTextString(bodyStr);
  _actionText->SetTextString(actionStr);
  _placeholderText->SetTextString(placeholderStr);
  // With a validator the button stays off until a change passes it; the empty starting text is not
  // checked. Without one the button is on at once.
  _actionButton->SetInteractable(!_validate);
  ShowInFront(*this);
  _inputField->Focus();
}

void InputPopup::OnChange(std::string text) {
  // The formatter sees the new text and the last accepted one. If "12" becomes "12a" and a
  // digits-only formatter returns "12", then "12" is shown, remembered and validated. It is set
  // silently, or the field's signal would bring the call back here.
  if (_format) {
    text = _format(text, _prevText);
    _inputField->SetTextSilently(text);
    // Puts the caret at the end.
    _inputField->Focus();
  }
  _prevText = text;
  _actionButton->SetInteractable(!_validate || _validate(text));
}

void InputPopup::OnAction() {
  // The button's state holds the validator's last verdict, so refused text cannot be submitted.
  if (_actionButton->interactable()) {
    // The action is copied now, but the text is read when the callback runs. It is passed as a
    // string of its own, since the action may open this popup again and empty the field.
    Dismiss([this, action = _action] { Invoke(action, std::string(_inputField->text())); });
  }
}

QX_BEHAVIOUR(ListPopupButton);
QX_FIELDS(ListPopupButton, Behaviour, _button, _text, _valueText, _icon, _currentObject);

void ListPopupButton::OnCreate() {
  _button->onClick.Connect(this, [this] { Invoke(_action, _index); });
}

void ListPopupButton::Init(const ListPopupItem& item, int index, IndexAction action) {
  _action = std::move(action);
  _index = index;
  _text->SetTextString(item.text);
  _icon->SetSprite(item.sprite);
  // Rows without a sprite or a value hide that part rather than show it blank.
  _icon->SetActive(static_cast<bool>(item.sprite));
  _currentObject->SetActive(item.current);
  _valueText->SetText(item.value);
  _valueText->SetActive(!item.value.empty());
}

QX_BEHAVIOUR(ListPopup);
QX_FIELDS(ListPopup, PopupController, _closeButton, _headerText, _buttonPrefab, _scroll,
          _buttonsGrid, _tallestList);

void ListPopup::OnCreate() {
  _closeButton->onClick.Connect(this, &ListPopup::OnBack);
}

void ListPopup::Init(ListPopupButton::IndexAction action, Action close, std::string_view headerStr,
                     const List<ListPopupItem>& items, bool isClose) {
  PopupController::Init(contexts());
  _action = std::move(action);
  _close = std::move(close);
  _isClose = isClose;
  _headerText->SetTextString(headerStr);
  _closeButton->SetActive(isClose);
  // Rows are built anew for each opening, and FitRows has to follow, since it measures them.
  _buttonsGrid->node().DestroyChildren();
  for (int i = 0; i < items.count(); ++i) {
    _buttonPrefab.Instantiate(_buttonsGrid->node()).Init(items[i], i, [this](int index) {
      OnRow(index);
    });
  }
  FitRows();
  ShowInFront(*this);
}

void ListPopup::FitRows() {
  // The layout is rebuilt first so that the height is that of the new rows. With _tallestList at
  // 600, rows of 300 in all give a list 300 high, and rows of 900 give 600 and scroll. Resetting
  // the position brings the list back to its top.
  _buttonsGrid->RebuildLayout();
  _buttonsGrid->SetAnchoredY(0);
  _scroll->transform().SetHeight(std::min(_buttonsGrid->height(), _tallestList));
}

void ListPopup::OnRow(int index) {
  // A second tap while the popup closes must not choose again. Choosing a row does not run _close.
  if (!isClosing()) {
    // A copy: the callback may fill the list anew.
    Invoke(ListPopupButton::IndexAction(_action), index);
    Hide();
  }
}

void ListPopup::OnBack() {
  // A list without a close button has to be answered, so the back key is ignored as well.
  if (_isClose) {
    Dismiss(_close);
  }
}

QX_BEHAVIOUR(BubblePopup);
QX_FIELDS(BubblePopup, PopupController, _closeButton, _text, _bubbleTransform,
          _topBubbleArrowTransform, _bottomBubbleArrowTransform, _defaultSize);

void BubblePopup::OnCreate() {
  _closeButton->onClick.Connect(this, &BubblePopup::OnBack);
}

void BubblePopup::Init(std::string_view str, const RectTransform& rect) {
  _text->SetTextString(str);
  // The 0 tells the other overload to leave the text just set.
  Init(0, rect);
}

void BubblePopup::Init(std::int32_t str, const RectTransform& rect) {
  PopupController::Init(contexts());
  if (str != 0) {
    _text->SetText(str);
  }
  // PointAt measures on the screen, where a scale left on the window would falsify the sizes.
  window->node().SetLocalScale(1);
  PointAt(rect.screenRect());
  // Also an open bubble starts afresh, on top of the back stack.
  SetActive(false);
  Show();
}

float BubblePopup::FitAround(float x) {
  RectTransform& bubble = *_bubbleTransform;
  const Rect room = windowTransform().screenRect();
  const float widest = std::min(_defaultSize, windowTransform().width());
  // An earlier opening may have fixed the width, so the bubble first takes the width of its new
  // text.
  bubble.SetFit(Axis::X, true);
  bubble.RebuildLayout();
  // Text too wide for the limit gets that width and a second layout, and the bubble sits in the
  // middle of the window.
  if (bubble.width() >= widest) {
    bubble.SetWidth(widest);
    bubble.RebuildLayout();
    return room.center().x;
  }
  // Half is taken in screen units, as x is. In a window from 0 to 1000, a bubble 300 wide with its
  // target at 950 is centred at 850, so it ends at the window's edge.
  const float half = bubble.screenRect().width / 2;
  return Clamp(x, room.min().x + half, room.max().x - half);
}

void BubblePopup::PointAt(const Rect& target) {
  const Vec2 center = target.center();
  // Screen y runs upwards: on a screen 1000 high, a target centred above 800 gets its bubble
  // underneath.
  const bool below = center.y > kBubbleFlipHeight * stage().Get<Ui>().screenSize().y;
  _topBubbleArrowTransform->SetActive(below);
  _bottomBubbleArrowTransform->SetActive(!below);
  // The pivot is on the edge that faces the target, so the position set below is where the two
  // meet and the bubble grows away from it.
  _bubbleTransform->SetPivot({0.5f, below ? 1.0f : 0.0f});
  const float x = FitAround(center.x);
  _bubbleTransform->node().SetPosition({x, below ? target.min().y : target.max().y});

  Node& arrow = (below ? _topBubbleArrowTransform : _bottomBubbleArrowTransform)->node();
  // The arrow stays on the target's centre even when the bubble was pushed aside. It is placed
  // last, because its y is read once the bubble has moved.
  arrow.SetPosition({center.x, arrow.position().y});
}

QX_BEHAVIOUR(NotificationPopup);
QX_FIELDS(NotificationPopup, PopupController, _notificationText);

void NotificationPopup::Init(std::string_view textStr) {
  Init(textStr, kToastSeconds);
}

void NotificationPopup::Init(std::string_view textStr, float holdSeconds) {
  PopupController::Init(contexts());
  _notificationText->SetTextString(textStr);
  _holdSeconds = holdSeconds;
  // The timer of the previous toast would otherwise hide the new text too early.
  _hold.Kill();
  // The holding time starts when Show calls back, not at Init.
  Show([this] { Hold(); });
}

void NotificationPopup::Hold() {
  // Two quick calls of Init may both call back, and only one timer may be left running.
  _hold.Kill();
  _hold = Tweens::Timer(this, _holdSeconds, [this] { Hide(); });
}

QX_BEHAVIOUR(TechnicalWorksPopup);
QX_FIELDS(TechnicalWorksPopup, PopupController, _socialNetworkContainer, _socialButtonTemplate,
          _retry, _bodyText);

void TechnicalWorksPopup::OnCreate() {
  _retry->onClick.Connect(this, [this] { Dismiss(_action); });
}

void TechnicalWorksPopup::Init(Contexts& contexts, std::int64_t time, Action newAction) {
  PopupController::Init(contexts);
  _action = std::move(newAction);
  // The links are requested at each opening, from the template that the layout provides.
  SocialManager::Instance().ShowLinks(*_socialNetworkContainer, _socialButtonTemplate);
  // The time is put into the localized sentence as hours and minutes, without a date.
  _bodyText->SetText(
      Localize("str_technical_work_body", TimeUtils::ToDateTime(time).ToString("HH:mm")));
  Show();
}

}  // namespace qx
