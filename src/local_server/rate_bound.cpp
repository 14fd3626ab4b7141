#include "local_server/rate_bound.h"

#include <algorithm>

namespace qx::local {

bool RateBound::HasRoom(const std::string& key, DateTime now) {
  const auto times = _times.find(key);
  if (times == _times.end()) {
    return true;
  }
  ForgetOld(times->second, now);
  return times->second.size() < _most;
}

void RateBound::Count(const std::string& key, DateTime now) {
  _times[key].push_back(now);
}

bool RateBound::TryCount(const std::string& key, DateTime now) {
  if (!HasRoom(key, now)) {
    return false;
  }
  Count(key, now);
  return true;
}

TimeSpan RateBound::Wait(const std::string& key, DateTime now) {
  if (HasRoom(key, now)) {
    return {};
  }
  // The times are in order: room comes when the one that leaves the most inside has left.
  const std::deque<DateTime>& times = _times.at(key);
  return _window - (now - times[times.size() - _most]);
}

void RateBound::Forget(DateTime now) {
  for (auto times = _times.begin(); times != _times.end();) {
    ForgetOld(times->second, now);
    times = times->second.empty() ? _times.erase(times) : std::next(times);
  }
}

// A time after `now` is forgotten too, so that a clock set back frees what it held.
void RateBound::ForgetOld(std::deque<DateTime>& times, DateTime now) const {
  std::erase_if(times, [&](DateTime at) { return at > now || now - at >= _window; });
}

}  // namespace qx::local
