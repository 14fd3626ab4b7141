// Refills the empty lists of quests and counts the waiting quest events, outside of battles.
#pragma once

#include "ecs/contexts.h"

namespace qx {

class QuestsSystem : public System {
 public:
  explicit QuestsSystem(Contexts& contexts);

  // A list whose refill found nothing is not tried again until this is called, at a profile load.
  static void AllowRefills() {
    _checkAchievements = _checkSeasonals = _checkLeagues = _checkDailies = true;
  }

  void Execute() override;

 private:
  // Each gives true when something has changed.
  bool Refill();
  bool CheckQuestChanges(QuestProfile& quest, const QuestValueComponent& event) const;

  bool CanCountQuest(const QuestProfile& quest) const;

  static inline bool _checkAchievements = true;
  static inline bool _checkSeasonals = true;
  static inline bool _checkLeagues = true;
  static inline bool _checkDailies = true;

  Contexts& _contexts;
  ProfileGroup _events;
};

}  // namespace qx
