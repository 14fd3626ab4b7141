// Checked errors. An absent value or a bad index throws `Error`; the edge of each system, routine
// and handler catches it with `Guarded`, logs it, and the frame goes on.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

#include <fmt/core.h>

namespace qx {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An error that comes with a second text: what the caller should do instead. The log shows both.
class HintedError : public Error {
 public:
  HintedError(const std::string& message, std::string hint)
      : Error(message), _hint(std::move(hint)) {}
  const std::string& hint() const { return _hint; }

 private:
  std::string _hint;
};

template <class... Args>
[[noreturn]] void Fail(fmt::format_string<Args...> format, Args&&... args) {
  throw Error(fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Check(bool condition, fmt::format_string<Args...> format, Args&&... args) {
  if (!condition) [[unlikely]] {
    Fail(format, std::forward<Args>(args)...);
  }
}

// The name of a type as it is written in the source, without our namespace.
std::string TypeName(const std::type_info& type);

// Out of line, so that the checks in containers and pointers stay small.
[[noreturn]] void FailAbsent(const std::type_info& pointerType);
[[noreturn]] void FailIndex(const std::type_info& container, long long index, std::size_t size);

void LogFailure(std::string_view place, const std::exception& error);
void LogFailure(const std::type_info& place, const std::exception& error);

// Runs `body` and logs what it throws under `place`, a text or a type. True when nothing was.
template <class Place, class Body>
bool Guarded(const Place& place, Body&& body) {
  try {
    std::forward<Body>(body)();
    return true;
  } catch (const std::exception& error) {
    LogFailure(place, error);
    return false;
  }
}

}  // namespace qx
