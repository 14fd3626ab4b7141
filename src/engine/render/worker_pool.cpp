#include "engine/render/worker_pool.h"

#include <utility>

namespace qx {

WorkerPool::WorkerPool(int workers) {
  try {
    for (int i = 0; i < workers; ++i) {
      _threads.emplace_back([this] { Serve(); });
    }
  } catch (...) {
    // The destructor does not run for a pool that was never made, and a running thread that is
    // not joined ends the process.
    Stop();
    throw;
  }
}

WorkerPool::~WorkerPool() {
  Stop();
}

void WorkerPool::Run(int count, const std::function<void(int)>& part) {
  std::unique_lock lock(_mutex);
  _part = &part;
  _count = count;
  _next = 0;
  _unfinished = count;
  _failure = nullptr;
  _begun.notify_all();
  while (RunNext(lock)) {
  }
  // The parts use what the caller holds, so none may outlive this call, not even a failed run.
  _ended.wait(lock, [this] { return _unfinished == 0; });
  _part = nullptr;
  if (_failure) {
    std::rethrow_exception(std::exchange(_failure, nullptr));
  }
}

void WorkerPool::Serve() {
  std::unique_lock lock(_mutex);
  for (;;) {
    _begun.wait(lock, [this] { return _stopping || _next < _count; });
    if (_stopping) {
      return;
    }
    RunNext(lock);
  }
}

bool WorkerPool::RunNext(std::unique_lock<std::mutex>& lock) {
  if (_next >= _count) {
    return false;
  }
  const int index = _next++;
  const std::function<void(int)>& part = *_part;
  lock.unlock();
  std::exception_ptr failure;
  try {
    part(index);
  } catch (...) {
    failure = std::current_exception();
  }
  lock.lock();
  if (failure && !_failure) {
    _failure = failure;
  }
  if (--_unfinished == 0) {
    _ended.notify_all();
  }
  return true;
}

void WorkerPool::Stop() {
  {
    const std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _begun.notify_all();
  for (std::thread& thread : _threads) {
    thread.join();
  }
}

}  // namespace qx
