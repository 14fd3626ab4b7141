// A number that rises from where something was hit or healed, or from where vital power was won.
#pragma once

#include <array>

#include "battle/view/effects/effect.h"

namespace qx {

class SpriteRenderer;
class WorldText;

class EffectText : public Effect {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(GameEntity& entity) override;
  void Clear() override;

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  std::string TextOf(const GameEntity& entity) const;
  std::array<Tween, 9> AllTweens() const;
  void SetTextAlpha(float alpha);
  void SetIconAlpha(float alpha);
  Tween FadeTween(float from, float to, float delay, void (EffectText::*set)(float));
  Tween GrowTween(float to, float seconds);
  void Fly(float height);

  float _duration = 0.5f;
  float _critDuration = 1;
  float _critScale = 1.8f;
  Color _critColor{1, 0, 0, 1};
  bool _critBold = false;
  float _xRandom = 0.15f;
  Handle<Node> _textTransform;
  Handle<WorldText> _text;
  OptionalHandle<SpriteRenderer> _icon;
  Color _icolor = Color::White().WithAlpha(0);  // the icon's, as it starts to fade in

  Tween _moveX, _moveZ, _textScale, _critTextScale, _tween1, _tween2, _critTween2, _tween3, _tween4;
  Vec2 _xFromTo, _zFromTo;
};

}  // namespace qx
