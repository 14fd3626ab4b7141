/*
 * Draws a monster from its game entity. `Link` registers the view for the entity's changes and
 * then runs the present values through much the same handlers, because a pooled view still holds
 * the look of its last monster; `Unlink` takes the registrations back. The handlers pass each
 * change on to the health bar, the animator or the state markers, and skip optional parts that the
 * template lacks. The `Shown` methods read the answer back from the mesh, nodes and animator, not
 * from the entity.
 */
#include "battle/view/monster.h"

#include <array>

#include "data/battle/battle_states.h"
#include "data/battle/lib_monster.h"
#include "data/meta/lib_holiday.h"
#include "engine/anim/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "ui/framework/format_utils.h"

namespace qx {
namespace {

// The least share of its own alpha that an aura keeps, however far its source is.
constexpr float kFaintestAura = 0.3f;
// Two quads of four corners: 0 to 3 are the background, 4 to 7 the fill. `Set` takes any other
// count as a mesh not built yet.
constexpr int kCorners = 8;

}  // namespace

QX_BEHAVIOUR(MeshProrgess);
QX_FIELDS(MeshProrgess, Behaviour, _meshRenderer, _width, _height, _backColor, _progressGradient);

// The background and the fill, as two quads of corners bottom left, bottom right, top left, top
// right. Only the fill's corners change.
void MeshProrgess::Build() {
  auto& points = _meshRenderer->points;
  points.clear();
  for (const Color color : {_backColor, Color::Black().WithAlpha(0)}) {
    for (const float y : {-_height / 2, _height / 2}) {
      points.push_back({{-_width / 2, y}, color});
      points.push_back({{_width / 2, y}, color});
    }
  }
  // Two triangles for each quad, all wound clockwise; the second three pairs repeat the first
  // quad's pattern with 4 added to each index.
  _meshRenderer->triangles = {0, 2, 1, 2, 3, 1, 4, 6, 5, 6, 7, 5};
}

void MeshProrgess::Set(float progress) {
  auto& points = _meshRenderer->points;
  if (static_cast<int>(points.size()) != kCorners) {
    Build();
  }
  const Color color = _progressGradient.Evaluate(progress);
  // With a width of 1 and a progress of 0.25, the right edge is 0.5 - 0.75 = -0.25, a quarter of
  // the way from the left edge at -0.5. Progress is not clamped here, so callers keep it between 0
  // and 1.
  const float right = _width / 2 - (1 - progress) * _width;
  for (int corner = 4; corner < kCorners; ++corner) {
    points[corner].color = color;
  }
  // The bottom right and top right corners of the fill; its left corners never move.
  points[5].position.x = right;
  points[7].position.x = right;
}

QX_BEHAVIOUR(MonsterHealthBar);
QX_FIELDS(MonsterHealthBar, Behaviour, _hpObject, _meshProrgess, _text);

float MeshProrgess::ShownProgress() const {
  const auto& points = _meshRenderer->points;
  // The reverse of `Set`: an edge at -0.25 on a width of 1 gives (-0.25 + 0.5) / 1 = 0.25. A bar
  // never set reads 0.
  return static_cast<int>(points.size()) == kCorners ? (points[5].position.x + _width / 2) / _width
                                                     : 0;
}

float MonsterHealthBar::ShownFill() const {
  // A hidden bar keeps its last fill, so the node is asked first.
  return _hpObject->activeSelf() ? _meshProrgess->ShownProgress() : kNoBar;
}

void MonsterHealthBar::Set(float current, float max) {
  // The test of `max` also keeps the division below from a zero. 50 of 200 shows a quarter; 200 of
  // 200 shows no bar.
  const bool shown = current > 0 && max > 0 && current != max;
  _hpObject->SetActive(shown);
  if (shown) {
    _meshProrgess->Set(current / max);
    _text->SetText(FormatUtils::ShortNumber(current));
  }
}

QX_BEHAVIOUR(TrollEffectView);
QX_FIELDS(TrollEffectView, Behaviour, _renderers);

void TrollEffectView::RendererInfo::BindFields(FieldBinder& fields) {
  QX_BIND(fields, renderer, defaultColor);
}

void TrollEffectView::UpdateDistance(float distance) {
  // Distance 0 gives full strength and 0.4 gives 0.6; from 0.7 on the floor of 0.3 holds.
  const float strength = std::clamp(1 - distance, kFaintestAura, 1.0f);
  for (const auto& [renderer, color] : _renderers) {
    // Scaled from the default colour, not the current one, so repeated calls do not fade the aura
    // further and further.
    renderer->SetColor(color.WithAlpha(color.a * strength));
  }
}

QX_BEHAVIOUR(MonsterEffectStateView);
QX_FIELDS(MonsterEffectStateView, Behaviour, _poison, _stun, _frost, _defenseDown, _infect, _storm,
          _burning, _sleeping, _factoryDebuff, _auraAnticrit, _auraSpeedup, _auraInstakillImmune);

std::array<MonsterEffectStateView::Mark, 12> MonsterEffectStateView::Marks() const {
  using enum MonsterEffectState;
  // The one table of flags and nodes, used both to draw the marks and to read them back. A new
  // state needs an entry here and a larger array in the header.
  return {{{POISON, &*_poison},
           {STUN, &*_stun},
           {FROST, &*_frost},
           {DEFENSE_DOWN, &*_defenseDown},
           {INFICT, &*_infect},
           {STORM, &*_storm},
           {BURNING, &*_burning},
           {SLEEP, &*_sleeping},
           {FACTORY_DEBUFF, &*_factoryDebuff},
           {AURA_ANTI_CRIT, &_auraAnticrit->node()},
           {AURA_SPEEDUP, &_auraSpeedup->node()},
           {AURA_INSTAKILL_IMMUNITY, &_auraInstakillImmune->node()}}};
}

void MonsterEffectStateView::UpdateState(MonsterEffectState state) {
  for (const auto& [flag, node] : Marks()) {
    // Each mark is switched on or off at every call, so `state` must be the whole set of flags,
    // not just those that changed.
    node->SetActive(HasFlag(state, flag));
  }
}

MonsterEffectState MonsterEffectStateView::ShownMarks() const {
  MonsterEffectState shown{};
  for (const auto& [flag, node] : Marks()) {
    if (node->activeSelf()) {
      shown |= flag;
    }
  }
  return shown;
}

void MonsterEffectStateView::UpdateAuraDistance(MonsterEffectState state, float distance) {
  using enum MonsterEffectState;
  // With several auras at once only the first in this order is faded; the others keep the strength
  // they last had.
  if (HasFlag(state, AURA_ANTI_CRIT)) {
    _auraAnticrit->UpdateDistance(distance);
  } else if (HasFlag(state, AURA_SPEEDUP)) {
    _auraSpeedup->UpdateDistance(distance);
  } else if (HasFlag(state, AURA_INSTAKILL_IMMUNITY)) {
    _auraInstakillImmune->UpdateDistance(distance);
  }
}

void MonsterEffectStateView::ResetAuras() {
  for (const auto& aura : {_auraAnticrit, _auraSpeedup, _auraInstakillImmune}) {
    // Distance 0 is full strength, the look of an aura until a distance is known.
    aura->UpdateDistance(0);
  }
}

void HolidayDress::BindFields(FieldBinder& fields) {
  QX_BIND(fields, type, objects);
}

QX_BEHAVIOUR(Monster);
QX_FIELDS(Monster, View, _healthBar, _healthTransform, _rotationTransform, _defenderSummonEffect,
          _animator, _moveAnimation, _attackAnimation, _defenderSummonAnimation, _deathAnimation,
          _customAttackAnimations, _effectStateView, _holidayDresses);

void Monster::Link(GameEntity& entity) {
  View::Link(entity);
  // Set at each link, since a pooled view may have served a monster of another height.
  _healthTransform->SetLocalPosition({0, 0, -entity.monster().lib->height});
  // Each listener added here has its removal in `Unlink`; the two lists must be kept in step.
  entity.AddHealthListener(this);
  entity.AddMoveTriggerListener(this);
  entity.AddAttackTriggerListener(this);
  entity.AddDeathTriggerListener(this);
  entity.AddMonsterEffectStateListener(this);
  entity.AddDefenderSummonTriggerListener(this);
  entity.AddAuraSourceDistanceListener(this);

  _healthBar->Set(entity.health().current, entity.health().max);
  // Without a move trigger the monster counts as standing, which also clears the walk of the
  // view's last one.
  OnMoveTrigger(entity, entity.hasMoveTrigger() && entity.moveTrigger().value, 0);
  if (entity.hasAttackTrigger()) {
    OnAttackTrigger(entity, entity.attackTrigger().attack, entity.attackTrigger().speed);
  }
  // A pooled view shows nothing of its last monster: the summoning and the fading of the auras
  // are this one's, as they stand now.
  if (_defenderSummonEffect) {
    // Set directly and not through `OnDefenderSummonTrigger`, which would also play the summoning
    // animation again.
    _defenderSummonEffect->SetActive(entity.hasDefenderSummonTrigger() &&
                                     entity.defenderSummonTrigger().value > 0);
  }
  OnMonsterEffectState(entity, entity.monsterEffectState().value);
  if (_effectStateView) {
    // Must come before the distance is applied below, or it would undo that fade.
    _effectStateView->ResetAuras();
  }
  if (entity.hasAuraSourceDistance()) {
    OnAuraSourceDistance(entity, entity.auraSourceDistance().value);
  }
  if (entity.hasHolidayView()) {
    for (const HolidayDress& dress : _holidayDresses) {
      dress.Init(entity.holidayView().type);
    }
  }
  // One that was dying before it could be shown, as in a restored battle, is seen to die.
  if (entity.hasDeath()) {
    OnDeathTrigger(entity, 0);
  }
}

void Monster::Unlink(GameEntity& entity) {
  View::Unlink(entity);
  entity.RemoveHealthListener(this);
  entity.RemoveMoveTriggerListener(this);
  entity.RemoveAttackTriggerListener(this);
  entity.RemoveDeathTriggerListener(this);
  entity.RemoveMonsterEffectStateListener(this);
  entity.RemoveDefenderSummonTriggerListener(this);
  entity.RemoveAuraSourceDistanceListener(this);
}

void Monster::MoveViewToRotateTransform(Node& objTransform) {
  // A template without a turning part takes the object on its own node. The local scale, rotation
  // and position are cleared after the change of parent, so that nothing from the old place
  // remains.
  objTransform.SetParent(_rotationTransform ? *_rotationTransform : node());
  objTransform.SetLocalScale(1.0f);
  objTransform.SetLocalRotation({});
  objTransform.SetLocalPosition({});
}

void Monster::OnRotation(GameEntity& entity, float angle) {
  if (_rotationTransform) {
    // The same angle turns a player's monster and any other in opposite directions: 30 degrees
    // becomes 30 about the upward axis for one and -30 for the other.
    const Vec3 axis{0, entity.isPlayer() ? 1.0f : -1.0f, 0};
    _rotationTransform->SetLocalRotation(Quat::AngleAxis(angle, axis));
  }
}

void Monster::OnHealth(GameEntity&, float current, float max, float) {
  _healthBar->Set(current, max);
}

void Monster::OnDefenderSummonTrigger(GameEntity&, int value) {
  if (value > 0) {
    Trigger(_defenderSummonAnimation);
  }
  if (_defenderSummonEffect) {
    _defenderSummonEffect->SetActive(value > 0);
  }
}

void Monster::OnMoveTrigger(GameEntity&, bool walking, int) {
  if (_animator) {
    _animator->SetBool(_moveAnimation, walking);
  }
}

void Monster::OnAttackTrigger(GameEntity&, int attack, float) {
  // `attack` is an index into the custom clips: with two of them, 1 plays the second, while 2
  // falls back to the common attack clip.
  Trigger(_customAttackAnimations.hasIndex(attack) ? _customAttackAnimations[attack]
                                                   : _attackAnimation);
}

void Monster::OnDeathTrigger(GameEntity&, int) {
  Trigger(_deathAnimation);
}

bool Monster::ShownDying() const {
  // The blank test keeps a template without a death clip from passing as dying when the animator's
  // current clip is blank too.
  return _animator && !IsBlank(_deathAnimation) && _animator->current() == _deathAnimation;
}

bool Monster::ShownWalking() const {
  return _animator && _animator->IsOn(_moveAnimation);
}

MonsterEffectState Monster::ShownMarks() const {
  return _effectStateView ? _effectStateView->ShownMarks() : MonsterEffectState{};
}

void Monster::OnMonsterEffectState(GameEntity&, MonsterEffectState state) {
  if (_effectStateView) {
    _effectStateView->UpdateState(state);
  }
}

void Monster::OnAuraSourceDistance(GameEntity& entity, float distance) {
  if (_effectStateView) {
    // The distance does not say which aura it belongs to, so the entity's state is read to choose
    // one.
    _effectStateView->UpdateAuraDistance(entity.monsterEffectState().value, distance);
  }
}

void Monster::Trigger(const std::string& clip) {
  // A blank name stands for a clip the template does not have, and is passed over.
  if (_animator && !IsBlank(clip)) {
    _animator->SetTrigger(clip);
  }
}

}  // namespace qx
