// What the operations on the profile, the shop and the quests have in common.
#pragma once

#include "data/battle/library_data.h"
#include "data/meta/lib_quest.h"
#include "ecs/contexts.h"
#include "engine/math/random.h"
#include "engine/scene/stage.h"
#include "server/rest_controller.h"

namespace qx {

inline const LibraryData& LibraryOf(const Contexts& contexts) {
  return *contexts.global.library().library;
}

inline RestController& RestOf(const Contexts& contexts) {
  return *contexts.network.restController().value;
}

inline void ReportToQuests(ProfileContext& profile, QuestValueType type, int value = 1,
                           int id = kNoQuestItem) {
  profile.CreateEntity().AddQuestValue(type, value, id);
}

// Whether a tower or defender of the library is part of the game as the player sees it.
template <class Unit>
bool IsReleased(const Unit& unit, bool testMode) {
  return unit.show || (unit.test && testMode);
}

// A list that is never null.
template <class T>
List<T> Present(const List<T>& list) {
  return list.items();
}

// The items that match, in their order.
template <class T, class Predicate>
List<T> Where(const List<T>& list, Predicate matches) {
  List<T> kept = Present(list);
  kept.RemoveAll([&](const T& item) { return !matches(item); });
  return kept;
}

template <class T, class Predicate>
bool AnyOf(const List<T>& list, Predicate matches) {
  return list.FindIndex(matches) >= 0;
}

}  // namespace qx
