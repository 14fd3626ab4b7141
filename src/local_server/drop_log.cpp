#include "local_server/drop_log.h"

#include "engine/base/log.h"

namespace qx::local {

void DropLog::Drop(DateTime now, std::string_view why) {
  // A clock set back starts the gap anew rather than silencing the log until it catches up.
  if (_lastWord && now >= *_lastWord && now - *_lastWord < kGap) {
    ++_unsaid;
    return;
  }
  if (_unsaid == 0) {
    Log::Warning("{} drops a connection: {}", _service, why);
  } else {
    Log::Warning("{} drops a connection: {} ({} more dropped since the last word)", _service, why,
                 _unsaid);
  }
  _lastWord = now;
  _unsaid = 0;
}

}  // namespace qx::local
