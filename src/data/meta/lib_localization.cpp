/*
 * Finds texts by the hash of their key and turns language numbers into asset names. A lookup by
 * key hashes the key and hands over to the lookup by number, so both share one scan and one answer
 * for a missing text. The language names are a fixed table indexed by the language number.
 */
#include "data/meta/lib_localization.h"

#include "engine/text/string_hash.h"

namespace qx {
namespace {

// The position is the language number, so inserting, removing or reordering a name shifts the
// asset names of the languages after it.
constexpr std::string_view kLanguageNames[] = {"Afrikaans",
                                               "Arabic",
                                               "Basque",
                                               "Belarusian",
                                               "Bulgarian",
                                               "Catalan",
                                               "Chinese",
                                               "Czech",
                                               "Danish",
                                               "Dutch",
                                               "English",
                                               "Estonian",
                                               "Faroese",
                                               "Finnish",
                                               "French",
                                               "German",
                                               "Greek",
                                               "Hebrew",
                                               "Hungarian",
                                               "Icelandic",
                                               "Indonesian",
                                               "Italian",
                                               "Japanese",
                                               "Korean",
                                               "Latvian",
                                               "Lithuanian",
                                               "Norwegian",
                                               "Polish",
                                               "Portuguese",
                                               "Romanian",
                                               "Russian",
                                               "SerboCroatian",
                                               "Slovak",
                                               "Slovenian",
                                               "Spanish",
                                               "Swedish",
                                               "Thai",
                                               "Turkish",
                                               "Ukrainian",
                                               "Vietnamese",
                                               "ChineseSimplified",
                                               "ChineseTraditional",
                                               "Unknown"};
// Stops the build if a change to the table moves English away from its number; shifts further down
// go unnoticed.
static_assert(kLanguageNames[kEnglishLanguage] == "English");

}  // namespace

String LibLocalization::GetString(std::int32_t hash) const {
  for (const auto& entry : strs) {
    // Keys are not compared, so of two keys with equal hashes the earlier entry answers for both.
    // Null entries are skipped.
    if (entry && entry->hash == hash) {
      return entry->str;
    }
  }
  return nullptr;
}

String LibLocalization::GetString(std::string_view key) const {
  // Finds a text only if the table's stored hashes were made by the same function as `StringHash`.
  return GetString(StringHash(key));
}

std::string LanguageName(std::int32_t language) {
  // `std::ssize` is signed, which keeps the comparison free of unsigned conversion. The 43 names
  // cover 0 to 42: 42 gives "Unknown", while 43 gives "43" and -1 gives "-1".
  const bool named = language >= 0 && language < std::ssize(kLanguageNames);
  return named ? std::string(kLanguageNames[language]) : std::to_string(language);
}

}  // namespace qx
