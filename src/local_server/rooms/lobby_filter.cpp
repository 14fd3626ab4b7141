/*
 * Parses a lobby filter such as level>=5 AND mode=='duel' once, at construction, into a list of
 * comparisons, then tests a room's properties against that list. The comparisons are joined only
 * by AND, so each must hold. Text that does not parse, empty text included, leaves the list empty,
 * and an empty list matches no room.
 */
#include "local_server/rooms/lobby_filter.h"

#include "engine/text/text.h"

namespace qx::local {

struct LobbyFilter::Operator {
  std::string_view sign;
  // The three flags are the result when the room's value is less than, equal to or greater than
  // the filter's.
  bool whenLess;
  bool whenEqual;
  bool whenGreater;
};

class LobbyFilter::Parser {
 public:
  explicit Parser(std::string_view text) : _rest(text) {}

  // Empty when the text does not parse.
  std::vector<Comparison> ReadAll() {
    std::vector<Comparison> comparisons;
    do {
      // Two statements: the order in which a call's arguments are read is not fixed.
      std::string key = ReadWord();
      Comparison& comparison = comparisons.emplace_back(std::move(key), ReadOperator());
      if (comparison.key.empty() || !comparison.op || !ReadValue(comparison)) {
        return {};
      }
      SkipSpaces();
      if (_rest.empty()) {
        return comparisons;
      }
    } while (ReadWord() == "AND");
    return {};
  }

 private:
  // A sign stands before those that it begins with.
  static constexpr Operator kOperators[] = {{"==", false, true, false}, {"!=", true, false, true},
                                            {"<=", true, true, false},  {">=", false, true, true},
                                            {"<", true, false, false},  {">", false, false, true}};

  std::string Take(std::size_t length) {
    const std::string taken(_rest.substr(0, length));
    _rest.remove_prefix(taken.size());
    return taken;
  }

  // With nothing but spaces left the search gives npos, and Take then consumes the whole rest.
  void SkipSpaces() { Take(_rest.find_first_not_of(' ')); }

  bool Skip(std::string_view sign) {
    SkipSpaces();
    const bool found = _rest.starts_with(sign);
    _rest.remove_prefix(found ? sign.size() : 0);
    return found;
  }

  std::string ReadWord() {
    SkipSpaces();
    return Take(_rest.find_first_of(" '=!<>"));
  }

  const Operator* ReadOperator() {
    for (const Operator& op : kOperators) {
      if (Skip(op.sign)) {
        return &op;
      }
    }
    return nullptr;
  }

  bool ReadValue(Comparison& comparison) {
    comparison.quoted = Skip("'");
    // Spaces inside the quotes are kept. With no closing quote Take runs to the end, so the Skip
    // below fails and with it the whole filter.
    comparison.value = comparison.quoted ? Take(_rest.find('\'')) : ReadWord();
    return comparison.quoted ? Skip("'") : !comparison.value.empty();
  }

  std::string_view _rest;
};

LobbyFilter::LobbyFilter(std::string_view text) : _comparisons(Parser(text).ReadAll()) {}

bool LobbyFilter::Comparison::HoldsFor(const std::string& actual) const {
  const auto left = Text::ParseLong(actual);
  const auto right = Text::ParseLong(value);
  // Unquoted 10 against 9 compares as numbers, so > holds; against '9' it compares as text.
  if (left && right && !quoted) {
    return *left == *right ? op->whenEqual : *left < *right ? op->whenLess : op->whenGreater;
  }
  // Only == and != have equal outer flags; an ordering operator never holds for text.
  const bool needsOrder = op->whenLess != op->whenGreater;
  return !needsOrder && (actual == value) == op->whenEqual;
}

bool LobbyFilter::Matches(const List<Ref<RoomProperty>>& properties) const {
  return !_comparisons.empty() && std::ranges::all_of(_comparisons, [&](const Comparison& test) {
    const Ref<RoomProperty> property =
        properties.Find([&](const auto& other) { return other && other->key == test.key; });
    // A missing or null property fails even a != test.
    return property && !property->value.isNull() && test.HoldsFor(property->value);
  });
}

}  // namespace qx::local
