/*
 * Parses the text sources line by line into the string and bot name tables, and checks text keys
 * and name hashes. Problems go to Findings and the reading goes on, so one run can report many.
 * String definitions are gathered in a map first, which finds conflicts across files and gives the
 * table its order.
 */
#include "pack/text_sources.h"

#include <algorithm>
#include <map>

#include "engine/text/string_hash.h"
#include "engine/text/text.h"

namespace qx {
namespace {

struct Definition {
  std::string text;
  std::string place;
};

void AddDefinition(std::string_view line, std::string place,
                   std::map<std::string, Definition>& definitions, Findings& findings) {
  const std::size_t equals = line.find('=');
  const std::string key(Text::Trim(line.substr(0, equals)));
  // Without a `=` the key is the whole line, so this test must come before `equals + 1` is used.
  // In `a = b = c` the first `=` splits: the key is `a` and the text `b = c`.
  if (equals == line.npos || key.empty() || key.find_first_of(" \t") != key.npos) {
    findings.AddError("{}: expected `key = text`", place);
    return;
  }
  const std::string text = Text::Replace(Text::Trim(line.substr(equals + 1)), "\\n", "\n");
  // The first definition stays. The same text given again, in this file or another, passes without
  // a finding.
  const Definition& first = definitions.try_emplace(key, Definition{text, place}).first->second;
  if (first.text != text) {
    findings.AddError("{}: {} already has another text at {}", place, key, first.place);
  }
}

}  // namespace

LibLocalization ReadStringTable(const std::vector<SourceFile>& files, Findings& findings) {
  std::map<std::string, Definition> definitions;
  for (const SourceFile& file : files) {
    ForEachLine(file, [&](std::string_view line, int number) {
      AddDefinition(line, fmt::format("{}:{}", file.path, number), definitions, findings);
    });
  }
  LibLocalization table;
  for (const auto& [key, definition] : definitions) {
    table.strs.push_back(
        Share(LibLocalizationStr{.key = key, .hash = StringHash(key), .str = definition.text}));
  }
  return table;
}

LibNames ReadBotNames(const std::vector<SourceFile>& files, Findings& findings) {
  LibNames bots;
  for (const SourceFile& file : files) {
    ForEachLine(file, [&](std::string_view name, int) { bots.names.push_back(name); });
  }
  if (bots.names.empty()) {
    findings.AddError("text/names: bots need at least one name");
  }
  return bots;
}

void CheckTemplateTexts(const SourceFile& file, const NameSet& texts, Findings& findings) {
  constexpr std::string_view kOpening = "\"str_";
  constexpr std::string_view kKeyCharacters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
  ForEachLine(file, [&](std::string_view line, int number) {
    for (auto at = line.find(kOpening); at != line.npos; at = line.find(kOpening, at + 1)) {
      // `at` is the opening quote. For `"str_ok"` at 0, `end` is 7 and the key is the 6 characters
      // between. In `"str_{kind}"` the scan stops at `{`, so that key is skipped.
      const std::size_t end = line.find_first_not_of(kKeyCharacters, at + 1);
      const std::string_view key = line.substr(at + 1, end - at - 1);
      if (end != line.npos && line[end] == '"' && !texts.contains(key)) {
        findings.AddError("{}:{}: {} has no text in text/en", file.path, number, key);
      }
    }
  });
}

void CheckHashCollisions(const NameSet& names, std::string_view kind, Findings& findings) {
  // The views point into `names`, which outlives this map.
  std::map<std::int32_t, std::string_view> byHash;
  for (const std::string& name : names) {
    const auto [first, added] = byHash.try_emplace(StringHash(name), name);
    if (!added) {
      findings.AddError("{} {} and {} have the same hash: rename one", kind, first->second, name);
    }
  }
}

}  // namespace qx
