// The string tables, the list of languages and the names of bots. They are text assets of their
// own, not part of the game-data library.
#pragma once

#include <string_view>

#include "engine/serial/record.h"

namespace qx {

struct LibLocalizationStr {
  String key;
  std::int32_t hash = 0;  // lookups compare only this
  String str;
};
QX_JSON(LibLocalizationStr, key, hash, str);

struct LibLocalization {
  List<Ref<LibLocalizationStr>> strs = List<Ref<LibLocalizationStr>>::Empty();

  // The text of the first entry with the hash; null when there is none.
  String GetString(std::int32_t hash) const;
  String GetString(std::string_view key) const;
};
QX_JSON(LibLocalization, strs);

// A note for translators.
struct LibLocalizationMetaStr {
  String key;
  String description;
  bool change = false;  // the text changed since it was translated
  bool local = false;   // the text is not to be translated
};
QX_JSON(LibLocalizationMetaStr, key, description, change, local);

struct LibLocalizationMeta {
  List<Ref<LibLocalizationMetaStr>> strs = List<Ref<LibLocalizationMetaStr>>::Empty();
};
QX_JSON(LibLocalizationMeta, strs);

// Languages are known by the device's system-language number.
inline constexpr std::int32_t kEnglishLanguage = 10;

// Names the asset of a language's table: "English" for 10, the digits for a number without a name.
std::string LanguageName(std::int32_t language);

struct LibLanguage {
  std::int32_t language = 0;
  String name;
  std::int32_t icon = 0;
  bool hide = false;  // not accepted as the player's language
};
QX_JSON(LibLanguage, language, name, icon, hide);

struct LibLanguages {
  List<Ref<LibLanguage>> languages = List<Ref<LibLanguage>>::Empty();
};
QX_JSON(LibLanguages, languages);

struct LibNames {
  List<String> names = List<String>::Empty();
};
QX_JSON(LibNames, names);

}  // namespace qx
