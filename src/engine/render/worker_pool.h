// Threads that wait for work and share it with the thread that hands it in, for splitting one job,
// such as painting a frame, into parts that run at the same time.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qx {

class WorkerPool {
 public:
  // The threads start here and wait until the pool is destroyed.
  explicit WorkerPool(int workers);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Runs `part(0)` to `part(count - 1)` on the workers and on the calling thread, and returns once
  // all of them have ended. If any part threw, the first exception is thrown again here.
  void Run(int count, const std::function<void(int)>& part);

 private:
  void Serve();
  // Runs the next part that nobody has taken; false when there is none.
  bool RunNext(std::unique_lock<std::mutex>& lock);
  void Stop();

  std::mutex _mutex;
  std::condition_variable _begun;  // a run has parts to take, or the pool stops
  std::condition_variable _ended;  // the last part of a run has ended
  const std::function<void(int)>* _part = nullptr;
  int _count = 0;
  int _next = 0;
  int _unfinished = 0;
  std::exception_ptr _failure;
  bool _stopping = false;
  std::vector<std::thread> _threads;
};

}  // namespace qx
