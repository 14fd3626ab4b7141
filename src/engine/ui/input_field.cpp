/*
 * Edits a string through key and text events and shows it in a label with a blinking caret. Player
 * edits go through Replace, which changes the text, moves the caret, refreshes the label and then
 * tells the listeners. Code sets the text through SetTextSilently, which applies the character
 * limit but not the content type. The caret is a byte offset into the text and has to stay on a
 * character boundary, at most at the text's size. Once a frame, the late update blinks and places
 * it.
 */
#include "engine/ui/input_field.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/device/device.h"
#include "engine/math/scalar.h"
#include "engine/scene/stage.h"
#include "engine/text/utf8.h"
#include "engine/ui/label.h"
#include "engine/ui/ui.h"

namespace qx {
namespace {

constexpr double kBlinkSeconds = 1;

}  // namespace

QX_BEHAVIOUR(InputField);

void InputField::BindFields(FieldBinder& fields) {
  Control::BindFields(fields);
  QX_BIND(fields, _textLabel, _caret, _hint, _text, characterLimit);
  fields.Bind("contentType", [&](const std::string& text) {
    contentType = ParseChoice<ContentType>(text, {{"standard", ContentType::Standard},
                                                  {"integer", ContentType::IntegerNumber},
                                                  {"decimal", ContentType::DecimalNumber},
                                                  {"alphanumeric", ContentType::Alphanumeric}});
  });
}

void InputField::OnCreate() {
  // Tags that a player types are shown as they are.
  _textLabel->SetMarkup(false);
  ShowText();
}

void InputField::OnDisable() {
  if (isFocused()) {
    // A disabled field gives up the focus, so that it does not go on as the target of keys.
    stage().Get<Ui>().SetFocus(nullptr);
  }
}

void InputField::SetText(std::string_view text) {
  const std::string before = _text;
  SetTextSilently(text);
  // Compared after the cut to the limit: with a limit of 3, setting "abcd" over "abc" reports
  // nothing.
  if (_text != before) {
    // A copy, so that a listener that sets the text again does not change the argument under the
    // others.
    onValueChanged.Emit(std::string(_text));
  }
}

void InputField::SetTextSilently(std::string_view text) {
  // The same text leaves the caret where it is.
  if (text != _text) {
    _text = std::string(characterLimit > 0 ? Utf8::Prefix(text, characterLimit) : text);
    _caretOffset = _text.size();
    ShowText();
  }
}

void InputField::ShowText() {
  _textLabel->SetText(_text);
  if (_hint) {
    _hint->SetActive(_text.empty());
  }
}

bool InputField::isFocused() const {
  return stage().Get<Ui>().focus() == this;
}

void InputField::Focus() {
  _caretOffset = _text.size();
  _blinkStart = stage().realTime();
  stage().Get<Ui>().SetFocus(this);
}

void InputField::EndEdit() {
  // Undoes the slide that PlaceCaret gave the label.
  _textLabel->transform().SetAnchoredPosition({});
  onEndEdit.Emit(std::string(_text));
}

void InputField::OnPointerClick(const PointerEvent& event) {
  if (!isUsable()) {
    return;
  }
  // The click that gives the focus puts the caret at the end; later clicks move it to the pointer.
  // The layout counts from the lower corner of the label's box, hence the subtraction.
  if (isFocused()) {
    const Vec2 point = _textLabel->transform().ScreenToLocal(event.position);
    _caretOffset = _textLabel->layout().OffsetAt(point - _textLabel->box().min());
  } else {
    Focus();
  }
}

void InputField::HandleKeys(const InputEvent& event) {
  // Restarts the blink, so that the caret is visible while the player types or moves it.
  _blinkStart = stage().realTime();
  if (event.type == InputEvent::Type::Text) {
    return Insert(event.text);
  }
  switch (event.key) {
    case EditKey::Backspace:
      return Replace(PreviousOffset(), _caretOffset, {});
    case EditKey::Delete:
      return Replace(_caretOffset, NextOffset(), {});
    case EditKey::Paste:
      return Insert(stage().Get<Device>().GetClipboard());
    case EditKey::Left:
      _caretOffset = PreviousOffset();
      break;
    case EditKey::Right:
      _caretOffset = NextOffset();
      break;
    case EditKey::Home:
      _caretOffset = 0;
      break;
    case EditKey::End:
      _caretOffset = _text.size();
      break;
    case EditKey::Enter:
      onSubmit.Emit(std::string(_text));
      // A listener of onSubmit may have moved the focus already, and then it must stay where it
      // was put.
      if (isFocused()) {
        stage().Get<Ui>().SetFocus(nullptr);
      }
      break;
  }
}

// One character at a time, so that a listener that formats the text sees a paste as typing.
void InputField::Insert(std::string_view typed) {
  constexpr int kLongestPaste = 4096;
  typed = Utf8::Prefix(typed, kLongestPaste);
  // The limit is tested anew for each character, since listeners may change the text in between.
  // With a limit of 5, pasting "1234" after "abc" gives "abc12". Characters that are not accepted
  // are skipped and do not end the paste.
  while (!typed.empty() && (characterLimit <= 0 || Utf8::Length(_text) < characterLimit)) {
    const char32_t character = Utf8::Take(typed);
    if (Accepts(character)) {
      std::string bytes;
      Utf8::Append(bytes, character);
      Replace(_caretOffset, _caretOffset, bytes);
    }
  }
}

bool InputField::Accepts(char32_t character) const {
  constexpr char32_t kDelete = 0x7f;
  const bool digit = character >= '0' && character <= '9';
  const bool sign = character == '-' && _caretOffset == 0 && !_text.starts_with('-');
  switch (contentType) {
    case ContentType::IntegerNumber:
      return digit || sign;
    case ContentType::DecimalNumber:
      return digit || sign || (character == '.' && _text.find('.') == _text.npos);
    case ContentType::Alphanumeric:
      // The range is tested first, because isalnum is undefined for values beyond an unsigned
      // char.
      return character < kDelete && std::isalnum(static_cast<int>(character));
    case ContentType::Standard:
      break;
  }
  return character >= ' ' && character != kDelete && character != Utf8::kReplacement;
}

void InputField::Replace(std::size_t from, std::size_t to, std::string_view inserted) {
  // Backspace at the start and Delete at the end come here with an empty range and report no
  // change.
  if (from == to && inserted.empty()) {
    return;
  }
  _text.replace(from, to - from, inserted);
  // Caret and label are brought up to date before the signal, so a listener may set the text
  // itself and its caret position stands.
  _caretOffset = from + inserted.size();
  ShowText();
  onValueChanged.Emit(std::string(_text));
}

std::size_t InputField::PreviousOffset() const {
  const std::string_view before = std::string_view(_text).substr(0, _caretOffset);
  // Counts characters, not bytes: in "hé" with the caret at byte 3, one of the two characters
  // remains, and the result is 1. At offset 0 it stays 0.
  return Utf8::Prefix(before, Utf8::Length(before) - 1).size();
}

std::size_t InputField::NextOffset() const {
  return _caretOffset + Utf8::Prefix(std::string_view(_text).substr(_caretOffset), 1).size();
}

void InputField::OnLateUpdate() {
  const bool focused = isFocused();
  const double blink = std::fmod(stage().realTime() - _blinkStart, kBlinkSeconds);
  // Visible in the first half of each blink period.
  _caret->SetActive(focused && blink < kBlinkSeconds / 2);
  if (focused) {
    PlaceCaret();
  }
}

// The label slides inside its parent so that the caret stays in sight. In an empty field the caret
// stands where the placeholder begins, over none of its letters.
void InputField::PlaceCaret() {
  RectTransform& label = _textLabel->transform();
  if (Label* hint = ShownHint()) {
    // Has to come before ScreenToLocal, whose result depends on where the label stands.
    label.SetAnchoredPosition({0, 0});
    const Rect start = hint->layout().CaretAt(0);
    // The hint and the label are different nodes, so the point goes from one to the other by way
    // of the screen.
    const Vec2 pixel = hint->transform().toScreen().Point(hint->box().min() + start.center());
    _caret->SetHeight(start.height);
    Vec2 at = label.ScreenToLocal(pixel);
    const float half = _caret->size().x / 2;
    at.x = Clamp(at.x, label.rect().min().x + half, label.rect().max().x - half);
    _caret->node().SetLocalPosition(Vec3::From(at));
    return;
  }
  const Rect place = _textLabel->layout().CaretAt(_caretOffset);
  const Vec2 center = _textLabel->box().min() + place.center();
  _caret->SetHeight(place.height);
  _caret->node().SetLocalPosition(Vec3::From(center));

  const Vec2 half = _caret->size() / 2;
  const Vec2 least = label.rect().min() + half - center;
  const Vec2 most = label.rect().max() - half - center;
  // Zero if the caret is in sight anyway, otherwise the smallest slide that brings it in. With a
  // label from -100 to 100 and a caret 2 wide at 130, the bounds are -229 and -31, so the label
  // moves by -31 and the caret shows at 99.
  label.SetAnchoredPosition({Clamp(0.0f, least.x, most.x), Clamp(0.0f, least.y, most.y)});
}

Label* InputField::ShownHint() const {
  if (!_text.empty() || !_hint || !_hint->activeInTree()) {
    return nullptr;
  }
  Label* hint = _hint->GetInChildren<Label>();
  return hint && !hint->text().empty() ? hint : nullptr;
}

}  // namespace qx
