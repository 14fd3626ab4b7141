/*
 * Carries out the calls of an event list, one after another, on the node that each one names. Most
 * act at once; Delay only starts a wait, whose own list comes back through `Invoke` later. A call
 * whose animator, particles, sound manager or delay helper is absent does nothing.
 */
#include "battle/view/effects/event_list.h"

#include "battle/view/effects/effect_helpers.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/text/string_hash.h"
#include "ui/framework/sound_manager.h"

namespace qx {

void EventCall::BindFields(FieldBinder& fields) {
  QX_BIND(fields, node, call, clip);
}

void EventCall::Invoke() const {
  // Read before the kind is looked at, so even Sound needs a node.
  Node& target = *node;
  Animator* animator = target.Get<Animator>();
  ParticleSystem* particles = target.Get<ParticleSystem>();
  switch (call) {
    case EventCallType::Show:
    case EventCallType::Hide:
      target.SetActive(call == EventCallType::Show);
      break;
    case EventCallType::Play:
      // A clip without an animator still falls through to the particles.
      if (animator && !clip.empty()) {
        animator->Play(clip);
      } else if (particles) {
        particles->Play();
      }
      break;
    case EventCallType::Stop:
      if (animator) {
        animator->Stop();
      }
      if (particles) {
        particles->Stop();
      }
      break;
    case EventCallType::Trigger:
      if (animator) {
        animator->SetTrigger(clip);
      }
      break;
    case EventCallType::Sound:
      if (SoundManager* sounds = SoundManager::FindInstance()) {
        sounds->Play(StringHash(clip));
      }
      break;
    case EventCallType::Delay:
      // A key that `DelayEvents` does not know ends there, with no fallback to `DelayEvent`.
      if (auto* steps = target.Get<Zelk::DelayEvents>(); steps && !clip.empty()) {
        steps->zActionString(clip);
      } else if (auto* delayed = target.Get<Zelk::DelayEvent>()) {
        delayed->zAction();
      }
      break;
  }
}

void Invoke(const EventList& calls) {
  for (const EventCall& call : calls) {
    call.Invoke();
  }
}

}  // namespace qx
