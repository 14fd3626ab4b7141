#include "platform/local/stand_in.h"

#include <thread>

#include "engine/scene/stage.h"

namespace qx {
namespace {

Routine InNextFrame(Action action) {
  co_await NextFrame();
  action();
}

}  // namespace

StandIn::~StandIn() {
  _stage.routines().StopAll(this);
}

void StandIn::Later(Action answer) {
  _stage.routines().Start(this, typeid(StandIn), InNextFrame(std::move(answer)));
}

void StandIn::LaterOnWorker(Action answer) {
  Later([answer = std::move(answer)] {
    // An exception leaving a thread's function would end the program, hence `Guarded`. The join
    // also keeps `answer`, captured by reference, alive long enough.
    std::thread([&] { Guarded(typeid(StandIn), answer); }).join();
  });
}

}  // namespace qx
