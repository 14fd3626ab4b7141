// Where the stand-ins write what a real service would have been sent: one file in the data folder,
// begun afresh at each start, with a line for each call. Nothing leaves the machine.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace qx {

class Journal {
 public:
  static constexpr char kFileName[] = "services.log";

  // A file that cannot be written is no reason not to play: the lines are dropped.
  explicit Journal(const std::string& dataDir);

  // "statistics event: Ad end | Skipped=False"
  void Write(std::string_view call, std::string_view subject, std::string_view details = {});

 private:
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> _file;
};

}  // namespace qx
