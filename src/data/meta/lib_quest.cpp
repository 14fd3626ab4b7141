/*
 * Answers id lookups, flattening and edits on quest trees by depth-first recursion. LibQuests
 * searches its roots through FindIn, which calls FindByID on each tree, and that runs FindIn over
 * the node's children. The walks dereference every node, so the lists must hold no null quests.
 */
#include "data/meta/lib_quest.h"

#include <algorithm>

#include "data/meta/deep_copy.h"

namespace qx {
namespace {

Ref<LibQuest> FindIn(const List<Ref<LibQuest>>& trees, std::int32_t id) {
  for (const auto& tree : trees) {
    if (auto found = tree->FindByID(id)) {
      // If an id occurs twice, the first match in list order wins.
      return found;
    }
  }
  return nullptr;
}

}  // namespace

Ref<LibQuest> LibQuest::FindByID(std::int32_t questId) {
  return id == questId ? shared_from_this() : FindIn(children, questId);
}

List<Ref<LibQuest>> LibQuest::GetAllQuests() {
  auto all = List<Ref<LibQuest>>::Empty();
  for (const auto& child : children) {
    for (const auto& quest : child->GetAllQuests()) {
      all.push_back(quest);
    }
  }
  // A group without children counts as a leaf. A rewarded group 1 with leaves 2 and 3 gives 2, 3,
  // 1; without rewards it gives 2, 3.
  if (children.empty() || (isGroup() && !rewards.empty())) {
    all.push_back(shared_from_this());
  }
  return all;
}

bool LibQuest::needsBattlePass() const {
  return std::ranges::any_of(specifications, [](const Ref<LibQuestSpecification>& condition) {
    return condition && condition->specification == QuestSpecifications::BATTLE_PASS_BOUGHT;
  });
}

std::int32_t LibQuest::GetMaxId() const {
  std::int32_t largest = id;
  for (const auto& child : children) {
    largest = std::max(largest, child->GetMaxId());
  }
  return largest;
}

bool LibQuest::AddChild(const Ref<LibQuest>& quest) {
  if (isGroup()) {
    children.push_back(quest);
  }
  return isGroup();
}

bool LibQuest::RemoveChild(const Ref<LibQuest>& quest) {
  return isGroup() && children.Remove(quest);
}

Ref<LibQuest> LibQuest::Clone() const {
  auto copy = Share(*this);
  // Share copies the node's own fields; replacing the three lists then detaches the copy from this
  // subtree.
  copy->rewards = DeepCopy(rewards);
  copy->specifications = DeepCopy(specifications);
  copy->children = DeepCopy(children);
  return copy;
}

Ref<LibQuest> LibQuests::GetQuestWithId(std::int32_t id) const {
  return FindIn(quests, id);
}

Ref<LibQuest> LibQuests::GetQuestParent(std::int32_t id) const {
  // The id of a root yields that root itself.
  return quests.Find([id](const auto& root) { return root->FindByID(id) != nullptr; });
}

}  // namespace qx
