// Runs the guided tutorials.
#pragma once

namespace qx {

// PENDING: the system; until then no tutorial runs
class TutorialSystem {
 public:
  static bool IsTutorial() { return false; }
  // Drops the running tutorial, and with it its suspension of saving.
  static void ResetTutorial() {}
};

}  // namespace qx
