/*
 * Runs one playing at a time: `Play` drops the old one and asks the device for a channel, and
 * `OnUpdate` notices the end. The source's own pause and the app's are stored apart, and the
 * channel resumes only when neither holds.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_device.h"
#include "engine/math/scalar.h"
#include "engine/scene/stage.h"

namespace qx {

QX_BEHAVIOUR(AudioSource);
QX_FIELDS(AudioSource, Behaviour, clip, loop, _volume);

void AudioSource::Play() {
  Stop();
  if (clip.empty() || !enabled() || !node().activeInTree()) {
    return;
  }
  auto& device = stage().Get<AudioDevice>();
  const float seconds = device.ClipSeconds(clip);
  // Infinity never counts down, so a loop without a channel lasts until `Stop`.
  _secondsLeft = loop ? std::numeric_limits<float>::infinity() : seconds;
  _channel = device.Play(clip, _volume, loop);
  _playing = true;
  // Clears an earlier `Pause`, but passes an app pause that still holds on to the new channel.
  SetHeld(_paused, false);
}

void AudioSource::Stop() {
  _playing = false;
  _channel.reset();
}

void AudioSource::SetVolume(float volume) {
  _volume = Clamp01(volume);
  if (_channel) {
    _channel->SetVolume(_volume);
  }
}

void AudioSource::SetHeld(bool& reason, bool held) {
  reason = held;
  if (_channel) {
    _channel->SetPaused(isHeld());
  }
}

void AudioSource::OnUpdate() {
  if (!_playing || isHeld()) {
    return;
  }
  _secondsLeft -= stage().realDeltaTime();
  // The countdown decides only when the device gave no channel.
  if (_channel ? _channel->hasEnded() : _secondsLeft <= 0) {
    Stop();
  }
}

}  // namespace qx
