/*
 * Prints each message that reaches the console level, then passes it to the sinks in the order
 * they registered. One mutex guards the sink list, the level and the delivery flag, so messages
 * from several threads are delivered one after another.
 */
#include "engine/base/log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace qx {
namespace {

struct LogState {
  // Recursive, because a sink that logs enters `Write` again on the thread that already holds the
  // lock.
  std::recursive_mutex mutex;
  std::vector<LogSink*> sinks;
  LogLevel consoleLevel = LogLevel::Warning;
  bool delivering = false;
};

LogState& State() {
  // Built at first use, so logging from another static's constructor finds it ready.
  static LogState state;
  return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  const std::lock_guard lock(state.mutex);
  if (level >= state.consoleLevel) {
    fmt::print(stderr, "[{}] {}\n", LevelName(level), message);
  }
  // What a sink logs itself goes to the console only, or it would call itself without end.
  if (std::exchange(state.delivering, true)) {
    return;
  }
  for (LogSink* sink : state.sinks) {
    try {
      sink->_receiver(level, message);
    } catch (const std::exception& error) {
      // Caught here so that the remaining sinks still get the message and the flag below is reset.
      fmt::print(stderr, "[error] A log sink failed: {}\n", error.what());
    }
  }
  state.delivering = false;
}

void Log::SetConsoleLevel(LogLevel level) {
  const std::lock_guard lock(State().mutex);
  State().consoleLevel = level;
}

std::string_view Log::LevelName(LogLevel level) {
  // Indexed by the value of `LogLevel`, so the order must match the enumeration.
  constexpr std::string_view kNames[] = {"debug", "info", "warning", "error"};
  return kNames[static_cast<int>(level)];
}

LogSink::LogSink(Receiver receiver) : _receiver(std::move(receiver)) {
  const std::lock_guard lock(State().mutex);
  State().sinks.push_back(this);
}

LogSink::~LogSink() {
  const std::lock_guard lock(State().mutex);
  // Waits for a delivery on another thread to finish before `_receiver` is destroyed.
  std::erase(State().sinks, this);
}

}  // namespace qx
