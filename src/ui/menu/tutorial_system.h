// Runs the guided tutorials of the game data: starts or skips each pending one by its conditions,
// takes a running one through its steps, and records it in the profile when it ends. While one
// runs the profile is not saved.
#pragma once

#include "ecs/contexts.h"

namespace qx {

struct LibCondition;
struct LibTutorial;
struct LibTutorialStep;

class TutorialSystem : public System {
 public:
  explicit TutorialSystem(Contexts& contexts);
  ~TutorialSystem() override;

  void Initialize() override;
  void Execute() override;
  // Clears the one-frame signals of this frame, found or not.
  void Cleanup() override;

  // A tutorial is running.
  static bool IsTutorial();
  // Every tutorial of the library is done or skipped.
  static bool IsTutorialCompleted(const Contexts& contexts);
  // Ends a running tutorial without recording it, gives back its suspension of saving, and looks
  // for pending tutorials afresh in the next frame.
  static void ResetTutorial();
  // The skip buttons: records every tutorial of the library as done and saves, drops the running
  // one, and lets the battle go on.
  static void SkipTutorials();
  // A battle's result has been taken: the tutorials that the battle finished are recorded now, with
  // the result's own save.
  static void OnBattleResult();
  // Stops or restarts the monsters, and tells the battle server.
  static void TimePause(NetworkContext& network, GameContext& game, GlobalContext& global,
                        bool pause);

  // Evaluates a tree as the tutorial data means it; see `TutorialConditions::Check`.
  bool CheckCondition(const LibCondition& condition);
  // Takes the running tutorial on by the steps whose turn it is in this frame.
  void CheckStep();

  const LibTutorial* current() const { return _current.get(); }
  int stepIndex() const { return _stepIndex; }

 private:
  void FindPending();
  void LookForTutorials();
  void Start(const Ref<LibTutorial>& tutorial);
  void Finish();
  void Drop();
  void Complete(const LibTutorial& tutorial, std::string_view event);
  void Record(int id);
  void FinishAfterResult(const LibTutorial& tutorial);
  void HideViews();
  static void StopTutorial(const Contexts& contexts);

  static inline TutorialSystem* _instance = nullptr;

  Contexts& _contexts;
  bool _fresh = true;
  List<Ref<LibTutorial>> _pending = List<Ref<LibTutorial>>::Empty();
  Ref<LibTutorial> _current;
  int _stepIndex = 0;
  // Tutorials finished inside a battle whose result has not come yet. A battle left before its end
  // is begun anew at the next start, with its lesson, so they are recorded only with the result.
  List<int> _finishedInBattle = List<int>::Empty();
};

}  // namespace qx
