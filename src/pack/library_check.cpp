/*
 * Starts the check of the merged library and holds the parts of RecordCheck that are not
 * templates. CheckLibrary makes the root check and hands it to the four parts, which share its
 * Findings. A fault in a record or a missing text is an error, while a missing sprite, template or
 * sound goes to the missing assets.
 */
#include "pack/library_check.h"

namespace qx {

void CheckLibrary(const LibraryData& library, const ContentNames& names, Findings& findings) {
  const RecordCheck root(library, names, findings);
  // Most other records are measured against these two.
  if (!root.Expect(library.globals != nullptr, "globals", "is missing") ||
      !root.Expect(library.pvp != nullptr, "pvp", "is missing")) {
    // The || stops at the first of the two that is missing, so pvp is not reported while globals
    // is missing.
    return;
  }
  CheckTowerRecords(root);
  CheckBattleRecords(root);
  CheckModeRecords(root);
  CheckMetaRecords(root);
}

void RecordCheck::Report(std::string_view key, std::string_view fault) const {
  // No separator is added, because the place brings its own ending, as in "tower 3 (Ember): ".
  _findings.AddError("{}{} {}", _place, key, fault);
}

bool RecordCheck::Expect(bool holds, std::string_view key, std::string_view fault) const {
  if (!holds) {
    Report(key, fault);
  }
  return holds;
}

bool RecordCheck::AboveZero(std::string_view key, double value) const {
  // NaN fails too, as it compares false.
  return Expect(value > 0, key, fmt::format("must be above 0, but is {:g}", value));
}

bool RecordCheck::InRange(std::string_view key, int value, int min, int max) const {
  return Expect(value >= min && value <= max, key,
                fmt::format("must be from {} to {}, but is {}", min, max, value));
}

bool RecordCheck::HasEntries(std::string_view key, int count, int needed,
                             std::string_view reader) const {
  return Expect(count >= needed, key,
                fmt::format("has {} entries, but {} needs {}", count, reader, needed));
}

void RecordCheck::Text(std::string_view key, const String& name) const {
  Expect(name.isBlank() || _names.texts.contains(name), key,
         fmt::format("names {}, which has no text in text/en", name.c_str()));
}

void RecordCheck::Template(std::string_view key, const String& name) const {
  Asset(key, "template", name, _names.templates);
}

void RecordCheck::Sprite(std::string_view key, const String& name) const {
  Asset(key, "sprite", name, _names.sprites);
}

void RecordCheck::Sound(std::string_view key, const String& name) const {
  Asset(key, "sound", name, _names.sounds);
}

void RecordCheck::Asset(std::string_view key, std::string_view kind, const String& name,
                        const NameSet& made) const {
  if (!name.isBlank() && !made.contains(name)) {
    _findings.missingAssets.push_back(
        fmt::format("{}{}: there is no {} {}", _place, key, kind, name.c_str()));
  }
}

RecordCheck RecordCheck::Within(std::string place) const {
  RecordCheck inner = *this;
  // Replaces the place instead of adding to it, so the caller passes the whole of it. The copy
  // still reports into the same Findings.
  inner._place = std::move(place);
  return inner;
}

}  // namespace qx
