// The persistent key-value settings of this installation: whole numbers and texts.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace qx {

class DiskRoom;

class Settings {
 public:
  // Settings that live in memory only.
  Settings() = default;
  // Loads the file when there is one. A damaged one is set aside (`Files::SetAside`), and the
  // settings start from their defaults. A save that finds the disk full waits in `room` for room.
  explicit Settings(std::string path, DiskRoom* room = nullptr);
  // Saves what has changed.
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  bool HasKey(const std::string& key) const { return _values.contains(key); }

  // `fallback` for a key that is missing or holds the other kind.
  std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0) const;
  std::string GetString(const std::string& key, std::string_view fallback = {}) const;

  void SetInt(const std::string& key, std::int32_t value) { _values[key] = value; }
  void SetString(const std::string& key, std::string value) { _values[key] = std::move(value); }
  void DeleteKey(const std::string& key) { _values.erase(key); }
  // Takes `from`'s value of `key`, or its lack of one.
  void CopyKey(const Settings& from, const std::string& key);

  // Where the damaged file that this load found was set aside, once, so that the player is told;
  // empty when it found none. One that could not be read at all is told as such.
  std::string TakeSetAside() { return std::exchange(_setAside, {}); }
  bool setAsideUnreadable() const { return _setAsideUnreadable; }
  // Whether this load found no file, or a damaged one, and started from the defaults.
  bool startedAnew() const { return _startedAnew; }

  // Writes the file when anything has changed. A failure is logged, and the next call tries again,
  // as does `room` while its disk is full.
  void Save();
  // The folder whose full disk keeps the latest values from the file, until they are written.
  const std::optional<std::string>& waitsForRoomIn() const { return _waitsForRoomIn; }

 private:
  using Values = std::map<std::string, std::variant<std::int32_t, std::string>>;

  void Write();
  bool Parse(std::string_view content);
  std::string Serialize() const;

  std::string _path;
  bool _startedAnew = false;
  DiskRoom* _room = nullptr;
  Values _values;
  Values _saved;
  std::string _setAside;
  bool _setAsideUnreadable = false;
  std::optional<std::string> _waitsForRoomIn;
};

}  // namespace qx
