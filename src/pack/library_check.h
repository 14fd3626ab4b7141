// Checks that the game data holds together: whatever the game looks up, reads by position, divides
// by or loops on. Texts and sprites named as "#key" are checked when the sources are merged.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "data/battle/battle_type.h"
#include "data/battle/checked_data.h"
#include "data/battle/library_data.h"
#include "pack/findings.h"

namespace qx {

void CheckLibrary(const LibraryData& library, const ContentNames& names, Findings& findings);

// The checks of one record. Every finding names the record and the key, as in
// "tower 3 (Ember): effects[0].stats has 1 entries, but FIRE needs 2".
class RecordCheck {
 public:
  // Of the root.
  RecordCheck(const LibraryData& library, const ContentNames& names, Findings& findings)
      : _library(library), _names(names), _findings(findings) {}

  const LibraryData& library() const { return _library; }

  // `fault` goes on from the key: "must rise".
  void Report(std::string_view key, std::string_view fault) const;
  // For a finding that names its record itself.
  void Report(std::string finding) const { _findings.errors.push_back(std::move(finding)); }

  // These report what does not hold, and return whether it does.
  bool Expect(bool holds, std::string_view key, std::string_view fault) const;
  bool AboveZero(std::string_view key, double value) const;
  bool InRange(std::string_view key, int value, int min, int max) const;
  // `reader` is what needs the entries: "FIRE", "maxRank".
  bool HasEntries(std::string_view key, int count, int needed, std::string_view reader) const;
  // `found` is the result of looking `id` up among the records of `kind`.
  template <class T>
  bool Names(std::string_view key, std::string_view kind, int id, const Ref<T>& found) const {
    return Expect(found != nullptr, key,
                  fmt::format("names {} {}, which does not exist", kind, id));
  }

  // Names that stay text in the library. A blank one names nothing.
  void Text(std::string_view key, const String& name) const;
  void Template(std::string_view key, const String& name) const;
  void Sprite(std::string_view key, const String& name) const;
  void Sound(std::string_view key, const String& name) const;

  // Calls `check(RecordCheck, record)` for a member that must be present.
  template <class T, class Checks>
  void Member(std::string_view key, const Ref<T>& record, Checks check) const {
    if (Expect(record != nullptr, key, "is missing")) {
      check(Within(fmt::format("{}{}.", _place, key)), *record);
    }
  }

  // The same for each entry of a list.
  template <class T, class Checks>
  void Each(std::string_view key, const List<Ref<T>>& records, Checks check) const {
    for (int index = 0; index < records.count(); ++index) {
      Member(fmt::format("{}[{}]", key, index), records[index], check);
    }
  }

  // The same for a list that must be present, of records that are found by their unique `id`.
  template <class T, class Checks>
  void EachById(std::string_view key, std::string_view kind, const List<Ref<T>>& records,
                Checks check) const {
    Expect(!records.isNull(), key, "is missing");
    std::set<int> ids;
    Each(key, records, [&](const RecordCheck&, const T& record) {
      std::string_view name;
      if constexpr (requires { name = record.name; }) {
        name = record.name;
      }
      const RecordCheck own = Within(RecordName(kind, record.id, name).text() + ": ");
      own.Expect(ids.insert(record.id).second, "id", fmt::format("belongs to an earlier {}", kind));
      check(own, record);
    });
  }

 private:
  RecordCheck Within(std::string place) const;
  void Asset(std::string_view key, std::string_view kind, const String& name,
             const NameSet& made) const;

  const LibraryData& _library;
  const ContentNames& _names;
  Findings& _findings;
  std::string _place;  // what precedes a key in a finding
};

int RankCount(const RecordCheck& check);
void CheckBattleId(const RecordCheck& check, std::string_view key, int id, BattleType type);

// The parts of the check. Each is given the root.
void CheckTowerRecords(const RecordCheck& root);
void CheckBattleRecords(const RecordCheck& root);
void CheckModeRecords(const RecordCheck& root);
void CheckMetaRecords(const RecordCheck& root);

}  // namespace qx
