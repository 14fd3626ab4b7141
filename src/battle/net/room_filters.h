// What a room shows in the lobby, and the filters that each kind of battle searches with. C0 is the
// battle's id, C1 to C4 the creator's rank, rank points, user id and clan, C5 the version, C6 the
// league and C7 the crit damage in percent.
#pragma once

#include <string>

#include "data/wire/rooms_protocol.h"

namespace qx {

class ProfileContext;
struct LeaguesSearchStage;
struct LibCoop;
struct LibPvP;
struct PlayerInfo;

namespace RoomFilters {

// Closed and unlisted, until the battle server has been told what the room is for.
RoomOptions Options(const ProfileContext& profile, const PlayerInfo& creator, int battleId,
                    std::string_view version);

// An opponent's id that could change the filter's meaning is left out.
std::string PvP(const LibPvP& pvp, int rank, const List<String>& lastOpponents, bool bot,
                std::string_view version);
std::string Coop(const LibCoop& coop, int rank, bool bot, std::string_view version);
std::string Leagues(const ProfileContext& profile, int battleId, const LeaguesSearchStage& stage,
                    std::string_view version);
std::string Duel(const ProfileContext& profile, int battleId, std::string_view version);
// Finds no room.
std::string Alone(std::string_view userId);

}  // namespace RoomFilters
}  // namespace qx
