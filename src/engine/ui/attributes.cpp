/*
 * Reads edge distances and places in a rectangle from template text.
 */
#include "engine/ui/attributes.h"

#include "engine/scene/fields.h"

namespace qx {

void ParseAttribute(std::string_view text, Insets& value) {
  const std::vector<float> numbers = ParseNumbers(text);
  const std::size_t count = numbers.size();
  // Has to come first: a count of 0 would make the remainders below divide by zero.
  Check(count == 1 || count == 2 || count == 4, "'{}' is not 1, 2 or 4 numbers", text);
  // Missing numbers repeat from the front: "10 20" gives left 10, top 20, right 10, bottom 20.
  value = {numbers[0], numbers[1 % count], numbers[2 % count], numbers[3 % count]};
}

void ParseAttribute(std::string_view text, Side& value) {
  const auto parseWord = [](std::string_view word) {
    return ParseChoice<Side>(word, {{"left", {0, {}}},
                                    {"right", {1, {}}},
                                    {"bottom", {{}, 0}},
                                    {"top", {{}, 1}},
                                    {"center", {}},
                                    {"stretch", {}}});
  };
  const std::size_t dash = text.find('-');
  const Side first = parseWord(text.substr(0, dash));
  const Side second = dash == text.npos ? Side() : parseWord(text.substr(dash + 1));
  // Each word fills its own axis, so "top-left" and "left-top" both give (0, 1).
  value = {first.x ? first.x : second.x, first.y ? first.y : second.y};
  if (text.find("center") != text.npos) {
    Check(text.find("stretch") == text.npos, "'{}' leaves open which axis stretches", text);
    // "left-center" becomes (0, 0.5), while "left-stretch" leaves y unset.
    value = {value.OrCenter().x, value.OrCenter().y};
  }
}

}  // namespace qx
