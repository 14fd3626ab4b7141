/*
 * Cuts the text of a key list at its commas into times, eases and values, which stay text for the
 * caller to convert. They are views, so the text must outlive them.
 */
#include "engine/anim/keys.h"

#include "engine/text/text.h"

namespace qx {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";

Key<std::string_view> ParseKey(std::string_view text) {
  Key<std::string_view> key;
  if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
    ParseAttribute(Text::Trimmed(text.substr(0, colon), kBlanks), key.time);
    text.remove_prefix(colon + 1);
  }
  key.value = Text::Trimmed(text, kBlanks);
  const std::size_t blank = key.value.rfind(' ');
  // A last word with a capital is the ease: "1.2 OutBack" leaves "1.2". After trimming, something
  // always follows the blank.
  if (blank != std::string_view::npos && key.value[blank + 1] >= 'A' &&
      key.value[blank + 1] <= 'Z') {
    ParseAttribute(key.value.substr(blank + 1), key.ease);
    key.value = Text::Trimmed(key.value.substr(0, blank), kBlanks);
  }
  return key;
}

}  // namespace

std::vector<Key<std::string_view>> SplitKeys(std::string_view text) {
  std::vector<Key<std::string_view>> keys;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find(','), text.size());
    const auto key = ParseKey(text.substr(0, end));
    // Equal times pass, for a jump; a negative first time does not.
    Check(key.time >= (keys.empty() ? 0 : keys.back().time), "the key at {} is out of order",
          key.time);
    keys.push_back(key);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return keys;
}

}  // namespace qx
