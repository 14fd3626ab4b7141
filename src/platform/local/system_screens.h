// What the stand-ins show in the place of the phone's own screens. Each is a scene of its own above
// the whole game, and takes the back key while it is up.
#pragma once

#include "ui/framework/back_handler.h"

namespace qx {

class Button;
class Image;
class Label;

class SystemScreen : public BackHandler {
 public:
  using Answer = std::function<void(bool accepted)>;

  void BindFields(FieldBinder& fields) override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

  // Only the first call answers.
  void Close(bool accepted);

  Answer _answer;

 private:
  OptionalHandle<Button> _acceptButton;
  OptionalHandle<Button> _cancelButton;
};

// A notice or a question, such as the store's confirmation.
class SystemDialog : public SystemScreen {
 public:
  static void Open(Stage& stage, std::string_view templateKey, std::string_view subject,
                   Answer answer = {});

  void BindFields(FieldBinder& fields) override;

 private:
  Handle<Label> _subjectText;
};

// Counts down in the place of a video. It is accepted by being watched to its end.
class SystemVideo : public SystemScreen {
 public:
  static void Open(Stage& stage, Answer answer);

  void BindFields(FieldBinder& fields) override;

 protected:
  void OnUpdate() override;

 private:
  Handle<Image> _fillImage;
  Handle<Label> _countdownText;
  float _seconds = 3;
  float _watched = 0;
};

}  // namespace qx
