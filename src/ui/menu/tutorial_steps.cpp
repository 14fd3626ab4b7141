#include "ui/menu/tutorial_steps.h"

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/meta/lib_tutorial.h"
#include "ui/menu/tutorial_dialog_popup.h"
#include "ui/menu/tutorial_highlight.h"
#include "ui/menu/tutorial_system.h"
#include "ui/menu/ui_extension.h"

namespace qx::TutorialSteps {
namespace {

std::string_view StringArgument(const LibTutorialStep& step, std::size_t index) {
  const List<String>& arguments = step.stringParameters;
  return !arguments.isNull() && index < arguments.size() ? std::string_view(arguments[index])
                                                         : std::string_view();
}

float NumberArgument(const LibTutorialStep& step, std::size_t index) {
  const List<float>& arguments = step.parameters;
  return !arguments.isNull() && index < arguments.size() ? arguments[index] : 0;
}

// The node of a path of names, as the highlight finds it.
void SetElementActive(const LibTutorialStep& step) {
  if (Node* element = TutorialHighlight::FindElement(StringArgument(step, 0))) {
    element->SetActive(IntFlag(step, 0));
  }
}

template <class Popup>
Popup* Shared(Handle<Popup> CommonPopups::* popup) {
  BootstrapUI* shared = BootstrapUI::FindInstance();
  return shared && shared->*popup ? (shared->*popup).get() : nullptr;
}

void ShowDialog(Contexts& contexts, const LibTutorialStep& step) {
  if (auto* highlight = Shared(&CommonPopups::tutorialHighlight)) {
    highlight->Close();
  }
  if (auto* dialog = Shared(&CommonPopups::tutorialDialog)) {
    dialog->Init(contexts, IntArgument(step, 0));
  }
}

void ShowHighlight(Contexts& contexts, const LibTutorialStep& step, TutorialHighlight::Mode mode) {
  if (auto* dialog = Shared(&CommonPopups::tutorialDialog)) {
    dialog->Close();
  }
  if (auto* highlight = Shared(&CommonPopups::tutorialHighlight)) {
    highlight->Init(contexts, StringArgument(step, 0), IntArgument(step, 0), mode);
  }
}

}  // namespace

bool IntFlag(const LibTutorialStep& step, std::size_t index) {
  return IntArgument(step, index) == 1;
}

int IntArgument(const LibTutorialStep& step, std::size_t index) {
  const List<std::int32_t>& arguments = step.intParameters;
  return !arguments.isNull() && index < arguments.size() ? arguments[index] : 0;
}

void Perform(Contexts& contexts, const LibTutorialStep& step) {
  using enum TutorialStepType;
  switch (step.type) {
    case HIGHLIGHT:
      return ShowHighlight(contexts, step, TutorialHighlight::Mode::Control);
    case DIALOG:
      return ShowDialog(contexts, step);
    case NOTHING:
      return;
    case TIME_PAUSE:
      return TutorialSystem::TimePause(contexts.network, contexts.game, contexts.global,
                                       static_cast<int>(NumberArgument(step, 0)) == 1);
    case MERGE:
      return ShowHighlight(contexts, step, TutorialHighlight::Mode::Hint);
    case UI_ELEMENT_ACTIVE:
      return SetElementActive(step);
    case CHANGE_NICKNAME:
      return UiExtension::UiChangeNickname(contexts);
    default:
      return PerformInBattle(contexts, step);
  }
}

}  // namespace qx::TutorialSteps
