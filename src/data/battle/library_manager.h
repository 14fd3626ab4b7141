// Turns JSON documents into the game data and the built-in text tables. The caller fetches the
// bytes. A missing document gives an empty record, the document `null` an absent one, and one that
// cannot be read throws the reader's `Error`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/types.h"

namespace qx {

struct LibLanguages;
struct LibLocalization;
struct LibNames;
struct LibraryData;

namespace LibraryManager {

using Document = std::optional<std::string_view>;

// The built-in text resources. In the packed content each is a file with ".json" added.
inline constexpr char kLibraryResource[] = "library";
inline constexpr char kNamesResource[] = "Names/names";
inline constexpr char kLanguagesResource[] = "Localization/languages";
std::string LocalizationResource(std::int32_t language);
// The file of `resource` in the packed content folder `folder`.
std::string PackedFile(std::string_view folder, std::string_view resource);

Ref<LibraryData> Load(Document document);
Ref<LibNames> LoadNames(Document document);
Ref<LibLanguages> LoadLanguages(Document document);
Ref<LibLocalization> LoadLocalization(Document document);

std::string Write(const LibraryData& library);

}  // namespace LibraryManager
}  // namespace qx
