// What the bot of one side keeps between its turns.
#pragma once

#include "data/player/battle_side.h"

namespace qx {

// A merge that the bot considers: the `Id`s of the dragged tower and of its target.
struct MergeTowers {
  int priority = 0;
  int firstTower = 0;
  int secondTower = 0;
};

struct MegreData {
  List<MergeTowers> maxPriority;
  List<MergeTowers> lowPriority;
};

// The kinds of the side's deck that the library's two priority lists name.
struct BotTowerPriorities {
  List<AiTower> mergeList;
  List<AiTower> upgradeList;
};

struct AiBotData {
  bool gameBegin = true;
  MegreData mergeData;
  UpgradeTowers towersToUpgrade;
  BotTowerPriorities botTowerPriorities;
};

}  // namespace qx
