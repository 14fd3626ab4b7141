/*
 * Drives the guided tutorials as a state machine fed once a frame. While nothing runs and the
 * connection is up, Execute goes through the pending list and skips or starts tutorials by their
 * conditions; while one runs, it takes at most one step per call. A tutorial that ends outside a
 * running battle is recorded and saved at once; one that ends inside it waits in
 * `_finishedInBattle` for OnBattleResult. Start and Drop belong together, because they raise and
 * lower the same save counter.
 */
#include "ui/menu/tutorial_system.h"

#include "battle/net/network_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_tutorial.h"
#include "data/wire/service_commands.h"
#include "platform/analytics_manager.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "ui/menu/tutorial_conditions.h"
#include "ui/menu/tutorial_dialog_popup.h"
#include "ui/menu/tutorial_highlight.h"
#include "ui/menu/tutorial_steps.h"

namespace qx {
namespace {

// The result is a reference, so the case without a library needs a list that outlives the call.
// Entries can be null, and callers test them.
const List<Ref<LibTutorial>>& LibraryTutorials(const Contexts& contexts) {
  static const List<Ref<LibTutorial>> none = List<Ref<LibTutorial>>::Empty();
  const GlobalContext& global = contexts.global;
  return global.hasLibrary() && global.library().library ? global.library().library->tutorials
                                                         : none;
}

bool IsCompleted(const ProfileContext& profile, int id) {
  return profile.tutorial().completedTutorials.Contains(id);
}

// A missing condition counts as not met. A tutorial without a start condition therefore never
// starts, and a step without one waits until its skip condition holds.
bool Holds(Contexts& contexts, const Ref<LibCondition>& condition) {
  return condition && TutorialConditions::Check(contexts, *condition);
}

void Announce(std::string_view event, const LibTutorial& tutorial) {
  AnalyticsManager::LogEvent(
      event, {{"Tutorial", tutorial.name.isNull() ? "" : std::string(tutorial.name)},
              {"Tutorial ID", tutorial.id}});
}

// Adds to a counter instead of setting a flag, so that overlapping suspensions add up. Start gives
// +1 and Drop gives -1, which leaves the value as it was.
void ChangeSaveLock(GlobalContext& global, int change) {
  if (global.hasSaveEnabled()) {
    global.saveEnabled().value += change;
  }
}

}  // namespace

TutorialSystem::TutorialSystem(Contexts& contexts) : _contexts(contexts) {
  _instance = this;
}

TutorialSystem::~TutorialSystem() {
  // If a newer system has already taken over the pointer, destroying the older one must not clear
  // it.
  if (_instance == this) {
    _instance = nullptr;
  }
}

void TutorialSystem::Initialize() {
  // The list itself is built in Execute, which first makes sure that the profile has its tutorial
  // component.
  _fresh = true;
}

void TutorialSystem::Execute() {
  if (!_contexts.profile.hasTutorial()) {
    return;
  }
  // A battle begins while the one that finished a tutorial never had its result: that battle is
  // played again, and its tutorial with it.
  if (!_finishedInBattle.empty() && _contexts.global.hasTutorialBattleStart()) {
    // These ids were never recorded, so once they are forgotten here FindPending puts their
    // tutorials back on the list.
    _finishedInBattle = List<int>::Empty();
    _fresh = true;
  }
  if (_fresh) {
    FindPending();
  }
  // A running tutorial goes on without a connection; only the start of a new one needs it.
  if (_current) {
    CheckStep();
  } else if (_contexts.network.hasConnected() && _contexts.network.connected().value) {
    LookForTutorials();
  }
}

void TutorialSystem::Cleanup() {
  GlobalContext& global = _contexts.global;
  global.SetTutorialDialogEnd(false);
  global.SetTutorialHighlightEnd(false);
  global.SetTutorialBattleEnd(false);
  global.SetTutorialChestReward(false);
  global.SetTutorialPupupHide(false);
  global.SetTutorialNextStep(false);
  global.SetTutorialRewardTake(false);
  // Execute tests whether this component is present. If it stayed, each later frame would look
  // like a new battle and discard the ids that the current one has finished.
  if (global.hasTutorialBattleStart()) {
    global.RemoveTutorialBattleStart();
  }
}

bool TutorialSystem::IsTutorial() {
  return _instance && _instance->_current;
}

bool TutorialSystem::IsTutorialCompleted(const Contexts& contexts) {
  if (!contexts.profile.hasTutorial()) {
    return false;
  }
  // An empty or absent library gives true. A tutorial still waiting for its battle's result is not
  // recorded yet and gives false.
  return std::ranges::all_of(LibraryTutorials(contexts), [&](const Ref<LibTutorial>& tutorial) {
    return !tutorial || IsCompleted(contexts.profile, tutorial->id);
  });
}

void TutorialSystem::ResetTutorial() {
  if (_instance) {
    _instance->Drop();
    _instance->_finishedInBattle = List<int>::Empty();
    _instance->_fresh = true;
  }
}

void TutorialSystem::OnBattleResult() {
  if (!_instance || _instance->_finishedInBattle.empty()) {
    return;
  }
  TutorialSystem& system = *_instance;
  for (const int id : List<int>(system._finishedInBattle)) {
    system.Record(id);
  }
  system._finishedInBattle = List<int>::Empty();
  // FinishAfterResult took these tutorials off the pending list without telling the server, so the
  // check for the last one is made up for here.
  if (system._pending.empty()) {
    StopTutorial(system._contexts);
  }
}

void TutorialSystem::SkipTutorials() {
  if (!_instance) {
    return;
  }
  TutorialSystem& system = *_instance;
  Contexts& contexts = system._contexts;
  if (system._current) {
    Announce("Tutorial skip", *system._current);
  }
  // The running tutorial's suspension goes first, or the save below would not be sent.
  system.Drop();
  system._finishedInBattle = List<int>::Empty();
  List<int> all = List<int>::Empty();
  for (const Ref<LibTutorial>& tutorial : LibraryTutorials(contexts)) {
    if (tutorial) {
      all.push_back(tutorial->id);
    }
  }
  // The list is replaced, not extended, so ids that the library no longer has drop out of the
  // profile.
  contexts.profile.tutorial().completedTutorials = std::move(all);
  // Read before the list is emptied, so that skipping again with nothing pending does not report
  // the end a second time.
  const bool hadPending = !system._pending.empty();
  system._pending = List<Ref<LibTutorial>>::Empty();
  ProfileExtension::Save(contexts);
  if (hadPending) {
    StopTutorial(contexts);
  }
  // Sent in any case, since the dropped tutorial may have left the battle paused.
  TimePause(contexts.network, contexts.game, contexts.global, false);
}

void TutorialSystem::TimePause(NetworkContext& network, GameContext& game, GlobalContext& global,
                               bool pause) {
  for (GameEntity& monster : game.GetGroup(GameMatcher::Monster)) {
    // A pause goes to every monster. On resuming, those without the move flag are passed over, so
    // that the trigger does not set them going.
    if (!pause && !monster.isMove()) {
      continue;
    }
    monster.ReplaceMoveTrigger(!pause, 0);
  }
  if (network.hasNetworkController() && network.networkController().value) {
    network.networkController().value->SendServiceCommand(NServiceCommand::TIME_PAUSE,
                                                          ServiceTimePauseData{pause});
  }
  global.SetTimePause(pause);
}

bool TutorialSystem::CheckCondition(const LibCondition& condition) {
  return TutorialConditions::Check(_contexts, condition);
}

void TutorialSystem::CheckStep() {
  // One step a frame, so that each sees the frame after the one before it acted.
  if (!_current) {
    return;
  }
  // Perform can lead to Drop, which clears `_current`. This reference keeps the tutorial alive,
  // and with it the `steps` and `step` used below.
  const Ref<LibTutorial> tutorial = _current;
  const List<Ref<LibTutorialStep>>& steps = tutorial->steps;
  if (steps.isNull() || _stepIndex >= steps.count()) {
    Finish();
    return;
  }
  const Ref<LibTutorialStep>& step = steps[_stepIndex];
  // A null step, or one whose skip condition holds, does nothing but still uses up this frame's
  // turn.
  if (step && !Holds(_contexts, step->skipCondition)) {
    if (!Holds(_contexts, step->condition)) {
      // The index stays, so both conditions are tested again in the next frame.
      return;
    }
    TutorialSteps::Perform(_contexts, *step);
  }
  // The step itself may have reset or skipped the tutorial. The index is then back at 0 and must
  // not be advanced.
  if (_current != tutorial) {
    return;
  }
  // The last step ends the tutorial in the same frame: with three steps, index 2 becomes 3 and
  // Finish runs.
  if (++_stepIndex >= steps.count()) {
    Finish();
  }
}

void TutorialSystem::FindPending() {
  _fresh = false;
  _pending = List<Ref<LibTutorial>>::Empty();
  // The library's order is kept, and LookForTutorials tries them in that order, so of two
  // tutorials that are ready the earlier one starts.
  for (const Ref<LibTutorial>& tutorial : LibraryTutorials(_contexts)) {
    if (tutorial && !IsCompleted(_contexts.profile, tutorial->id)) {
      _pending.push_back(tutorial);
    }
  }
}

void TutorialSystem::LookForTutorials() {
  // Complete removes entries from `_pending` during this loop, so the loop must not walk
  // `_pending` itself.
  for (const Ref<LibTutorial>& tutorial : List<Ref<LibTutorial>>(_pending)) {
    // Skipping is tested first, so a tutorial for which both conditions hold is recorded without
    // being shown. Several can be skipped in one frame, but only one is started.
    if (Holds(_contexts, tutorial->skipCondition)) {
      Complete(*tutorial, "Tutorial skip");
    } else if (Holds(_contexts, tutorial->condition)) {
      Start(tutorial);
      return;
    }
  }
}

void TutorialSystem::Start(const Ref<LibTutorial>& tutorial) {
  _current = tutorial;
  _stepIndex = 0;
  // Raised before CheckStep, because that call can already finish the tutorial and lower the
  // counter again, as it does for one without steps.
  ChangeSaveLock(_contexts.global, 1);
  Announce("Tutorial start", *tutorial);
  CheckStep();
}

void TutorialSystem::Finish() {
  const Ref<LibTutorial> finished = _current;
  // Drop comes before Complete because it lifts the suspension under which the save would not be
  // sent. It also clears `_current`, hence the reference taken above.
  Drop();
  const GlobalContext& global = _contexts.global;
  // A battle already won or lost does not count as running, nor does a battle scene without a game
  // state; both are recorded at once.
  const bool battleRuns = global.hasSceneState() &&
                          global.sceneState().value == SceneState::BATTLE &&
                          global.hasGameState() && global.gameState().value != GameState::WIN &&
                          global.gameState().value != GameState::LOOSE;
  if (battleRuns) {
    FinishAfterResult(*finished);
  } else {
    Complete(*finished, "Tutorial end");
  }
}

// Done for this battle, and recorded once its result is in; until then no save carries it.
void TutorialSystem::FinishAfterResult(const LibTutorial& tutorial) {
  // Taken off the list so that it does not start again in this battle. FindPending adds no null
  // entries, so `pending` can be read unchecked.
  _pending.RemoveAll([&](const Ref<LibTutorial>& pending) { return pending->id == tutorial.id; });
  if (!_finishedInBattle.Contains(tutorial.id)) {
    _finishedInBattle.push_back(tutorial.id);
  }
  Announce("Tutorial end", tutorial);
}

void TutorialSystem::Drop() {
  // Makes a repeated call harmless: the save counter goes down once for each Start.
  if (!_current) {
    return;
  }
  _current = nullptr;
  _stepIndex = 0;
  ChangeSaveLock(_contexts.global, -1);
  HideViews();
}

// Recorded and saved at once, so that a tutorial is never shown twice.
void TutorialSystem::Complete(const LibTutorial& tutorial, std::string_view event) {
  Record(tutorial.id);
  // Remembers whether this call took the tutorial off the list, so that the server is told only
  // when this removal emptied it.
  const bool wasPending = _pending.RemoveAll([&](const Ref<LibTutorial>& pending) {
    return pending->id == tutorial.id;
  }) > 0;
  Announce(event, tutorial);
  ProfileExtension::Save(_contexts);
  if (wasPending && _pending.empty()) {
    StopTutorial(_contexts);
  }
}

void TutorialSystem::Record(int id) {
  List<int>& completed = _contexts.profile.tutorial().completedTutorials;
  if (completed.isNull()) {
    completed = List<int>::Empty();
  }
  if (!completed.Contains(id)) {
    completed.push_back(id);
  }
}

// Once, when the player has no tutorial left. Which ones are done travels in the save; the inbox is
// asked again for what the server has sent for it.
void TutorialSystem::StopTutorial(const Contexts& contexts) {
  if (contexts.network.hasRestController() && contexts.network.restController().value) {
    RestController& rest = RestOf(contexts);
    rest.TutorialComplete([&rest] { rest.StartRoutine(rest.InboxGetAsync()); });
  }
}

void TutorialSystem::HideViews() {
  if (BootstrapUI* shared = BootstrapUI::FindInstance()) {
    if (shared->tutorialDialog) {
      shared->tutorialDialog->CloseNow();
    }
    if (shared->tutorialHighlight) {
      shared->tutorialHighlight->CloseNow();
    }
  }
}

}  // namespace qx
