// How many times each key (a player, an address) may do something within a window of time: the
// joins by name of a player, the texts of a chat member, the accounts that one address opens.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>

#include "engine/time/date_time.h"

namespace qx::local {

class RateBound {
 public:
  RateBound(std::size_t most, TimeSpan window) : _most(most), _window(window) {}

  std::size_t most() const { return _most; }

  // Whether `key` has done it fewer than `most` times within the window before `now`.
  bool HasRoom(const std::string& key, DateTime now);
  // Counts one more time of `key` at `now`, whatever the room.
  void Count(const std::string& key, DateTime now);
  // Counts it only when there is room; whether there was.
  bool TryCount(const std::string& key, DateTime now);
  // How long until `key` has room again: zero when it has.
  TimeSpan Wait(const std::string& key, DateTime now);
  // Forgets the times that have left the window, and keys without any.
  void Forget(DateTime now);

 private:
  void ForgetOld(std::deque<DateTime>& times, DateTime now) const;

  std::size_t _most;
  TimeSpan _window;
  std::map<std::string, std::deque<DateTime>> _times;
};

}  // namespace qx::local
