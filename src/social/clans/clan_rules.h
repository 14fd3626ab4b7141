// The few rules of clan screens that the client applies itself: a name's verdict, the range of
// the least rank points, when a rename is due again, and how long a refused join has to wait.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/rest/clan_rules.h"
#include "engine/render/sprite.h"
#include "engine/time/date_time.h"

namespace qx {

enum class ClanRoleType : std::int32_t;

// Why a name was refused.
enum class ClanNameWrong : std::int32_t { SmallChars, NameIsTaken };

namespace ClanRules {

inline constexpr int kMaxCups = 4000;

// Empty when the name is accepted. A name both too short and taken is told as too short.
std::optional<ClanNameWrong> CheckName(std::string_view name, bool serverAccepts);

// A player's text for a line that reads markup: its tags are shown, never obeyed.
std::string PlainText(std::string_view text);

int ClampCups(int cups);
// The number in a field, 0 for an empty one or one without digits, within 0 and `max`.
int ParseNumber(std::string_view text, int max);
inline int ParseCups(std::string_view text) {
  return ParseNumber(text, kMaxCups);
}

// Whether the name can be changed again at the server's now; both in UTC (see `NextRename`).
bool CanRename(DateTime nextRename, DateTime serverNow);

// How long is left until `until`, as whole hours in total and the minutes beyond them.
struct Wait {
  long long hours = 0;
  int minutes = 0;
};
Wait WaitUntil(DateTime until, DateTime serverNow);

// The text key of a role's name.
std::string_view RoleKey(ClanRoleType role);
// The role's icon, "icon_clan_role_" and its name; none for a value that names no role.
Sprite RoleIcon(ClanRoleType role);

}  // namespace ClanRules
}  // namespace qx
