// Plays a script of one command a line. Besides its commands' own failures, a logged error or a
// text key on the screen fails it.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "drive/driver.h"
#include "engine/base/log.h"

namespace qx {

class Journey {
 public:
  using Printer = std::function<void(std::string_view)>;

  // Pictures go into `shotDir` unless their paths are absolute; `print` gets the output of `tree`.
  Journey(GameOptions options, std::string shotDir, Printer print, float hoursOn = 0);

  Driver& driver() { return _driver; }

  // Throws an `Error` when the line fails.
  void Play(std::string_view line);

 private:
  class Arguments;

  void Execute(std::string_view command, Arguments& arguments);
  void Note(LogLevel level, std::string_view message);
  // A note is a file beside the pictures; in `tests/together` the clients' folders are siblings.
  std::string NotePath(std::string_view file) const;
  void WriteNote(std::string_view query, std::string_view file);
  std::string AwaitNote(std::string_view file, float seconds);
  void RecallNote(std::string_view file);
  void WriteClipboard(std::string_view file);
  void FollowLink(std::string_view file);
  void CompareRejoinedBoard(std::string_view file);
  void AwaitRunningBattle(float seconds);
  void TakeToldRewards();
  void RefuseLoggedErrors();
  void RefuseTextKeys();

  std::string _shotDir;
  Printer _print;
  std::vector<std::string> _allowed;
  std::mutex _errorsMutex;
  std::vector<std::string> _errors;
  LogSink _sink;
  Driver _driver;
};

}  // namespace qx
