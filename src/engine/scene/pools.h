// Object pools, one for each template. A despawned node is kept inactive and spawned again later
// with its template's own transform; everything else on it is as its last user left it.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/scene/template.h"

namespace qx {

class Pools {
 public:
  explicit Pools(Node& storage) : _storage(storage) {}

  Node& Spawn(const Template& source, Node& parent);
  // Placed in the world before it is activated.
  Node& Spawn(const Template& source, Node& parent, Vec3 position);
  template <class T, class... Position>
  T& Spawn(const Prefab<T>& source, Node& parent, Position... position) {
    return Spawn(static_cast<const Template&>(source), parent, position...).template Require<T>();
  }

  // Returns a node to its pool, now or after `delay` seconds of game time. A node that is in its
  // pool already stays there; one that came from no pool is destroyed.
  void Despawn(Node& node, float delay = 0);

  // Makes sure that the pool holds `count` nodes. They are created at their first spawn.
  void Prefill(const Template& source, int count);
  int spawnedCount(const Template& source) const;

  // Destroys every node of every pool, spawned or not.
  void Clear();

 private:
  friend class Stage;

  struct Pool {
    Template source;
    std::vector<Handle<Node>> all;
    std::vector<Handle<Node>> idle;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  struct Member {
    Handle<Node> node;
    Pool* pool = nullptr;
    bool spawned = false;
  };
  struct Delayed {
    Handle<Node> node;
    float seconds;
  };

  Pool& PoolOf(const Template& source);
  Member* MemberOf(const Node& node);
  void Grow(Pool& pool);
  Node& Take(const Template& source, Node& parent);
  void Update(float delta);

  Node& _storage;
  std::unordered_map<const Blueprint*, Pool> _pools;
  std::unordered_map<const Node*, Member> _members;
  std::vector<Delayed> _delayed;
};

}  // namespace qx
