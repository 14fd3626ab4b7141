// A simple emitter of sprites, in the world or on a canvas. Lengths are in its node's units.
#pragma once

#include <vector>

#include "engine/anim/keys.h"
#include "engine/math/random.h"
#include "engine/render/renderer.h"

namespace qx {

struct Particle {
  Vec3 position;  // in the world or in the system's node, as the system simulates
  Vec3 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 1;
  float angle = 0;
  float spin = 0;
  int sprite = 0;
};

class ParticleSystem : public Renderer {
 public:
  void BindFields(FieldBinder& fields) override;

  // These three include the systems below it. Playing again keeps the particles that still fly,
  // and so does stopping.
  void Play();
  void Stop();
  // Whether there are particles, or more are to come.
  bool IsAlive() const;

  // The living ones, to read and to change.
  std::vector<Particle>& particles() { return _particles; }

  // A `Vec2` that is no place is a range to draw from.
  std::vector<Sprite> sprites;
  int burst = 0;
  float rate = 0;  // a second, for `duration` seconds
  float duration = 1;
  float delay = 0;
  bool loop = false;
  int maxParticles = 200;
  bool playOnEnable = true;
  bool deactivateWhenDone = false;
  bool worldSpace = false;

  float radius = 0;
  Vec2 box;
  float direction = 90;
  float spread = 360;
  Vec2 speed{1, 1};
  Vec2 gravity;
  float drag = 0;

  Vec2 lifetime{1, 1};
  Vec2 particleSize{0.2f, 0.2f};
  Vec2 startAngle;
  Vec2 spin;
  bool alignToVelocity = false;
  Keys<float> sizeOverLife;
  Gradient colorOverLife{{{0.6f, Color::White()}, {1, Color::White().WithAlpha(0)}}};

 protected:
  void DrawWith(DrawList& list, const Projection& view, const Paint& paint) const override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void StartEmitting();
  void Simulate(float seconds);
  void EmitDue(float seconds);
  void Emit(int count);
  float Roll(Vec2 range) { return _random.Range(range.x, range.y); }

  std::vector<Particle> _particles;
  Random _random;
  bool _emitting = false;
  bool _burstDue = false;
  bool _played = false;
  float _time = 0;
  float _owed = 0;  // the part of a particle that `rate` has built up
};

}  // namespace qx
