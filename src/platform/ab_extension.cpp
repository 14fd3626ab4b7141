/*
 * Gives the player one value for each A/B group of the library and reports it to analytics. InitAb
 * walks the groups: BringInLine stores a missing value drawn by GenValue, or resets one, and
 * GetABValue reads the result back from the profile. What changed is gathered for a single event
 * at the end.
 */
#include "platform/ab_extension.h"

#include "data/battle/lib_ab.h"
#include "data/battle/library_data.h"
#include "data/save/save_data.h"
#include "ecs/contexts.h"
#include "engine/math/scalar.h"
#include "engine/scene/stage.h"
#include "engine/text/format.h"
#include "platform/analytics_manager.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"

namespace qx::AbExtension {
namespace {

Ref<AbValueSaveData> FindStored(const ProfileContext& profile, ABType type) {
  return profile.abValues().values.Find([&](const auto& stored) { return stored->type == type; });
}

// Draws a missing value and resets that of a group that is switched off. True when it did either.
bool BringInLine(ProfileContext& profile, const LibAbGroup& group) {
  const Ref<AbValueSaveData> stored = FindStored(profile, group.type);
  if (!stored) {
    profile.abValues().values.push_back(Share(AbValueSaveData{group.type, GenValue(group)}));
    return true;
  }
  // The exchange runs only for an inactive group and gives the old value. A stored 2 with a
  // default of 0 becomes 0 and counts as a change; at the next load it is 0 already and does not.
  return !group.active && std::exchange(stored->value, group.defaultValue) != group.defaultValue;
}

}  // namespace

void InitAb(Contexts& contexts, const LibraryData& library, bool newPlayer) {
  EventProperties parameters;
  for (const auto& group : library.ab ? library.ab->groups : nullptr) {
    const bool changed = BringInLine(contexts.profile, *group);
    const float value = GetABValue(contexts, group->type);
    if (changed) {
      parameters.Set(PropertyName(group->type), FormatNumber(value));
    }
    // The server and the profile must get the same board. A returning player keeps the current
    // one.
    if (newPlayer && group->type == ABType::START_BOARD) {
      RestOf(contexts).BoardsSetCurrent(TruncToInt(value));
      contexts.profile.ReplaceCurrentBoard(TruncToInt(value));
    }
    AnalyticsManager::SetUserProperty(PropertyName(group->type), FormatNumber(value));
  }
  // A new player is logged even when no value changed.
  if (newPlayer || !parameters.empty()) {
    AnalyticsManager::LogEvent("Init AB", parameters);
  }
}

float GenValue(const LibAbGroup& group) {
  int total = 0;
  for (const auto& option : group.values) {
    total += option->weight;
  }
  if (!group.active || total <= 0) {
    return group.defaultValue;
  }
  int draw = Service<Random>().Range(0, total);
  for (const auto& option : group.values) {
    // With weights 1 and 3, a draw of 0 takes the first option and draws of 1 to 3 the second. An
    // option of weight 0 is passed over.
    draw -= option->weight;
    if (draw < 0) {
      return option->value;
    }
  }
  return group.defaultValue;
}

float GetABValue(const Contexts& contexts, ABType type) {
  const auto stored = contexts.profile.hasAbValues() ? FindStored(contexts.profile, type) : nullptr;
  return stored ? stored->value : 0;
}

std::string PropertyName(ABType type) {
  return "AB_" + EnumName(type);
}

}  // namespace qx::AbExtension
