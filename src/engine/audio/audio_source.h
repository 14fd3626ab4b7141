// Plays one clip at a time: <AudioSource clip="click" volume="0.8" loop="false"/>. Without speakers
// it still plays for the clip's length, in frame time that ignores the time scale.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/behaviour.h"

namespace qx {

class AudioChannel;

class AudioSource : public Behaviour {
 public:
  // Both take effect at the next `Play`.
  std::string clip;
  bool loop = false;

  // From the start. Does nothing without a clip or on an inactive node.
  void Play();
  void Pause() { SetHeld(_paused, true); }
  void UnPause() { SetHeld(_paused, false); }
  // Also when the source stops running.
  void Stop();

  // False after `Pause`, but not while only the app is paused.
  bool isPlaying() const { return _playing && !_paused; }

  // From 0 to 1.
  float volume() const { return _volume; }
  void SetVolume(float volume);

  void BindFields(FieldBinder& fields) override;

 protected:
  void OnUpdate() override;
  void OnDisable() override { Stop(); }
  void OnAppPause(bool paused) override { SetHeld(_appPaused, paused); }

 private:
  void SetHeld(bool& reason, bool held);
  bool isHeld() const { return _paused || _appPaused; }

  float _volume = 1;
  float _secondsLeft = 0;
  bool _playing = false;
  bool _paused = false;
  bool _appPaused = false;
  std::shared_ptr<AudioChannel> _channel;
};

}  // namespace qx
