#include "engine/scene/dispatcher.h"

#include <atomic>
#include <mutex>

namespace qx {
namespace {

std::mutex mutex;
std::vector<Action> backlog;
std::atomic<bool> queued;

}  // namespace

QX_BEHAVIOUR(Dispatcher);

void Dispatcher::RunOnMainThread(Action action) {
  const std::lock_guard lock(mutex);
  backlog.push_back(std::move(action));
  queued = true;
}

void Dispatcher::OnUpdate() {
  if (!queued) {
    return;
  }
  {
    const std::lock_guard lock(mutex);
    _actions.swap(backlog);
    queued = false;
  }
  for (const Action& action : _actions) {
    Guarded("Dispatcher", action);
  }
  _actions.clear();
}

// What was meant for this run of the app must not reach the next one in the same process.
void Dispatcher::OnDestroy() {
  const std::lock_guard lock(mutex);
  backlog.clear();
  queued = false;
}

}  // namespace qx
