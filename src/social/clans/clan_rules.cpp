/*
 * Holds the checks and conversions that clan screens share, as free functions without state. Each
 * result depends on the arguments, apart from RoleIcon, which also fetches a sprite. Numbers out
 * of range are clamped and unreadable ones become 0, so callers get a usable value without
 * handling errors.
 */
#include "social/clans/clan_rules.h"

#include <algorithm>
#include <charconv>

#include "data/rest/clan_info.h"
#include "engine/text/text.h"
#include "engine/time/date_time.h"
#include "platform/sprites_asset.h"

namespace qx::ClanRules {
std::optional<ClanNameWrong> CheckName(std::string_view name, bool serverAccepts) {
  // The length is tested first, so the server's verdict counts only for a name that is long
  // enough.
  if (!IsLongEnough(name)) {
    return ClanNameWrong::SmallChars;
  }
  if (!serverAccepts) {
    return ClanNameWrong::NameIsTaken;
  }
  return std::nullopt;
}

std::string PlainText(std::string_view text) {
  constexpr std::string_view kLookAlike = "\u2039";  // a tag needs its '<'
  std::string plain;
  plain.reserve(text.size());
  // Going byte by byte is fine for UTF-8, where the byte of '<' never occurs inside a longer
  // character. "<b>Al" becomes "‹b>Al", which no longer opens a tag.
  for (char byte : text) {
    if (byte == '<') {
      plain += kLookAlike;
    } else {
      plain += byte;
    }
  }
  return plain;
}

int ClampCups(int cups) {
  return std::clamp(cups, 0, kMaxCups);
}

// Reads the leading number and ignores what follows it: with a max of 4000, "12abc" gives 12, "-5"
// gives 0 and "9000" gives 4000.
int ParseNumber(std::string_view text, int max) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Too many digits even for long long: from_chars leaves value unchanged, so the sign alone picks
  // the nearer end of the range.
  if (error == std::errc::result_out_of_range) {
    return text.starts_with('-') ? 0 : max;
  }
  return error == std::errc() ? static_cast<int>(std::clamp<long long>(value, 0, max)) : 0;
}

bool CanRename(DateTime nextRename, DateTime serverNow) {
  // The very moment of nextRename already counts as due.
  return nextRename <= serverNow;
}

Wait WaitUntil(DateTime until, DateTime serverNow) {
  const TimeSpan left = until - serverNow;
  if (left <= TimeSpan()) {
    return {};
  }
  // Whole minutes, rounded down: 125 minutes and 30 seconds give 2 hours and 5 minutes. Less than
  // one minute gives zero for both, the same as a wait that is over.
  const long long minutes = left.ticks() / TimeSpan::FromMinutes(1).ticks();
  return {.hours = minutes / kMinutesPerHour,
          .minutes = static_cast<int>(minutes % kMinutesPerHour)};
}

Sprite RoleIcon(ClanRoleType role) {
  const std::string name = EnumName(role);
  // A value outside the enum has no name that parses back, so it ends here instead of asking for a
  // sprite under a made-up name.
  if (!ParseEnum<ClanRoleType>(name)) {
    return {};
  }
  return SpritesAsset::GetSprite("icon_clan_role_" + Text::ToLower(name));
}

std::string_view RoleKey(ClanRoleType role) {
  switch (role) {
    case ClanRoleType::OWNER:
      return "str_clan_role_owner";
    case ClanRoleType::DEPUTY:
      return "str_clan_role_deputy";
    case ClanRoleType::MODERATOR:
      return "str_clan_role_moderator";
    case ClanRoleType::NONE:
      return "str_clan_role_none";
    // Covers MEMBER as well as any value not listed above.
    default:
      return "str_clan_role_member";
  }
}

}  // namespace qx::ClanRules
