/*
 * Emits, moves and draws short-lived sprites. An update first moves the particles and removes the
 * expired ones, then adds those that are due, so a new particle is first drawn where it was born.
 * The emission clock starts at minus the delay, and particles flow once it has passed zero.
 * Simulate, Emit and DrawWith must agree on `worldSpace`, which decides whether positions are in
 * the world or in the node.
 */
#include "engine/anim/particle_system.h"

#include <algorithm>

#include "engine/scene/stage.h"

namespace qx {

QX_BEHAVIOUR(ParticleSystem);

void ParticleSystem::BindFields(FieldBinder& fields) {
  Renderer::BindFields(fields);
  QX_BIND(fields, sprites, burst, rate, duration, delay, loop, maxParticles, playOnEnable,
          deactivateWhenDone, worldSpace, radius, box, direction, spread, speed, gravity, drag,
          lifetime, particleSize, startAngle, spin, alignToVelocity, sizeOverLife, colorOverLife);
}

void ParticleSystem::Play() {
  for (ParticleSystem* system : node().GetAllInChildren<ParticleSystem>()) {
    system->StartEmitting();
  }
}

void ParticleSystem::Stop() {
  for (ParticleSystem* system : node().GetAllInChildren<ParticleSystem>()) {
    system->_emitting = false;
  }
}

// A system that is not running does not count, even if it was told to emit.
bool ParticleSystem::IsAlive() const {
  const auto systems = node().GetAllInChildren<ParticleSystem>();
  return std::any_of(systems.begin(), systems.end(), [](const ParticleSystem* system) {
    return system->isRunning() && (system->_emitting || !system->_particles.empty());
  });
}

// Each system has its own generator, so that what is shown never changes what the game rolls.
void ParticleSystem::OnCreate() {
  static std::uint64_t systemsMade = 0;
  _random = Random(++systemsMade);
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  if (playOnEnable) {
    StartEmitting();
  }
}

void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  _particles.clear();
  _emitting = false;
  _played = false;
}

// The first particles come with the next update, when a spawned effect has been put in its place.
void ParticleSystem::StartEmitting() {
  _emitting = true;
  _burstDue = true;
  _played = true;
  _time = -delay;
  _owed = 0;
}

void ParticleSystem::OnUpdate() {
  Simulate(stage().deltaTime());
  // A system that has never been played does not switch itself off, and one that is done waits for
  // those below it, which IsAlive includes.
  if (_emitting) {
    EmitDue(stage().deltaTime());
  } else if (deactivateWhenDone && _played && _particles.empty() && !IsAlive()) {
    SetActive(false);
  }
}

void ParticleSystem::Simulate(float seconds) {
  if (_particles.empty()) {
    return;
  }
  // Gravity is in the node's units, so in world space it is scaled by the length of the node's
  // right axis.
  const float unit = worldSpace ? node().localToWorld().right.magnitude() : 1;
  const Vec3 pull = Vec3::From(gravity) * (unit * seconds);
  // The exponential makes drag independent of the frame rate: two steps of half the length slow a
  // particle as much as one whole step.
  const float kept = std::exp(-drag * seconds);
  for (Particle& particle : _particles) {
    particle.velocity = particle.velocity * kept + pull;
    particle.position += particle.velocity * seconds;
    particle.angle += particle.spin * seconds;
    particle.age += seconds;
  }
  std::erase_if(_particles, [](const Particle& each) { return each.age >= each.lifetime; });
}

void ParticleSystem::EmitDue(float seconds) {
  const float before = std::exchange(_time, _time + seconds);
  if (_time < 0) {
    return;
  }
  const float until = loop ? _time : std::min(_time, duration);
  // Only time after the delay counts: a step from -0.1 to 0.15 adds 0.15 seconds' worth. At 10 a
  // second, a step of 0.25 owes 2.5, emits 2 and carries 0.5 into the next.
  _owed += rate * (until - std::max(before, 0.0f));
  const int whole = FloorToInt(_owed);
  _owed -= static_cast<float>(whole);
  Emit(whole + (std::exchange(_burstDue, false) ? burst : 0));
  if (!loop) {
    // With no rate the burst is everything, so emitting ends at once and not after `duration`.
    _emitting = rate > 0 && _time < duration;
  } else if (_time >= duration) {
    // The time beyond the end was already counted in `until`, so the new round starts at 0 and not
    // at the remainder.
    _time = 0;
    _burstDue = true;
  }
}

void ParticleSystem::Emit(int count) {
  // World particles are mapped once, at birth, and do not follow the node afterwards.
  const Affine space = worldSpace ? node().localToWorld() : Affine{};
  const auto lookCount = static_cast<int>(sprites.size());
  // What exceeds the limit is dropped, not owed for later.
  for (; count > 0 && std::ssize(_particles) < maxParticles; --count) {
    const float heading = (direction + spread * Roll({-0.5f, 0.5f})) * kDegToRad;
    const Vec2 outward{std::cos(heading), std::sin(heading)};
    // The root spreads the starts evenly over the disc: a quarter of the draws fall within half
    // the radius, which is a quarter of the area. Without it they would crowd at the centre.
    const Vec2 start = outward * (radius * std::sqrt(_random.NextFloat())) +
                       box * Vec2{Roll({-0.5f, 0.5f}), Roll({-0.5f, 0.5f})};
    _particles.push_back({.position = space.MapPoint(Vec3::From(start)),
                          .velocity = space.MapVector(Vec3::From(outward * Roll(speed))),
                          .lifetime = Roll(lifetime),
                          .size = Roll(particleSize),
                          .angle = Roll(startAngle),
                          .spin = Roll(spin),
                          .sprite = _random.Range(0, lookCount)});
  }
}

void ParticleSystem::DrawWith(DrawList& list, const Projection& view, const Paint& paint) const {
  static const Sprite kPlainSquare;
  const Affine space = worldSpace ? Affine{} : node().localToWorld();
  const float pixelsPerUnit = node().localToWorld().right.magnitude() * view.pixelsPerUnit;
  for (const Particle& particle : _particles) {
    const float life = InverseLerp(0, particle.lifetime, particle.age);
    // The plain square stands in when there are no sprites, or when the list has become shorter
    // since the particle was born.
    const Sprite& sprite =
        particle.sprite < std::ssize(sprites) ? sprites[particle.sprite] : kPlainSquare;
    const float width = particle.size * (sizeOverLife.empty() ? 1 : sizeOverLife.Evaluate(life));
    // `size` is the width, and the height follows the sprite's shape: 20 by 10 at width 1 gives
    // half extents of 0.5 and 0.25.
    const Vec2 half = Vec2{1, sprite ? sprite.size().y / sprite.size().x : 1} * (width / 2);

    float radians = particle.angle * kDegToRad;
    if (alignToVelocity) {
      // The angle is taken after projection, so that the sprite points along its path as seen on
      // the screen.
      const Vec2 heading = view.Direction(space.MapVector(particle.velocity));
      radians += std::atan2(heading.y, heading.x);
    }
    Affine2 place = Affine2::Place(view.Point(space.MapPoint(particle.position)), pixelsPerUnit);
    place.up.y *= flat ? view.groundScale : 1;

    Paint own = paint;
    own.color = own.color * (colorOverLife.empty() ? Color::White() : colorOverLife.Evaluate(life));
    list.AddSprite(sprite, Rect::FromCorners(-half, half),
                   radians == 0 ? place : place * Affine2::Turn(radians), own);
  }
}

}  // namespace qx
