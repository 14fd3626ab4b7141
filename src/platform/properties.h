// Named values that keep the order in which they were first set, as the outside services get them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qx {

template <class Value>
class Properties {
 public:
  using Entry = std::pair<std::string, Value>;

  Properties() = default;
  Properties(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries) {
      Set(key, value);
    }
  }

  // A key that is there already keeps its place.
  void Set(std::string_view key, Value value) {
    for (Entry& entry : _entries) {
      if (entry.first == key) {
        entry.second = std::move(value);
        return;
      }
    }
    _entries.emplace_back(key, std::move(value));
  }

  // Null when there is none.
  const Value* Find(std::string_view key) const {
    for (const Entry& entry : _entries) {
      if (entry.first == key) {
        return &entry.second;
      }
    }
    return nullptr;
  }

  bool empty() const { return _entries.empty(); }
  auto begin() const { return _entries.begin(); }
  auto end() const { return _entries.end(); }

 private:
  std::vector<Entry> _entries;
};

using TextMap = Properties<std::string>;

}  // namespace qx
