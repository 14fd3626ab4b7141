// Every test fails on a logged error. One that means to cause an error says so with this.
#pragma once

#include <string>

namespace qx {

// While it lives, logged errors that contain `fragment` are allowed. It fails the test when there
// was none.
class ExpectError {
 public:
  explicit ExpectError(std::string fragment);
  ~ExpectError();
  ExpectError(const ExpectError&) = delete;
  ExpectError& operator=(const ExpectError&) = delete;

  int count() const { return _count; }

  // Called by the test program's log sink. True when a living expectation takes the message.
  static bool Take(std::string_view message);

 private:
  std::string _fragment;
  int _count = 0;
};

}  // namespace qx
