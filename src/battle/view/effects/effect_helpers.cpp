#include "battle/view/effects/effect_helpers.h"

#include <cmath>
#include <numbers>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/stage.h"

namespace qx::Zelk {

QX_BEHAVIOUR(OnEnableDelayEvent);
QX_FIELDS(OnEnableDelayEvent, Behaviour, _delay, _action);

void OnEnableDelayEvent::OnEnable() {
  StartRoutine(DelayAction(_delay));
}

Routine OnEnableDelayEvent::DelayAction(float delay) {
  co_await Seconds(delay);
  Action();
}

QX_BEHAVIOUR(OnClick);
QX_FIELDS(OnClick, Behaviour, _doOnClick);

QX_BEHAVIOUR(CrackLineGrow);
QX_FIELDS(CrackLineGrow, Behaviour, _spriteRenderer, growToPoint, progress);

void CrackLineGrow::OnLateUpdate() {
  const Vec3 way = growToPoint - node().position();
  node().SetRotation(Quat::AboutZ(std::atan2(way.y, way.x) * 180 / std::numbers::pi_v<float>));
  if (_spriteRenderer) {
    const float reach = Vec2{way.x, way.y}.magnitude();
    _spriteRenderer->SetSize({reach * progress * kLengthPerUnit, _spriteRenderer->size().y});
  }
}

}  // namespace qx::Zelk
