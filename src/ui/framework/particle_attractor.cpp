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
    _items.push_back({&burst.Require<ParticleSystem>(), /*ownBurst=*/true});
  }
}

void ParticleAttractorBhv::Add(ParticleSystem* particles) {
  if (particles) {
    _items.push_back({particles});
  }
}

void ParticleAttractorBhv::OnLateUpdate() {
  std::erase_if(_items, [this](const ParticleItem& item) { return DropIfEnded(item); });
  const float seconds = stage().deltaTime();
  for (ParticleItem& item : _items) {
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

void ParticleAttractorBhv::Pull(ParticleItem& item, float seconds) const {
  ParticleSystem& system = *item.affectedParticles;
  const Vec3 target = system.worldSpace
                          ? node().position()
                          : system.node().localToWorld().inverse().MapPoint(node().position());
  for (Particle& particle : system.particles()) {
    item.fCursor = (item.fCursor - _activationTreshold) / (1 - _activationTreshold);
    particle.velocity = {};
    particle.position =
        Lerp(particle.position, target, item.fCursor * item.fCursor * seconds * kPullRate);
  }
}

}  // namespace qx
