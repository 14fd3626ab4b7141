#include "platform/local/journal.h"

#include <fmt/core.h>

#include "engine/text/text.h"

namespace qx {

Journal::Journal(const std::string& dataDir)
    : _file(std::fopen((dataDir + "/" + kFileName).c_str(), "we"), std::fclose) {}

void Journal::Write(std::string_view call, std::string_view subject, std::string_view details) {
  if (!_file) {
    return;
  }
  const std::string line =
      fmt::format("{}: {}{}{}", call, subject, details.empty() ? "" : " | ", details);
  std::fputs((Text::Replace(line, "\n", " ") + "\n").c_str(), _file.get());
  std::fflush(_file.get());
}

}  // namespace qx
