// The clans that players share: stored in the table `clans`, each as one `Clan` document. A
// member's account names the clan in `clanId`; the clan's seats are the members and their roles.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/push/tcp_packet.h"
#include "data/rest/clan_info.h"
#include "local_server/call.h"
#include "local_server/store/clan.h"

namespace qx {
struct LibClan;
}

namespace qx::local::Clans {

// Null for an unknown id. Each call reads a new copy: change it, then `Save` it.
std::optional<Clan> Find(Call& call, const std::string& clanId);
// The clan of the account, or none.
std::optional<Clan> FindOf(Call& call, const Account& account);
// Stores a clan, new or changed; its name must be free. Its listing goes with it.
void Save(Call& call, const Clan& clan);
void Erase(Call& call, const std::string& clanId);

// What a search or a list of clans reads, kept beside the documents so that no request reads
// every clan: `clan_listing` holds each clan's members, minimum points and languages, and
// `clan_seats` each member's rank points, which `KeepPoints` follows as the account is stored.
struct Listed {
  std::string clanId;
  bool speaks = false;
};
// Clans whose name holds `text` (lower case), with `minMembers` and `minPoints` at least, those
// that speak `language` first and then the stronger, at most `limit`.
std::vector<Listed> Search(Call& call, const std::string& text, std::int32_t minMembers,
                           std::int32_t minPoints, std::int32_t language, int limit);
// Clans with a free seat whose minimum the points reach, in the order of storing.
std::vector<Listed> Open(Call& call, std::int32_t points, std::int32_t language);
std::vector<std::string> Ids(Call& call);
// The clan that seats the user, by the listing.
std::optional<std::string> ClanIdOf(Call& call, const std::string& userId);
void KeepPoints(Database& database, const Account& account);
// Lists every clan anew when the listing does not hold them all, as in a file of an older version.
void FillListing(Call& call);

// Whether the user holds a seat in the clan: the question of the clan's chat channel.
bool IsMember(Call& call, const std::string& clanId, const std::string& userId);
// Whether the user left the clan, or was excluded, within the last minute.
bool HasJustLeft(Call& call, const std::string& clanId, const std::string& userId);

// Whether a description is what the clan's form lets a member type: at most
// `kLongestDescription` characters, all of them whole.
inline constexpr int kLongestDescription = 120;
bool DescriptionFits(std::string_view description);
// A name long enough by the clan rules and at most the game data's length, counted in characters,
// with no control characters.
bool NameFits(const LibClan& rules, std::string_view name);
// Taken by a clan other than `exceptClanId`, whatever the case of its letters.
bool NameTaken(Call& call, std::string_view name, const std::string& exceptClanId = {});

ClanSeat* Seat(Clan& clan, const std::string& userId);
int Count(const Clan& clan, ClanRoleType role);
bool IsFull(Call& call, const Clan& clan);

// What players are told: the info with its counts, the members' cards and, to a reader who may
// answer them, the requests; any other reader gets an empty list of requests.
Ref<ClanInfo> Info(Call& call, const Clan& clan);
Ref<ClanFullInfo> FullInfo(Call& call, Clan& clan, const std::string& readerId);

// Seats the account's player as a member and withdraws the player's requests to other clans.
void Join(Call& call, Clan& clan, Account& account, ClanRoleType role);
// Frees the seat; a clan left without an owner gets one, and a clan left empty is gone. The
// departed player waits `joinCooldownHours` before joining again. False when it was the last seat.
bool Leave(Call& call, Clan& clan, const std::string& userId);

// A hand-over whose second call never came (the owner's game closed between the two) leaves the
// clan without an owner: at the stepped-down owner's next sign-in the role goes back to him.
void FinishHandOver(Call& call, const Account& account);

// To every member with an account, the actor included.
void PushToMembers(Call& call, const Clan& clan, TcpPacketType type);

// Tells the user's clan mates that the user came online or went offline.
void TellPresence(Call& call, const std::string& userId, bool online);

// The open and closed clans of the first start, with members who have no accounts.
void SeedIfEmpty(Call& call);

}  // namespace qx::local::Clans
