// The player's A/B groups: one value for each test, drawn once and kept in the profile.
#pragma once

#include <cstdint>
#include <string>

namespace qx {

struct Contexts;
struct LibAbGroup;
struct LibraryData;
enum class ABType : std::int32_t;

namespace AbExtension {

// At every profile load, once the profile has its list of values. Does not save the profile.
void InitAb(Contexts& contexts, const LibraryData& library, bool newPlayer);
float GenValue(const LibAbGroup& group);
// 0 when the profile has none of that type.
float GetABValue(const Contexts& contexts, ABType type);
// Its name in analytics: "AB_START_BOARD".
std::string PropertyName(ABType type);

}  // namespace AbExtension
}  // namespace qx
