// Pulls the particles of a reward from where it was earned to the counter that it goes to: the
// block `Attractor`.
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

class ParticleSystem;

class ParticleAttractorBhv : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  // Lets a pooled `particlePrefab` fly here from a widget's world position.
  void Burst(Vec3 from);
  // Its particles are pulled until its node is deactivated. Null is ignored.
  void Add(ParticleSystem* particles);

  Template particlePrefab;

 protected:
  void OnLateUpdate() override;

 private:
  struct ParticleItem {
    Handle<ParticleSystem> affectedParticles;
    bool ownBurst = false;
    float fCursor = 0;  // the pull
    float delay = 0;
  };

  bool DropIfEnded(const ParticleItem& item) const;
  void Pull(ParticleItem& item, float seconds) const;

  // The pull grows by this share with each particle of each frame. At 1 they arrive at once.
  float _activationTreshold = 1;
  float _activationDelay = 1;
  std::vector<ParticleItem> _items;
};

}  // namespace qx
