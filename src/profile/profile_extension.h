// The operations on the player's profile. The server keeps balances, standing and collection, and
// these operations mirror its answers; the rest is the client's own save. Only `Load` and `Save`
// write that save: whoever changes a saved component calls `Save` afterwards.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ecs/contexts.h"
#include "engine/math/random.h"
#include "engine/math/vector.h"

namespace qx {

class Clock;
class Settings;
struct ChestOpenResult;
struct ClanWarClanInfo;
struct CurrencyRes;
struct LibCurrency;
struct LibDefender;
struct LibTower;
struct SaveBattlePass;
struct SaveGetRes;

namespace ProfileExtension {

using Outcome = std::function<void(bool success)>;

// Loading and saving

inline constexpr int VERSION = 1;  // of the save's format

// The codes of a load. After `kNeedsUpdate` nothing has changed and the update popup is open.
inline constexpr int kLoadedSave = 0;
inline constexpr int kNewSave = 1;
inline constexpr int kNeedsUpdate = -1;

// Fetches the profile and applies it. `done` does not wait for the save that may follow. A damaged
// answer ends in a popup that offers to try again.
void Load(Contexts& contexts, std::function<void(int code)> done = {});
// The second half of `Load`. Gives its code, or none for a damaged answer, which changes nothing.
std::optional<int> ApplyLoaded(Contexts& contexts, const SaveGetRes& answer);
bool IsLoaded(const ProfileContext& profile);

// `done` gets false at once while a tutorial suspends saving, and without a loaded profile.
void Save(Contexts& contexts, Outcome done = {});
// `Save` for a battle's result, which goes out also while a tutorial suspends saving: held back
// until the tutorial's end, it would be lost to a game closed first.
void SaveResult(Contexts& contexts, Outcome done = {});
// The bytes that `Save` sends.
List<std::uint8_t> EncodeSave(ProfileContext& profile);

// The server's values. Each setter also tells analytics and the quests; `init` is for the load,
// which is no change.

void PSetGold(ProfileContext& profile, int gold, bool init = false);
void PSetCrystal(ProfileContext& profile, int crystal, bool init = false);
void PSetCoopKeys(ProfileContext& profile, int coopKeys, bool init = false);
void PSetGear(ProfileContext& profile, int gear);
void PSetCoopKeysTake(ProfileContext& profile, int coopKeysTake);
void PSetCoopBestWave(ProfileContext& profile, int coopBestWave);
void PSetPvpBpPointsTake(ProfileContext& profile, int pvpBpPointsTake);
void PSetPvpPass(ProfileContext& profile, int pvpPass);
void PSetPvpBestRank(ProfileContext& profile, int rank);
void PSetPvpBestRankPoints(ProfileContext& profile, int rankPoints);
void PSetPvpWins(ProfileContext& profile, int wins);
void PSetPvpDefeats(ProfileContext& profile, int defeats);
// A new rank also brings new offers.
void PSetPvpRank(Contexts& contexts, int rank, int rankPoints);
void PSetCritDamage(ProfileContext& profile, float critDamage);
void PSetLeague(ProfileContext& profile, int league, int leaguePoints);
void PSetBattlePassSeason(ProfileContext& profile, int season);
void PSetBattlePassActive(ProfileContext& profile, bool active, bool plus);
void PSetBattlePass(ProfileContext& profile, int level, int points, int chestLimit,
                    bool init = false);
// All that the server tells of the pass: level, points, chest limit, the bought flags, season,
// taken rewards and end date; the pass's badge is refreshed. A change of level counts for the
// quests. A new season brings its own flags, so last season's purchase does not carry over.
void PSetBattlePassState(Contexts& contexts, const SaveBattlePass& pass);

bool IsClanPremium(const ProfileContext& profile);
// From 0 to 1.
float WinRate(const ProfileContext& profile);

// Rewards and prices

// The world position from which a reward's particles fly to their counter.
using BurstSource = std::optional<Vec3>;

// Both ignore an absent record.
void UpdateCurrency(Contexts& contexts, const Ref<CurrencyRes>& answer, BurstSource source = {});
void UpdateCurrency(Contexts& contexts, const Ref<LibCurrency>& currency, BurstSource source = {});
void UpdateChestOpen(Contexts& contexts, const ChestOpenResult& result);
void UpdateAnimEmoji(ProfileContext& profile, const LibraryData& library);

// Whether an emoji, avatar, flag or board is owned already. False for everything else.
bool ExistCurrency(const ProfileContext& profile, const LibCurrency& currency);
bool EnoughCurrency(const ProfileContext& profile, const LibCurrency& currency);
bool EnoughGold(const ProfileContext& profile, int amount);
bool EnoughCrystal(const ProfileContext& profile, int amount);

// These ask the server for the change. Short of gold, `done` gets false; short of crystals, it is
// not called and the result is false.
void AddGold(Contexts& contexts, int amount, const std::string& source, Outcome done = {});
void MinusGold(Contexts& contexts, int amount, const std::string& source, Outcome done = {});
void AddCrystal(Contexts& contexts, int amount, const std::string& source, Outcome done = {});
bool MinusCrystal(Contexts& contexts, int amount, const std::string& source, Outcome done = {});

// The collection

// Absent when the player has none.
Ref<TowerProfile> OwnedTower(const ProfileContext& profile, int id);
// Without those that the library does not know, which only keep their place in `Towers`.
List<Ref<TowerProfile>> KnownTowers(const ProfileContext& profile);

void AddTower(Contexts& contexts, const LibTower& tower, int count, const std::string& source,
              std::function<void()> done = {});
void AddDefender(Contexts& contexts, const LibDefender& defender, int count,
                 const std::string& source, std::function<void()> done = {});

// For the next level; false when there is none.
bool EnoughGold(const TowerProfile& tower, const ProfileContext& profile,
                const LibraryData& library);
bool EnoughGold(const DefenderProfile& defender, const ProfileContext& profile,
                const LibraryData& library);
bool CanUpgrade(const TowerProfile& tower, const ProfileContext& profile,
                const LibraryData& library);
bool CanUpgrade(const DefenderProfile& defender, const ProfileContext& profile,
                const LibraryData& library);
void Upgrade(Contexts& contexts, const Ref<TowerProfile>& tower, Outcome done = {});
// At the profile's load: counts in the quests the upgrade of a tower that an earlier game asked
// for and left before its answer, when the loaded tower shows it made.
void CountUpgradeLeft(Contexts& contexts);
// At a start whose settings were found damaged: takes that note back from its copy beside the
// notes of takes.
void TakeUpgradeNoteFromCopy(Settings& settings, const Settings& copy);
void Upgrade(Contexts& contexts, const Ref<DefenderProfile>& defender, Outcome done = {});
void RefreshCritDamage(ProfileContext& profile, const LibraryData& library);

// The daily reset of the fire boosts' counters.
void RefreshPvP(ProfileContext& profile);
void RefreshCoop(ProfileContext& profile);

// Opens the rating popup, unless the player has rated the game.
void RateUs(Contexts& contexts);

// Participants of a battle

// The generator of `Shuffle`, the bot's deck's own, so that shuffling it leaves the other draws
// of the game as they were. Seeded once, from the clock, when the game starts: a run on the same
// clock shuffles the same decks.
extern Random rng;
void SeedRng(const Clock& clock);
// Uniform, in place.
template <class Items>
void Shuffle(Items& items) {
  rng.Shuffle(items);
}
// The bot's avatar and frame candidates, refilled for each bot rather than made anew.
extern List<std::int32_t> tmpAvatars;
extern List<std::int32_t> tmpAvatarFrames;

Ref<PlayerInfo> GetPlayerInfo(Contexts& contexts, BattleType battleType);
// Not for a siege.
Ref<PlayerInfo> GenerateBotInfo(Contexts& contexts, const PlayerInfo& player,
                                BattleType battleType);
// A clan of the running war, or an absent one.
Ref<ClanWarClanInfo> GetClanInfo(const ProfileContext& profile, std::string_view clanId);
// The ids of the player's buffs that still run.
List<int> ActiveClanWarBuffs(const Contexts& contexts);

}  // namespace ProfileExtension
}  // namespace qx
