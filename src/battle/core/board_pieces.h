// What a battle holds on its board, one line a piece: its kind, its record, its tier or health,
// the marks of what acts on it, what a tower does beside itself, how a monster moves, and whose it
// is; then what the interface shows beside the board: the level of each deck kind, the boss that is
// announced, a siege's defenders still to come, the wave's clock or number, the counters of the
// local side, the sides' health and the players. With the cheats on, the server writes it for a
// client that rejoins, so that a journey can hold it beside what that client's screen shows, which
// `ShownPieces` writes in the same lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/battle/battle_states.h"

namespace qx {

class GameEntity;
struct Contexts;

namespace BoardPieces {

// The health bar of a monster at full health, or at none, is hidden.
constexpr int kNoBar = -1;

// Empty for an entity that is no piece: one of no kind on the board, one that is destroyed, a
// tower, shot, path object or cell that is dying, a defender's figure that a wave has sent, and a
// shot whose target or tower is gone. A dying monster stays on its path until it has faded, and so
// do the shots at it. `localIsPlayer`: the rules' `player` side is the one that the line calls
// "own".
std::string Describe(const Contexts& contexts, const GameEntity& entity, bool localIsPlayer);
// Sorted, so that two boards compare line by line.
std::vector<std::string> Held(const Contexts& contexts, bool localIsPlayer);

// The lines, from what a screen shows as much as from the rules. `marks` only those that show.
std::string_view SideOf(const GameEntity& entity, bool localIsPlayer);
// What a tower shows beside itself while it acts: its active look, and the marker on its target.
struct TowerActs {
  bool active = false;
  bool aiming = false;
};
std::string TowerLine(int libId, int tier, TowerEffectState marks, TowerActs acts,
                      std::string_view side);
// How a monster moves: it walks, stands, or dies.
enum class MonsterGait { kWalks, kStands, kDies };
std::string MonsterLine(int libId, float health, int barPercent, MonsterEffectState marks,
                        MonsterGait gait, std::string_view side);
// `special`: in the look of a special shot, or of what one leaves.
std::string BulletLine(int libId, int towerId, int tier, bool special, std::string_view side);
std::string PathObjectLine(int libId, int tier, bool special, std::string_view side);
std::string SpecialCellLine(int libId, std::string_view side);
// `level` as the grade button reads it: the grade counted from 1, or "max".
std::string DeckLine(int libId, std::string_view level, std::string_view side);
std::string BossLine(int monsterId);
std::string DefendersLine(int left);
// The wave's clock of a PvP-like battle, in whole seconds left, while it is shown; a co-op wave.
std::string ClockLine(int secondsLeft);
std::string WaveLine(int wave);
// A number that the interface shows of a side: "vital power", "build cost", "boss kills".
std::string CountLine(std::string_view what, int value, std::string_view side);
std::string HealthLine(int current, int max, std::string_view side);
std::string PlayerLine(std::string_view name, std::string_view side);
int BarPercent(float fill);
constexpr std::string_view kTopLevel = "max";

}  // namespace BoardPieces
}  // namespace qx
