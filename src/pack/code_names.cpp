/*
 * Checks the content names that C++ code writes out itself against those that the content defines.
 * CheckCodeNames runs a table of regular expressions over the code line by line, while
 * CheckCodeFamilies reads no code and builds its names from enumerations and the formats listed
 * here. Both pass each name to CheckName, which adds a finding when the name is not made. A
 * missing text becomes an error, and the other kinds go to the missing assets.
 */
#include "pack/code_names.h"

#include <regex>

#include "data/battle/lib_tower.h"
#include "data/battle/rarity_type.h"
#include "data/meta/lib_currency.h"
#include "data/meta/lib_rating.h"
#include "data/rest/clan_role.h"
#include "engine/text/text.h"

namespace qx {
namespace {

// The order matters: CheckName indexes kKindNames by the value, so a new kind needs an entry there
// in the same position, and a case in IsMade.
enum class Kind { Text, Sprite, Sound, Template, TemplateOrSound };

struct Pattern {
  Kind kind;
  std::regex regex;  // the name is its first group
};

// Built on the first call and kept, so that the expressions are not compiled again for each line.
// Each pattern includes the closing quote, so a literal is matched whole: "str_rating_" does not
// fit the first one, whose last character must be a letter or digit.
const std::vector<Pattern>& Patterns() {
  static const std::vector<Pattern> patterns = {
      {Kind::Text, std::regex(R"re("(str_[a-z0-9_]*[a-z0-9])")re")},
      {Kind::TemplateOrSound, std::regex(R"re(StringHash\("([A-Za-z][A-Za-z0-9_]*)"\))re")},
      {Kind::Sprite, std::regex(R"re(GetSprite\("([a-z][a-z0-9_]*[a-z0-9])"\))re")},
      {Kind::Sound,
       std::regex(R"re(SoundManager::Instance\(\)\.Play\("([a-z][A-Za-z0-9_]*)"\))re")},
      {Kind::Sound, std::regex(R"re([sS]ound = "([a-z][A-Za-z0-9_]*)")re")},
      {Kind::Template, std::regex(R"re(Scene\[\] = "([A-Z][A-Za-z0-9_]*)")re")},
      {Kind::Template, std::regex(R"re(SystemDialog::Open\([^,]+, "([A-Z][A-Za-z0-9_]*)")re")},
  };
  return patterns;
}

bool IsMade(Kind kind, const std::string& name, const ContentNames& names) {
  switch (kind) {
    case Kind::Text:
      return names.texts.contains(name);
    case Kind::Sprite:
      return names.sprites.contains(name);
    case Kind::Sound:
      return names.sounds.contains(name);
    case Kind::Template:
      return names.templates.contains(name);
    case Kind::TemplateOrSound:
      return names.templates.contains(name) || names.sounds.contains(name);
  }
  return false;
}

// By `Kind`.
constexpr std::string_view kKindNames[] = {"text", "sprite", "sound", "template",
                                           "template or sound"};

void CheckName(Kind kind, const std::string& name, const std::string& place,
               const ContentNames& names, Findings& findings) {
  if (IsMade(kind, name, names)) {
    return;
  }
  if (kind == Kind::Text) {
    findings.AddError("{}: {} has no text in text/en", place, name);
  } else {
    findings.missingAssets.push_back(
        fmt::format("{}: there is no {} {}", place, kKindNames[static_cast<int>(kind)], name));
  }
}

// Past the last value of every enumeration that a family completes.
constexpr int kEnumValues = 64;

// The names of the enumeration's values in lower case, as the code writes them into names.
template <class Enum>
std::vector<std::string> LowerNames() {
  std::vector<std::string> names;
  // Numbers from 0 to 63 are tried, and one stays only if its name parses back, which skips gaps
  // between the values. An enumerator of 64 or more would be left out without a finding.
  for (int value = 0; value < kEnumValues; ++value) {
    if (const std::string name = EnumName(static_cast<Enum>(value)); ParseEnum<Enum>(name)) {
      names.push_back(Text::ToLower(name));
    }
  }
  return names;
}

// A name that the code completes with each value of an enumeration, such as "currency_" and a
// currency type: `format` holds the value's place.
struct Family {
  Kind kind;
  // Must have one place to fill in. It is read at run time, so a malformed format throws in
  // CheckCodeFamilies rather than failing to compile.
  std::string_view format;
  std::vector<std::string> values;
  std::string_view user;  // the code that completes it
};

std::vector<Family> Families() {
  return {
      {Kind::Sprite, "currency_{}", LowerNames<CurrencyType>(), "ui/framework/currency_views.cpp"},
      {Kind::Text, "str_rating_{}", LowerNames<RatingGroup>(),
       "social/ratings/ratings_support.cpp"},
      {Kind::Sprite, "icon_rating_{}", LowerNames<RatingGroup>(),
       "social/ratings/ratings_support.cpp"},
      {Kind::Text, "str_{}", LowerNames<RarityType>(), "meta/collection/tower_info_popup.cpp"},
      {Kind::Text, "str_{}_units", LowerNames<RarityType>(), "meta/rewards/quest_item.cpp"},
      {Kind::Text, "str_{}", LowerNames<TowerDamageType>(), "meta/collection/tower_info_popup.cpp"},
      {Kind::Sprite, "icon_stat_{}", LowerNames<TowerDamageType>(),
       "meta/collection/tower_info_popup.cpp"},
      {Kind::Text, "str_{}", LowerNames<TowerTargetType>(), "meta/collection/tower_info_popup.cpp"},
      {Kind::Sprite, "icon_clan_role_{}", LowerNames<ClanRoleType>(),
       "social/clans/clan_chat_message_view.cpp"},
  };
}

}  // namespace

void CheckCodeNames(const std::vector<SourceFile>& code, const ContentNames& names,
                    Findings& findings) {
  for (const SourceFile& file : code) {
    ForEachLine(file, [&](std::string_view line, int number) {
      // The iterators below work on a std::string and point into it, so this copy must live as
      // long as the matches.
      const std::string text(line);
      for (const Pattern& pattern : Patterns()) {
        for (auto match = std::sregex_iterator(text.begin(), text.end(), pattern.regex);
             match != std::sregex_iterator(); ++match) {
          CheckName(pattern.kind, (*match)[1].str(), fmt::format("{}:{}", file.path, number), names,
                    findings);
        }
      }
    });
  }
}

void CheckCodeFamilies(const ContentNames& names, Findings& findings) {
  for (const Family& family : Families()) {
    for (const std::string& value : family.values) {
      // A value written Rare, say, with the format str_{}_units is looked up as str_rare_units.
      // The finding has the user's path as its place, without a line number.
      CheckName(family.kind, fmt::format(fmt::runtime(family.format), value),
                std::string(family.user), names, findings);
    }
  }
}

}  // namespace qx
