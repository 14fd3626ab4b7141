/*
 * Lends out nodes made from templates and takes them back. `Take` pops the latest idle node, or
 * has `Grow` make one, resets its transform and moves it under the parent still inactive; `Spawn`
 * then switches it on. `Despawn` reverses this, at once or by way of `_delayed` and `Update`.
 * `_members` tells by address which pool a node belongs to and whether it is lent out.
 */
#include "engine/scene/pools.h"

#include <algorithm>

#include "engine/scene/behaviour.h"

namespace qx {
namespace {

bool IsUsable(const Handle<Node>& node) {
  return node && !node->isDestroyed();
}

}  // namespace

Node& Pools::Spawn(const Template& source, Node& parent) {
  Node& node = Take(source, parent);
  node.SetActive(true);
  return node;
}

Node& Pools::Spawn(const Template& source, Node& parent, Vec3 position) {
  Node& node = Take(source, parent);
  node.SetPosition(position);
  node.SetActive(true);
  return node;
}

Node& Pools::Take(const Template& source, Node& parent) {
  Pool& pool = PoolOf(source);
  while (!pool.idle.empty() && !IsUsable(pool.idle.back())) {
    pool.idle.pop_back();
  }
  if (pool.idle.empty()) {
    Grow(pool);
  }
  Node& node = *pool.idle.back();
  pool.idle.pop_back();
  _members[&node].spawned = true;
  // A late callback of its last user may have switched it on while it was stored.
  node.SetActive(false);
  node.SetLocalPosition(pool.position);
  node.SetLocalRotation(pool.rotation);
  node.SetLocalScale(pool.scale);
  node.SetParent(parent);
  return node;
}

void Pools::Despawn(Node& node, float delay) {
  Member* member = MemberOf(node);
  if (node.isDestroyed() || (member && !member->spawned)) {
    return;
  }
  if (delay > 0) {
    _delayed.push_back({&node, delay});
    return;
  }
  if (!member) {
    node.Destroy();
    return;
  }
  // Cleared before the hooks run, so a `Despawn` from one of them returns early instead of storing
  // the node twice.
  member->spawned = false;
  // Otherwise a timer left from this use could take the node away from its next user.
  std::erase_if(_delayed, [&](const Delayed& delayed) { return delayed.node == &node; });
  node.SetActive(false);
  node.SetParent(_storage);
  // Looked up again: the hooks that just ran may have cleared the pools.
  if (const Member* still = MemberOf(node)) {
    still->pool->idle.push_back(&node);
  }
}

void Pools::Prefill(const Template& source, int count) {
  Pool& pool = PoolOf(source);
  // Counts idle nodes only: with 3 idle and 4 spawned, a count of 5 makes 2 more.
  while (std::ssize(pool.idle) < count) {
    Grow(pool);
  }
}

int Pools::spawnedCount(const Template& source) const {
  const auto found = _pools.find(source.blueprint());
  if (found == _pools.end()) {
    return 0;
  }
  const auto usable = [](const std::vector<Handle<Node>>& nodes) {
    return static_cast<int>(std::count_if(nodes.begin(), nodes.end(), IsUsable));
  };
  return usable(found->second.all) - usable(found->second.idle);
}

void Pools::Clear() {
  _delayed.clear();
  _members.clear();
  // Both maps are emptied before the first `Destroy`, so a hook that spawns fills a new pool and
  // not the one being walked.
  for (const auto& [blueprint, pool] : std::exchange(_pools, {})) {
    for (const Handle<Node>& node : pool.all) {
      if (node) {
        node->Destroy();
      }
    }
  }
}

Pools::Pool& Pools::PoolOf(const Template& source) {
  Check(static_cast<bool>(source), "There is no template to spawn from");
  return _pools.try_emplace(source.blueprint(), source).first->second;
}

Pools::Member* Pools::MemberOf(const Node& node) {
  const auto found = _members.find(&node);
  // A freed node's address can come back for a new node. The handle is empty then, so the old
  // entry is not taken for it.
  return found != _members.end() && found->second.node ? &found->second : nullptr;
}

void Pools::Grow(Pool& pool) {
  Node& node = pool.source.InstantiateInactive(_storage);
  pool.position = node.localPosition();
  pool.rotation = node.localRotation();
  pool.scale = node.localScale();
  std::erase_if(pool.all, [](const Handle<Node>& member) { return !member; });
  pool.all.push_back(&node);
  pool.idle.push_back(&node);
  _members[&node] = {&node, &pool};
}

void Pools::Update(float delta) {
  // Collected first, since `Despawn` itself erases from `_delayed`.
  std::vector<Handle<Node>> due;
  std::erase_if(_delayed, [&](Delayed& delayed) {
    delayed.seconds -= delta;
    if (delayed.seconds <= 0) {
      due.push_back(delayed.node);
    }
    return delayed.seconds <= 0;
  });
  for (const Handle<Node>& node : due) {
    if (node) {
      Despawn(*node);
    }
  }
}

}  // namespace qx
