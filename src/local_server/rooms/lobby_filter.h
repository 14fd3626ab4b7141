// The filter of a random join: comparisons of room properties, joined by AND.
//
//   C0 == 3 AND C1 >= 2 AND C3 != 'ann' AND C4 != clan-7
//
// A value is a number, a text in single quotes, or a bare word, which is a text too. Only numbers
// have an order. A property that is null or missing passes no comparison.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/wire/rooms_protocol.h"

namespace qx::local {

class LobbyFilter {
 public:
  // A text that does not parse gives a filter that matches nothing.
  explicit LobbyFilter(std::string_view text);

  bool Matches(const List<Ref<RoomProperty>>& properties) const;

 private:
  struct Operator;
  class Parser;

  struct Comparison {
    std::string key;
    const Operator* op = nullptr;
    std::string value;
    bool quoted = false;

    bool HoldsFor(const std::string& actual) const;
  };

  std::vector<Comparison> _comparisons;
};

}  // namespace qx::local
