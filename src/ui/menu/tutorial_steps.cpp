/*
 * Performs a single tutorial step, chosen by its type. Interface steps work on the shared popups
 * and on nodes found by path, and battle steps are handed to ServiceSender. Parameters are read
 * through helpers that give 0 or an empty string when a list is null or too short, so a step with
 * missing parameters still runs. The dialog and the highlight take turns: showing one closes the
 * other first.
 */
#include "ui/menu/tutorial_steps.h"

#include "battle/net/service_sender.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/meta/lib_tutorial.h"
#include "ui/menu/tutorial_dialog_popup.h"
#include "ui/menu/tutorial_highlight.h"
#include "ui/menu/tutorial_system.h"
#include "ui/menu/ui_extension.h"

namespace qx::TutorialSteps {
namespace {

// The view refers to the step's own string, so it must not outlive the step.
std::string_view StringArgument(const LibTutorialStep& step, std::size_t index) {
  const List<String>& arguments = step.stringParameters;
  return !arguments.isNull() && index < arguments.size() ? std::string_view(arguments[index])
                                                         : std::string_view();
}

float NumberArgument(const LibTutorialStep& step, std::size_t index) {
  const List<float>& arguments = step.parameters;
  return !arguments.isNull() && index < arguments.size() ? arguments[index] : 0;
}

// Shows or hides the node that the path names, found as the highlight finds its control.
void SetElementActive(const LibTutorialStep& step) {
  if (Node* element = TutorialHighlight::FindElement(StringArgument(step, 0))) {
    element->SetActive(IntFlag(step, 0));
  }
}

// Takes a pointer to the member that holds the popup, so one helper serves them all. Gives null
// when the shared interface is absent or the handle is empty; callers then skip that popup and go
// on.
template <class Popup>
Popup* Shared(Handle<Popup> CommonPopups::* popup) {
  BootstrapUI* shared = BootstrapUI::FindInstance();
  return shared && shared->*popup ? (shared->*popup).get() : nullptr;
}

void ShowDialog(Contexts& contexts, const LibTutorialStep& step) {
  if (auto* highlight = Shared(&CommonPopups::tutorialHighlight)) {
    // Close also disconnects the highlight from the button that it follows, so a later click on
    // that button no longer raises the highlight's signal.
    highlight->Close();
  }
  if (auto* dialog = Shared(&CommonPopups::tutorialDialog)) {
    // The integer parameter is the hash of the text's key.
    dialog->Init(contexts, IntArgument(step, 0));
  }
}

void ShowHighlight(Contexts& contexts, const LibTutorialStep& step, TutorialHighlight::Mode mode) {
  if (auto* dialog = Shared(&CommonPopups::tutorialDialog)) {
    dialog->Close();
  }
  if (auto* highlight = Shared(&CommonPopups::tutorialHighlight)) {
    // String parameter 0 is the path and integer parameter 0 the text. A missing text reads as 0,
    // which hides the text panel; a missing path finds no element, so no frame is shown.
    highlight->Init(contexts, StringArgument(step, 0), IntArgument(step, 0), mode);
  }
}

}  // namespace

bool IntFlag(const LibTutorialStep& step, std::size_t index) {
  // Only exactly 1 is true: 2, -1 and a missing parameter all read as false.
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
      // The flag is among the float parameters and is cut to an integer before the comparison: 1.0
      // gives true, 0.5 becomes 0 and gives false.
      return TutorialSystem::TimePause(contexts.network, contexts.game, contexts.global,
                                       static_cast<int>(NumberArgument(step, 0)) == 1);
    case MERGE:
      // A hint is not connected to the control's button, so using the control does not raise the
      // highlight-end signal as it does after HIGHLIGHT.
      return ShowHighlight(contexts, step, TutorialHighlight::Mode::Hint);
    case UI_ELEMENT_ACTIVE:
      return SetElementActive(step);
    case CHANGE_NICKNAME:
      return UiExtension::UiChangeNickname(contexts);
    case GOD_MODE:
      // GOD_PLAYER goes first.
      ServiceSender::SetGod(contexts, true, IntFlag(step, 0));
      // Integer parameter 0 was the player's flag, 1 is the enemy's: {1, 0} turns the player's on
      // and the enemy's off.
      return ServiceSender::SetGod(contexts, false, IntFlag(step, 1));
    case VP_PLAYER_ADD:
    case VP_ENEMY_ADD:
      // The comparison picks the side for both cases above: true for the player, false for the
      // enemy. The pairs below work the same way.
      return ServiceSender::AddVitalPower(contexts, step.type == VP_PLAYER_ADD,
                                          IntArgument(step, 0));
    case HEALTH_SET_PLAYER:
    case HEALTH_SET_ENEMY:
      return ServiceSender::SetHealth(contexts, step.type == HEALTH_SET_PLAYER,
                                      IntArgument(step, 0));
    case CLEAR_FIELDS:
      return ServiceSender::Send(contexts, NServiceCommand::CLEAR_FIELDS, ServiceClearFieldsData{});
    case LOCK_ENEMY:
      return ServiceSender::Send(contexts, NServiceCommand::LOCK_ENEMY,
                                 ServiceLockEnemyData{IntFlag(step, 0)});
    case VP_PLAYER_SET:
    case VP_ENEMY_SET:
      return ServiceSender::SetVitalPower(contexts, step.type == VP_PLAYER_SET,
                                          IntArgument(step, 0));
    case BUILD_COST_PLAYER_SET:
    case BUILD_COST_ENEMY_SET:
      return ServiceSender::SetBuildCost(contexts, step.type == BUILD_COST_PLAYER_SET,
                                         IntArgument(step, 0));
    case RESET_WAVES:
      return ServiceSender::Send(contexts, NServiceCommand::RESET_WAVES, ServiceResetWavesData{});
  }
}

}  // namespace qx::TutorialSteps
