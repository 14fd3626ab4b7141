// A sound is a template in content/templates/sounds, of which the `SoundManager` plays copies. A
// copy plays from its activation, and ends itself with its clip.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/behaviour.h"

namespace qx {

class AudioSource;

// Its node's audio source plays the clip of the template's own name, unless it names another.
class Sound : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  // The hash of the template's name.
  std::int32_t CountId() const { return _countId; }

  float Volume() const;
  void SetVolume(float volume);
  // A new fade drops the `action` of the one before.
  void Fade(float to, float duration, Action action = {});
  void Pause();
  void UnPause();
  bool IsPlaying() const;

  int maxCount = 10;  // copies at a time
  float delay = 0;    // the least real seconds from one start to the next

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  AudioSource& audioSource() const;

 private:
  std::int32_t _countId = 0;
  bool _play = false;
};

// Plays one of its clips, drawn anew at each start, so that a sound heard many times in a row does
// not sound the same each time: <SoundRandom key="MonsterDeath" audioClips="a b c"/>.
class SoundRandom : public Sound {
 public:
  void BindFields(FieldBinder& fields) override;

  std::vector<std::string> audioClips;

 protected:
  void OnEnable() override;
};

// Every button and toggle plays its `clickSound` when it is tapped. These two follow its signal
// instead, whoever raised it; a toggle's sounds only when it is switched on.
class SoundButton : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void OnTap();

 protected:
  void OnCreate() override;

 private:
  Prefab<Sound> _sound;
};

class SoundToggle : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void OnTap(bool on);

 protected:
  void OnCreate() override;

 private:
  Prefab<Sound> _sound;
};

}  // namespace qx
