/*
 * Ties a playing clip to its node: enabling counts the sound in with the manager and starts the
 * clip, the update releases it once the clip has run out, and disabling counts it out. `_play`
 * separates a clip that has ended from one that is paused. The button and toggle behaviours hold
 * no audio and ask the manager to play their `_sound`.
 */
#include "ui/framework/sound.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/stage.h"
#include "engine/text/string_hash.h"
#include "engine/ui/toggle.h"
#include "ui/framework/sound_manager.h"

namespace qx {

QX_BEHAVIOUR(Sound, AudioSource);

void Sound::BindFields(FieldBinder& fields) {
  QX_BIND(fields, maxCount, delay);
  // Sounds whose nodes share a name share one count.
  _countId = StringHash(node().name());
  if (audioSource().clip.empty()) {
    audioSource().clip = node().name();
  }
}

AudioSource& Sound::audioSource() const {
  return node().Require<AudioSource>();
}

float Sound::Volume() const {
  return audioSource().volume();
}

void Sound::SetVolume(float volume) {
  audioSource().SetVolume(volume);
}

void Sound::Fade(float to, float duration, Action action) {
  // Ends an earlier fade, so that two do not write the volume in turn.
  Tweens::Kill(this);
  Tweens::Value(this, Volume(), to, duration, [this](float volume) { SetVolume(volume); })
      .SetRealTime()
      .OnComplete(std::move(action));
}

void Sound::Pause() {
  // Cleared before the pause, and set again only after the source resumes: `OnUpdate` would take a
  // silent source with `_play` set for a finished one and release it.
  _play = false;
  audioSource().Pause();
}

void Sound::UnPause() {
  audioSource().UnPause();
  _play = true;
}

bool Sound::IsPlaying() const {
  return audioSource().isPlaying();
}

void Sound::OnEnable() {
  _play = true;
  SoundManager::Instance().SoundIncPlay(_countId);
  audioSource().Play();
}

// When the app ends, the manager may go first.
void Sound::OnDisable() {
  _play = false;
  if (SoundManager* manager = SoundManager::FindInstance()) {
    manager->SoundDecPlay(_countId);
  }
}

void Sound::OnUpdate() {
  if (_play && !IsPlaying()) {
    SoundManager::Instance().Release(*this);
  }
}

QX_BEHAVIOUR(SoundRandom, AudioSource);
QX_FIELDS(SoundRandom, Sound, audioClips);

void SoundRandom::OnEnable() {
  if (!audioClips.empty()) {
    // Drawn before the base call, which starts whatever clip is set. With an empty list the clip
    // from `BindFields` plays.
    audioSource().clip = SoundManager::Instance().clipDraws().Pick(audioClips);
  }
  Sound::OnEnable();
}

QX_BEHAVIOUR(SoundButton, Button);
QX_FIELDS(SoundButton, Behaviour, _sound);

void SoundButton::OnCreate() {
  node().Require<Button>().onClick.Connect(this, &SoundButton::OnTap);
}

void SoundButton::OnTap() {
  SoundManager::Instance().Play(_sound);
}

QX_BEHAVIOUR(SoundToggle, Toggle);
QX_FIELDS(SoundToggle, Behaviour, _sound);

void SoundToggle::OnCreate() {
  node().Require<Toggle>().onValueChanged.Connect(this, &SoundToggle::OnTap);
}

void SoundToggle::OnTap(bool on) {
  // Switching off is silent, so one toggle going on as another goes off sounds once.
  if (on) {
    SoundManager::Instance().Play(_sound);
  }
}

}  // namespace qx
