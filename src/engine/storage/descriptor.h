// Owns an open file or socket of the operating system, and closes it.
#pragma once

#include <string>
#include <utility>

namespace qx {

class Descriptor {
 public:
  explicit Descriptor(int number = -1) : _number(number) {}
  Descriptor(Descriptor&& other) noexcept : _number(std::exchange(other._number, -1)) {}
  Descriptor& operator=(Descriptor other) noexcept {
    std::swap(_number, other._number);
    return *this;
  }
  ~Descriptor();

  int get() const { return _number; }
  explicit operator bool() const { return _number >= 0; }

 private:
  int _number;
};

// Why this thread's last system call failed.
std::string LastSystemError();

}  // namespace qx
