#include "ui/framework/particle_attractor.h"

#include "engine/anim/particle_system.h"
#include "engine/scene/stage.h"

namespace qx {
namespace {

constexpr float kPullRate = 100;

}  // namespace

QX_BEHAVIOUR(ParticleAttractorBhv);
QX_FIELDS(ParticleAttractorBhv, Behaviour, particlePrefab, _activationTreshold, _activationDelay);

void ParticleAttractorBhv::Burst(Vec3 from) {
  if (isRunning()) {
    Node& burst = stage().pools().Spawn(particlePrefab, node(), from);
    Register(burst.Require<ParticleSystem>(), /*ownBurst=*/true);
  }
}

void ParticleAttractorBhv::Add(ParticleSystem* particles) {
  if (particles) {
    Register(*particles, /*ownBurst=*/false);
  }
}

// At the default threshold of 1 the multiplier is infinite: the first pulled particle arrives.
void ParticleAttractorBhv::Register(ParticleSystem& particles, bool ownBurst) {
  _items.push_back({.affectedParticles = &particles,
                    .ownBurst = ownBurst,
                    .m_bWorldPosition = particles.worldSpace,
                    .fCursorMultiplier = 1 / (1 - _activationTreshold)});
}

// From the last to the first, so that an item can leave during the walk.
void ParticleAttractorBhv::OnLateUpdate() {
  const float seconds = stage().deltaTime();
  for (auto index = std::ssize(_items) - 1; index >= 0; --index) {
    ParticleItem& item = _items[index];
    if (DropIfEnded(item)) {
      _items.erase(_items.begin() + index);
      continue;
    }
    item.delay += seconds;
    if (item.delay >= _activationDelay && seconds > 0) {
      Pull(item, seconds);
    }
  }
}

bool ParticleAttractorBhv::DropIfEnded(const ParticleItem& item) const {
  const ParticleSystem* system = item.affectedParticles.get();
  if (system && system->node().activeSelf()) {
    return false;
  }
  if (system && item.ownBurst) {
    stage().pools().Despawn(system->node());
  }
  return true;
}

// A system in its own space is pulled to the target as seen from there.
void ParticleAttractorBhv::Pull(ParticleItem& item, float seconds) const {
  ParticleSystem& system = *item.affectedParticles;
  const Vec3 target = m_rTransform->position();
  item.m_vParticlesTarget =
      item.m_bWorldPosition ? target : system.node().localToWorld().inverse().MapPoint(target);
  for (Particle& particle : system.particles()) {
    item.fCursor = (item.fCursor - _activationTreshold) * item.fCursorMultiplier;
    particle.velocity = {};
    particle.position = Lerp(particle.position, item.m_vParticlesTarget,
                             item.fCursor * item.fCursor * seconds * kPullRate);
  }
}

}  // namespace qx
