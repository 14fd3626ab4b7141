// The profile's cosmetics, settings and markers of what the player has seen. `news` are the owned
// ids that the player has not yet looked at.
#pragma once

#include "engine/base/types.h"

namespace qx {

struct AbValueSaveData;
struct OptionsSaveData;

struct AvatarsComponent {
  List<int> unlocked;
  List<int> news;
};

struct AvatarFramesComponent {
  List<int> unlocked;
  List<int> news;
};

struct FlagsComponent {
  List<int> unlocked;
  List<int> news;
};

struct EmojisComponent {
  List<int> unlocked;
  List<int> news;
};

// The emojis of every collection of which the player owns five.
struct AnimatedEmojisComponent {
  List<std::uint16_t> emojis;
};

struct BoardsComponent {
  List<int> value;
};

struct CurrentAvatarComponent {
  int value = 0;
};

struct CurrentAvatarFrameComponent {
  int value = 0;
};

struct CurrentFlagComponent {
  int value = 0;
};

struct CurrentBoardComponent {
  int value = 0;
};

// By slot of the emoji bar.
struct CurrentEmojisComponent {
  List<int> value;
};

struct OptionsComponent {
  Ref<OptionsSaveData> value;
};

// Skipped tutorials count as completed. The numbers count finished battles.
struct TutorialComponent {
  List<int> completedTutorials;
  int pvpBattleNum = 0;
  int coopBattleNum = 0;
};

// The battles that the loaded save itself counts, before the server's paid ones are taken in: a
// result whose save was stored counts there.
struct SavedBattleCountsComponent {
  int pvp = 0;
  int coop = 0;
};

// The app version that the player rated; null until then.
struct RateUsVersionComponent {
  String value;
};

// When the what's-new pages were last closed.
struct UpdateInfoComponent {
  String version;
  int battlePassSeason = 0;
};

struct AbValuesComponent {
  List<Ref<AbValueSaveData>> values;
};

}  // namespace qx
