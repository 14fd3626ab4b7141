/*
 * Plays a short flight of text from nine tweens that are built once and reused each time the pool
 * hands the effect out. `OnCreate` builds them and leaves them completed; `Init` sets text, colour
 * and path, then restarts those that suit a plain or a critical hit. The scale tween it picked
 * also acts as the clock, since its completion returns the effect to the pool. `OnDisable` pauses
 * the tweens for the next use, while `Clear` ends them for good.
 */
#include "battle/view/effects/effect_text.h"

#include "engine/math/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "engine/scene/stage.h"
#include "engine/text/format.h"
#include "ui/framework/format_utils.h"

namespace qx {
namespace {

// Fade-outs are delayed by their duration less this, so that they end with it: at 0.5 seconds the
// text starts to fade at 0.4.
constexpr float kFadeSeconds = 0.1f;
constexpr float kGrowTo = 1.1f;
// The least and the greatest distance that the text rises, toward negative z.
constexpr Vec2 kRise{0.25f, 0.3f};

}  // namespace

QX_BEHAVIOUR(EffectText);
QX_FIELDS(EffectText, Effect, _duration, _critDuration, _critScale, _critColor, _critBold, _xRandom,
          _textTransform, _text, _icon, _icolor);

void EffectText::OnCreate() {
  Effect::OnCreate();
  // Unclamped, because `Ease::OutBack` runs past 1 before it settles, and a clamp would cut off
  // that overshoot.
  const auto along = [](Vec2 fromTo, float t) { return LerpUnclamped(fromTo.x, fromTo.y, t); };
  _moveX = Tweens::Progress(this, _duration, {}, [this, along](float t) {
             // Reads the position afresh and changes x alone, since `_moveZ` writes the same node.
             // The ends are read from `_xFromTo` at each step, so `Fly` can change them without
             // building a new tween.
             Vec3 at = _textTransform->localPosition();
             at.x = along(_xFromTo, t);
             _textTransform->SetLocalPosition(at);
           }).KeepAlive();
  _moveZ = Tweens::Progress(this, _duration, {},
                            [this, along](float t) {
                              Vec3 at = _textTransform->localPosition();
                              at.z = along(_zFromTo, t);
                              _textTransform->SetLocalPosition(at);
                            })
               .SetEase(Ease::OutBack)
               .KeepAlive();
  // Both write the scale of the same node and both send the effect back, so one use may run only
  // one of them.
  _textScale = GrowTween(kGrowTo, _duration);
  _critTextScale = GrowTween(_critScale, _critDuration);
  _tween1 = FadeTween(0, 1, 0, &EffectText::SetTextAlpha);
  _tween2 = FadeTween(1, 0, _duration - kFadeSeconds, &EffectText::SetTextAlpha);
  _critTween2 = FadeTween(1, 0, _critDuration - kFadeSeconds, &EffectText::SetTextAlpha);
  _tween3 = FadeTween(0, 1, 0, &EffectText::SetIconAlpha);
  _tween4 = FadeTween(1, 0, _duration - kFadeSeconds, &EffectText::SetIconAlpha);
  for (const Tween& tween : AllTweens()) {
    tween.Complete();
  }
  // Only now, or completing them above would have sent it back.
  for (const Tween& tween : {_textScale, _critTextScale}) {
    tween.OnComplete([this] { ReturnToPool(); });
  }
}

// Completing, pausing and killing all go through this list. A new tween has to be added here, or
// it would run on after the effect is back in its pool.
std::array<Tween, 9> EffectText::AllTweens() const {
  return {_moveX,  _moveZ,      _textScale, _critTextScale, _tween1,
          _tween2, _critTween2, _tween3,    _tween4};
}

Tween EffectText::GrowTween(float to, float seconds) {
  return Tweens::Progress(
             this, seconds, {},
             [this, to](float t) { _textTransform->SetLocalScale(LerpUnclamped(1.0f, to, t)); })
      .KeepAlive();
}

Tween EffectText::FadeTween(float from, float to, float delay, void (EffectText::*set)(float)) {
  return Tweens::Progress(
             this, kFadeSeconds, {},
             [this, from, to, set](float t) { (this->*set)(LerpUnclamped(from, to, t)); })
      .SetDelay(delay)
      .KeepAlive();
}

void EffectText::SetTextAlpha(float alpha) {
  _text->SetColor(_text->color().WithAlpha(alpha));
}

void EffectText::SetIconAlpha(float alpha) {
  // The icon's tweens exist and are completed in `OnCreate` even when the template has no icon, so
  // the check is needed here too.
  if (_icon) {
    _icon->SetColor(_icon->color().WithAlpha(alpha));
  }
}

// Damage goes before `vp` when an entity has both. A `vp` of 5 reads "+5"; with neither the result
// is empty, and `Init` then leaves the text as it is.
std::string EffectText::TextOf(const GameEntity& entity) const {
  if (entity.hasDamage()) {
    std::string number = FormatUtils::ShortNumber(entity.damage().value);
    return entity.isCrit() && _critBold ? "<b>" + number + "</b>" : number;
  }
  if (entity.hasVp()) {
    return Format("+{0}", entity.vp().value);
  }
  return {};
}

void EffectText::Init(GameEntity& entity) {
  Effect::Init(entity);
  const bool crit = entity.isCrit();
  if (std::string text = TextOf(entity); !text.empty() || entity.hasDamage()) {
    _text->SetText(std::move(text));
  }
  Fly(entity.hasHeight() ? entity.height().value : 0);
  const Color color = entity.effect().color;
  // The fades change only alpha, so the hue set here lasts for the whole use. A plain text starts
  // at alpha 0, where `_tween1` begins.
  _text->SetColor(crit ? _critColor : color.WithAlpha(0));

  _tween1.Restart();
  if (crit) {
    _critTextScale.Restart();
    _critTween2.Restart();
  } else {
    _textScale.Restart();
    _tween2.Restart();
  }
  if (_icon) {
    _icon->SetColor(_icolor);
    _tween3.Restart();
    _tween4.Restart();
  }
}

void EffectText::Fly(float height) {
  Random& random = stage().Get<Random>();
  _textTransform->SetLocalPosition({0, 0, -height});
  _textTransform->SetLocalScale(1.0f);
  // The ends must be set before the restarts below, as the tweens read them while they run. A
  // height of 2 starts at z -2 and ends between -2.25 and -2.3.
  _xFromTo = {0, random.Range(-_xRandom, _xRandom)};
  _zFromTo = {-height, -height - random.Range(kRise.x, kRise.y)};
  _moveX.Restart();
  _moveZ.Restart();
}

// Taken back early, as with the view that carried it: its last use must not end the next one.
void EffectText::OnDisable() {
  Effect::OnDisable();
  for (const Tween& tween : AllTweens()) {
    tween.Pause();
  }
}

void EffectText::Clear() {
  // The callbacks hold `this`, so the tweens must not outlive the effect. Killed ones are not
  // built again, unlike the paused ones that `Init` restarts.
  for (const Tween& tween : AllTweens()) {
    tween.Kill();
  }
}

}  // namespace qx
