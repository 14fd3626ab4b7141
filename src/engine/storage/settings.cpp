#include "engine/storage/settings.h"

#include "engine/base/log.h"
#include "engine/storage/disk_room.h"
#include "engine/storage/files.h"
#include "engine/storage/path_error.h"
#include "engine/text/text.h"

namespace qx {
namespace {

// The file has one line "int KEY VALUE" or "text KEY VALUE" for each setting, percent-encoded. Its
// last line, "end" and the sum of the lines before it, tells a whole file from one that was cut
// short or had a byte changed, as one of them would read as other settings. A file of an earlier
// build ends with "end" alone.
constexpr std::string_view kLastWord = "end";

// FNV-1a, 64 bits.
std::uint64_t SumOf(std::string_view text) {
  std::uint64_t sum = 0xcbf29ce484222325ull;
  for (const char c : text) {
    sum = (sum ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  }
  return sum;
}

std::string LastLineOf(std::string_view lines) {
  return fmt::format("{} {:016x}\n", kLastWord, SumOf(lines));
}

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
      Log::Warning("The file {} is {} and was set aside as {}", _path,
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
  if (!content.ends_with('\n')) {
    return false;
  }
  const std::size_t lastStart = content.find_last_of('\n', content.size() - 2);
  const std::size_t linesEnd = lastStart == std::string_view::npos ? 0 : lastStart + 1;
  const std::string_view last = content.substr(linesEnd);
  content = content.substr(0, linesEnd);
  if (last != fmt::format("{}\n", kLastWord) && last != LastLineOf(content)) {
    return false;
  }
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
  return content.append(LastLineOf(content));
}

}  // namespace qx
