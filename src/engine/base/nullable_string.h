// The text of records and components: a UTF-8 `std::string` that can also be null, because null
// and "" differ on the wire. A null text reads, compares and prints as "".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace qx {

class String : public std::string {
 public:
  // Null.
  String() = default;
  String(std::nullptr_t) {}
  String(const char* text) : std::string(text), _assigned(true) {}
  String(std::string text) : std::string(std::move(text)), _assigned(true) {}
  String(std::string_view text) : std::string(text), _assigned(true) {}

  bool isNull() const { return !_assigned && empty(); }

  // Null, empty or only white space.
  bool isBlank() const { return find_first_not_of(" \t\n\v\f\r") == npos; }

 private:
  bool _assigned = false;
};

}  // namespace qx
