// The base of the stand-ins that answer. Like the real services they never do so inside the call.
#pragma once

#include "engine/base/handle.h"
#include "engine/base/types.h"
#include "engine/routine/routine.h"

namespace qx {

class Journal;
class Stage;

class StandIn : public Tracked {
 public:
  StandIn(Stage& stage, Journal& journal) : _stage(stage), _journal(journal) {}

 protected:
  ~StandIn();

  // In the next frame, on the main thread.
  void Later(Action answer);
  // In the next frame, on a thread of its own. The frame waits for it, which keeps runs repeatable.
  void LaterOnWorker(Action answer);

  Stage& _stage;
  Journal& _journal;
};

}  // namespace qx
