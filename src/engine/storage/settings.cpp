#include "engine/storage/settings.h"

#include "engine/base/log.h"
#include "engine/storage/disk_room.h"
#include "engine/storage/files.h"
#include "engine/storage/path_error.h"
#include "engine/text/text.h"

namespace qx {
namespace {

// The file has one line "int KEY VALUE" or "text KEY VALUE" for each setting, percent-encoded. Its
// last line tells a whole file from one that was cut short.
constexpr std::string_view kLastLine = "end\n";

}  // namespace

Settings::Settings(std::string path, DiskRoom* room) : _path(std::move(path)), _room(room) {
  if (!Files::Exists(_path)) {
    _startedAnew = true;
    _saved = _values;
    return;
  }
  const std::optional<std::string> text = Files::TryRead(_path);
  if (!text || !Parse(*text)) {
    _startedAnew = true;
    _values.clear();
    _setAsideUnreadable = !text;
    Guarded("Settings", [this] {
      _setAside = Files::SetAside(_path);
      Log::Warning("The settings in {} are {} and were set aside as {}", _path,
                   _setAsideUnreadable ? "unreadable" : "damaged", _setAside);
    });
  }
  _saved = _values;
}

Settings::~Settings() {
  Save();
  if (_room) {
    _room->Forget(_path);
  }
}

void Settings::CopyKey(const Settings& from, const std::string& key) {
  if (const auto found = from._values.find(key); found != from._values.end()) {
    _values[key] = found->second;
  } else {
    _values.erase(key);
  }
}

std::int32_t Settings::GetInt(const std::string& key, std::int32_t fallback) const {
  const auto* value = HasKey(key) ? std::get_if<std::int32_t>(&_values.at(key)) : nullptr;
  return value ? *value : fallback;
}

std::string Settings::GetString(const std::string& key, std::string_view fallback) const {
  const auto* value = HasKey(key) ? std::get_if<std::string>(&_values.at(key)) : nullptr;
  return value ? *value : std::string(fallback);
}

void Settings::Save() {
  if (_path.empty() || _values == _saved) {
    return;
  }
  try {
    Write();
  } catch (const DiskFullError& error) {
    // The values stay, and the next save or the room's next try writes them.
    _waitsForRoomIn = error.folder;
    if (_room) {
      _room->Lacking(error, _path, [this] { Write(); });
    } else {
      Log::Warning("Settings: {}", error.what());
    }
  } catch (const std::exception& error) {
    LogFailure("Settings", error);
  }
}

void Settings::Write() {
  if (_values != _saved) {
    Files::Write(_path, Serialize());
    _saved = _values;
  }
  _waitsForRoomIn.reset();
  if (_room) {
    _room->Found(_path);
  }
}

bool Settings::Parse(std::string_view content) {
  if (!content.ends_with(kLastLine)) {
    return false;
  }
  content.remove_suffix(kLastLine.size());
  for (const std::string& line : Text::Words(content, "\n")) {
    const auto fields = Text::Split(line, ' ');
    if (fields.size() != 3) {
      return false;
    }
    const std::string key = Text::PercentDecode(fields[1]);
    if (const auto number = Text::ParseInt(fields[2]); number && fields[0] == "int") {
      SetInt(key, *number);
    } else if (fields[0] == "text") {
      SetString(key, Text::PercentDecode(fields[2]));
    } else {
      return false;
    }
  }
  return true;
}

std::string Settings::Serialize() const {
  std::string content;
  for (const auto& [key, value] : _values) {
    const std::string name = Text::PercentEncode(key);
    if (const auto* text = std::get_if<std::string>(&value)) {
      content += fmt::format("text {} {}\n", name, Text::PercentEncode(*text));
    } else {
      content += fmt::format("int {} {}\n", name, std::get<std::int32_t>(value));
    }
  }
  return content.append(kLastLine);
}

}  // namespace qx
