// Plays the clips of a template on the nodes below it, in the world or on a canvas. It serves both
// as a state machine, driven by triggers and switches that name clips, and as a plain player with a
// queue. Everything may be called while its node is inactive; time passes only while it is active.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/base/signal.h"
#include "engine/scene/behaviour.h"

namespace qx {

class Animator : public Behaviour {
 public:
  // Layers play side by side; a higher one is applied later.
  static constexpr int kLayers = 2;

  void BindFields(FieldBinder& fields) override;

  bool Has(std::string_view clip) const { return Find(clip) != nullptr; }
  // From the beginning, dropping the layer's queue. An unknown clip is an error. `loop` holds over
  // the clip's own setting.
  void Play(std::string_view clip, std::optional<bool> loop = {}, int layer = 0);
  // After what plays or is queued; a looping clip gives way at the end of its round.
  void Queue(std::string_view clip, std::optional<bool> loop = {}, int layer = 0);
  // Empties all layers and puts the nodes back at rest.
  void Stop();

  // The name of the layer's clip, also when that has ended, or nothing.
  std::string_view current(int layer = 0) const;
  bool isPlaying(int layer = 0) const;

  // These ignore a name that no clip has. A trigger plays its clip. A switch makes its clip the
  // resting one while it is on, in the place of the template's `play`.
  void SetTrigger(std::string_view clip);
  void SetBool(std::string_view clip, bool on);
  // Whether the switch of that clip is on.
  bool IsOn(std::string_view clip) const { return _resting && _resting == Find(clip); }
  void SetFloat(std::string_view name, float value);

  // Gives each <skin> node the sprite whose name is the pattern with `skin` in the place of "*".
  void SetSkin(std::string_view skin);

  float speed = 1;
  Signal<const std::string&> onEvent;
  // With the clip's name, at its end or at the end of each of its rounds.
  Signal<const std::string&> onComplete;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  struct Entry {
    const Clip* clip = nullptr;
    bool loop = false;
  };
  struct Layer {
    Entry entry;
    std::vector<Entry> queue;
    float time = 0;
    std::size_t nextEvent = 0;
    bool ended = true;
    int starts = 0;  // tells whether a handler has started something else
  };
  struct SkinSlot {
    void BindFields(FieldBinder& fields);

    std::shared_ptr<Puppet> puppet;
    std::string sprite;
  };

  const Clip* Find(std::string_view name) const;
  Entry EntryOf(std::string_view name, std::optional<bool> loop = {}) const;
  float SpeedOf(const Clip& clip) const;
  void SharePuppets();
  void Start(Layer& layer, Entry entry);
  void Advance(Layer& layer, float seconds);
  void FinishRound(Layer& layer);
  Entry TakeFollower(Layer& layer);

  std::vector<Clip> _clips;
  std::vector<SkinSlot> _skins;
  std::string _play;
  bool _realTime = false;

  const Clip* _resting = nullptr;
  std::array<Layer, kLayers> _layers;
  std::vector<std::pair<std::string, float>> _floats;
};

}  // namespace qx
