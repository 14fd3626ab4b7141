// A field in which the player writes one line of UTF-8 text, or one paragraph if its label wraps.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/button.h"

namespace qx {

class Label;
struct InputEvent;

class InputField : public Control {
 public:
  // Which characters the player can enter. Code may set any.
  enum class ContentType { Standard = 0, IntegerNumber = 2, DecimalNumber = 3, Alphanumeric = 4 };

  void BindFields(FieldBinder& fields) override;

  // Setting another text puts the caret at its end. Only a real change is reported.
  const std::string& text() const { return _text; }
  void SetText(std::string_view text);
  void SetTextSilently(std::string_view text);

  bool isFocused() const;
  void Focus();

  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;  // 0: none

  Signal<const std::string&> onValueChanged;
  // Enter was pressed. `onEndEdit` follows.
  Signal<const std::string&> onSubmit;
  // The field lost the focus.
  Signal<const std::string&> onEndEdit;

  void OnPointerClick(const PointerEvent& event) override;

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void OnLateUpdate() override;

 private:
  friend class Ui;

  void HandleKeys(const InputEvent& event);
  void EndEdit();
  void Insert(std::string_view typed);
  bool Accepts(char32_t character) const;
  void Replace(std::size_t from, std::size_t to, std::string_view inserted);
  std::size_t PreviousOffset() const;
  std::size_t NextOffset() const;
  void ShowText();
  void PlaceCaret();
  // The placeholder's label while it shows, when it has a text.
  Label* ShownHint() const;

  Handle<Label> _textLabel;
  Handle<RectTransform> _caret;  // a child of the label
  OptionalHandle<Node> _hint;    // shown while the text is empty

  std::string _text;
  std::size_t _caretOffset = 0;
  double _blinkStart = 0;
};

}  // namespace qx
