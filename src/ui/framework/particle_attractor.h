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
  void OnCreate() override { m_rTransform = &node(); }
  void OnLateUpdate() override;

 private:
  // One registered system. Its particles are pulled where they are, without a copy of them.
  struct ParticleItem {
    Handle<ParticleSystem> affectedParticles;
    bool ownBurst = false;
    bool m_bWorldPosition = false;
    float fCursorMultiplier = 1;
    Vec3 m_vParticlesTarget;
    float fCursor = 0;
    float delay = 0;
  };

  void Register(ParticleSystem& particles, bool ownBurst);
  bool DropIfEnded(const ParticleItem& item) const;
  void Pull(ParticleItem& item, float seconds) const;

  // The pull grows by this share with each particle of each frame. At 1 they arrive at once.
  float _activationTreshold = 1;
  float _activationDelay = 1;
  Handle<Node> m_rTransform;  // where the particles go
  std::vector<ParticleItem> _items;
};

}  // namespace qx
