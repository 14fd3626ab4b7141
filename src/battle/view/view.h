// The base of everything that shows an entity on the board. A view comes from a pool and serves
// many entities in turn, so `Link` sets all that it shows.
#pragma once

#include <algorithm>
#include <string_view>

#include "ecs/game/game_context.h"
#include "engine/scene/behaviour.h"
#include "ui/framework/node_switches.h"

namespace qx {

struct Contexts;

class View : public Behaviour,
             public IPositionListener,
             public IRotationListener,
             public IScaleListener {
 public:
  // From the system that spawned the view: keeps the battle's contexts, then links the entity.
  void Attach(Contexts& contexts, GameEntity& entity);
  virtual void Link(GameEntity& entity);
  virtual void Unlink(GameEntity& entity);

  void OnPosition(GameEntity& entity, Vec2 value) override;
  void OnRotation(GameEntity& entity, float value) override;
  void OnScale(GameEntity& entity, float value) override;

  // Takes an effect into the part of the view that turns, if it has one.
  virtual void MoveViewToRotateTransform(Node& /*objTransform*/) {}

  // The point of the board that it stands over.
  virtual Vec2 ShownPlace() const;

 protected:
  // The battle's, from the last `Attach`.
  Contexts& contexts() const { return *_contexts; }
  // Brings it nearer to the camera while it stays over the same point of the screen.
  void PlaceLifted(Vec2 position, float posZDelta);
  // Where a view placed by `PlaceLifted` stands on the board.
  Vec2 UnliftedPlace() const;
  // Grows `part` from nothing as it drops onto the board; what a restored battle already held is
  // there at once.
  static void PopIn(Node& part, const GameEntity& entity);

 private:
  Contexts* _contexts = nullptr;
};

using Nodes = List<Handle<Node>>;

// Hides all of them when the index names none.
void ShowOnly(const Nodes& nodes, int index);

// A list that is shorter than the tiers serves the higher ones with its last entry. -1 when empty.
template <class T>
int TierIndex(const List<T>& perTier, const GameEntity& entity) {
  return std::min<int>(entity.tier().value, static_cast<int>(perTier.size()) - 1);
}

// Null when the list is empty.
template <class T>
const T* OfTier(const List<T>& perTier, const GameEntity& entity) {
  return perTier.empty() ? nullptr : &perTier[TierIndex(perTier, entity)];
}

// An animation name of only blanks names none.
inline bool IsBlank(std::string_view name) {
  return name.find_first_not_of(" \t") == std::string_view::npos;
}

// Nodes that are switched together, as one element of a template.
struct NodeSet {
  void BindFields(FieldBinder& fields) { QX_BIND(fields, objects); }
  Nodes objects;
};

}  // namespace qx
