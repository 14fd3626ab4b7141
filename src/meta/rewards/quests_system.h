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

  // Counts the waiting quest events now, without a save of its own; true when a quest changed. A
  // battle's result counts them before its save, so that no save holds the result without them.
  static bool CountWaiting(Contexts& contexts);

 private:
  // Each gives true when something has changed.
  static bool Count(Contexts& contexts, const ProfileGroup& events);
  static bool Refill(Contexts& contexts);
  static bool CheckQuestChanges(ProfileContext& profile, QuestProfile& quest,
                                const QuestValueComponent& event);

  static bool CanCountQuest(const ProfileContext& profile, const QuestProfile& quest);

  static inline bool _checkAchievements = true;
  static inline bool _checkSeasonals = true;
  static inline bool _checkLeagues = true;
  static inline bool _checkDailies = true;

  Contexts& _contexts;
  ProfileGroup _events;
};

}  // namespace qx
