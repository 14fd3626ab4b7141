// The regions of the rooms service that the server list offers, and so the only ones in which a
// friend can be invited to a battle room.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace qx::local {

struct RoomsRegion {
  std::string_view region;
  std::string_view name;
};

// Two regions, that a player can choose between, though one rooms server serves both.
inline constexpr std::array kRoomsRegions{RoomsRegion{"local", "Local"},
                                          RoomsRegion{"local-2", "Local 2"}};

inline bool IsRoomsRegion(std::string_view region) {
  return std::ranges::any_of(kRoomsRegions,
                             [&](const RoomsRegion& known) { return known.region == region; });
}

}  // namespace qx::local
