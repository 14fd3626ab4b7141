/*
 * Ties a view to one entity at a time, copies the entity's position, rotation and scale to the
 * node, and holds the lift and pop-in steps that subclasses share.
 */
#include "battle/view/view.h"

#include "battle/core/rules.h"
#include "data/battle/lib_globals.h"
#include "ecs/contexts.h"
#include "engine/tween/tween.h"

namespace qx {
namespace {

constexpr Vec3 kDropFrom{0, 0, -2};
constexpr float kDropSeconds = 0.1f;
constexpr float kGrowSeconds = 0.2f;

}  // namespace

// The contexts must be stored first, because `Link` may place the view through `PlaceLifted`,
// which reads them.
void View::Attach(Contexts& contexts, GameEntity& entity) {
  _contexts = &contexts;
  Link(entity);
}

void View::Link(GameEntity& entity) {
  entity.ReplacePositionListener(this);
  entity.ReplaceRotationListener(this);
  entity.ReplaceScaleListener(this);
  // These calls are virtual, so a subclass's override runs before the rest of its own `Link`.
  if (entity.hasPosition()) {
    OnPosition(entity, entity.position().value);
  }
  if (entity.hasRotation()) {
    OnRotation(entity, entity.rotation().value);
  }
  if (entity.hasScale()) {
    OnScale(entity, entity.scale().value);
  }
}

void View::Unlink(GameEntity& entity) {
  entity.RemovePositionListener();
  entity.RemoveRotationListener();
  entity.RemoveScaleListener();
}

void View::OnPosition(GameEntity&, Vec2 value) {
  node().SetPosition({value.x, value.y, 0});
}

void View::OnRotation(GameEntity&, float value) {
  node().SetLocalAngle(value);
}

void View::OnScale(GameEntity&, float value) {
  node().SetLocalScale(value);
}

Vec2 View::ShownPlace() const {
  const Vec3 at = node().position();
  return {at.x, at.y};
}

// With `angleCoef` 2, a lift of -3 moves y from 5 to 3.5, and `UnliftedPlace` adds the 1.5 back.
// The coefficient must not be 0.
void View::PlaceLifted(Vec2 position, float posZDelta) {
  const float angleCoef = Rules::Globals(contexts()).angleCoef;
  node().SetPosition({position.x, position.y + posZDelta / angleCoef, posZDelta});
}

Vec2 View::UnliftedPlace() const {
  const Vec3 at = node().position();
  return {at.x, at.y - at.z / Rules::Globals(contexts()).angleCoef};
}

void View::PopIn(Node& part, const GameEntity& entity) {
  // A pop-in still running from earlier would overwrite the values set below.
  Tweens::Kill(&part);
  if (entity.isRestored()) {
    part.SetLocalScale(1.0f);
    part.SetLocalPosition({});
    return;
  }
  part.SetLocalScale(0.0f);
  part.SetLocalPosition(kDropFrom);
  // Grows past 1 and settles back; the drop takes half as long, so the part lands while still
  // growing.
  Tweens::Scale(part, 1.0f, kGrowSeconds).SetEase(Ease::OutBack);
  Tweens::LocalMove(part, {}, kDropSeconds);
}

void ShowOnly(const Nodes& nodes, int index) {
  int place = 0;
  for (const auto& node : nodes) {
    node->SetActive(place++ == index);
  }
}

}  // namespace qx
