/*
 * Starts short sounds from a pool and runs two music channels, each holding a template and the
 * copy made from it. A short sound must pass the level, copy count and delay checks before it is
 * spawned; the counts and start times lie in `_usage`, by the hash of the template's name. The
 * battle channel pauses the music beneath it and can hand back to it. Levels are read from the
 * profile when a copy starts or resumes, so music that is already running follows a changed level
 * only through OnMusicVolume.
 */
#include "ui/framework/sound_manager.h"

#include "data/save/options_save_data.h"
#include "ecs/contexts.h"
#include "engine/scene/stage.h"
#include "engine/ui/ui.h"
#include "platform/asset_manager.h"

namespace qx {
namespace {

constexpr float kFadeSeconds = 1;

// The member pointer selects the level to read. A profile without options gives 0, which Play and
// Channel::Start take as off.
float Level(float OptionsSaveData::* level) {
  const ProfileContext& profile = Contexts::sharedInstance().profile;
  return profile.hasOptions() ? *profile.options().value.*level : 0;
}

}  // namespace

QX_BEHAVIOUR(SoundManager);
QX_FIELDS(SoundManager, Behaviour, battleMatchedSound);

void SoundManager::OnCreate() {
  SoleInstance::OnCreate();
  // Filled before the click signal is connected, because Play spawns from it without asking
  // whether it is there.
  _pools.emplace(stage().storage());
  stage().Get<Ui>().onClickSound.Connect(this, [this](const std::string& name) { Play(name); });
}

float SoundManager::SoundVolume() {
  return Level(&OptionsSaveData::soundLevel);
}

float SoundManager::MusicVolume() {
  return Level(&OptionsSaveData::musicLevel);
}

Sound* SoundManager::Play(const Prefab<Sound>& sound) {
  if (!sound || SoundVolume() <= 0) {
    return nullptr;
  }
  const Sound& settings = sound.prototype().Require<Sound>();
  const Usage usage = UsageOf(settings.CountId());
  // With the default `maxCount` of 10, a count of 9 still passes and 10 is refused. A `delay` of
  // 0.5 refuses a start that comes 0.3 seconds after the last one.
  if (usage.count >= settings.maxCount || stage().realTime() - usage.startTime < settings.delay) {
    return nullptr;
  }
  Sound& copy = _pools->Spawn(sound, node());
  copy.SetVolume(settings.Volume() * SoundVolume());
  return &copy;
}

Sound* SoundManager::Play(std::int32_t sound) {
  const GlobalContext& global = Contexts::sharedInstance().global;
  return sound != 0 && global.hasAssets() ? Play(global.assets().value->GetSoundPrefab(sound))
                                          : nullptr;
}

Sound* SoundManager::Play(std::string_view sound) {
  return Play(stage().Get<TemplateSource>().Get(sound));
}

SoundManager::Usage SoundManager::UsageOf(std::int32_t sound) const {
  const auto found = _usage.find(sound);
  return found == _usage.end() ? Usage() : found->second;
}

int SoundManager::GetSoundCount(std::int32_t sound) const {
  return UsageOf(sound).count;
}

double SoundManager::GetSoundTime(std::int32_t sound) const {
  return UsageOf(sound).startTime;
}

void SoundManager::SoundIncPlay(std::int32_t sound) {
  // The start time is replaced along with the count, so `delay` runs from the latest start, not
  // the first.
  _usage[sound] = {GetSoundCount(sound) + 1, stage().realTime()};
}

void SoundManager::PlayMusic(Prefab<Sound> music) {
  // OnMusicVolume passes `_music.prefab` itself, which StopMusic empties here; taking `music` by
  // value keeps the template alive for the restart.
  StopMusic(/*fade=*/true);
  _music.prefab = std::move(music);
  _music.Start(node());
}

// Also while the music is off, or switching it on would bring back one that was stopped.
void SoundManager::StopMusic(bool fade) {
  _music.End(fade);
  _music.prefab = {};
}

void SoundManager::PlayBattleMusic(Prefab<Sound> music) {
  _music.Pause(/*fade=*/true);
  if (_battleMusic.playing()) {
    _battleMusic.Resume();
    return;
  }
  _battleMusic.prefab = std::move(music);
  _battleMusic.Start(node());
}

void SoundManager::StopBattleMusic(bool unpause, bool fade, bool destroy) {
  // Asked before End below, which drops the copy that playing() looks at.
  if (unpause && _battleMusic.playing()) {
    _music.Resume();
  }
  if (destroy) {
    _battleMusic.End(fade);
    _battleMusic.prefab = {};
  } else {
    _battleMusic.Pause(fade);
  }
}

void SoundManager::OnMusicVolume() {
  // End leaves `prefab` in place, unlike StopMusic, so a later level above 0 can start both
  // channels again. The music goes first then, since PlayBattleMusic has to pause it.
  if (MusicVolume() <= 0) {
    _battleMusic.End(/*fade=*/false);
    _music.End(/*fade=*/false);
    return;
  }
  if (_music.prefab) {
    PlayMusic(_music.prefab);
  }
  if (_battleMusic.prefab) {
    PlayBattleMusic(_battleMusic.prefab);
  }
}

Sound* SoundManager::Channel::playing() const {
  // A paused copy counts as playing too: the test is whether it still exists, not whether it is
  // heard.
  return copy && !copy->node().isDestroyed() ? copy.get() : nullptr;
}

void SoundManager::Channel::Start(Node& parent) {
  if (prefab && MusicVolume() > 0) {
    copy = &prefab.Instantiate(parent);
    copy->SetVolume(prefab->Volume() * MusicVolume());
  }
}

void SoundManager::Channel::Resume() const {
  if (Sound* sound = playing()) {
    sound->UnPause();
    // Also cancels a pause that is still fading out: the new fade drops the old one's action,
    // which would have paused the sound.
    sound->Fade(prefab->Volume() * MusicVolume(), kFadeSeconds);
  }
}

void SoundManager::Channel::Pause(bool fade) const {
  Sound* sound = playing();
  if (sound && fade) {
    sound->Fade(0, kFadeSeconds, [sound] { sound->Pause(); });
  } else if (sound) {
    sound->Pause();
  }
}

void SoundManager::Channel::End(bool fade) {
  Sound* sound = playing();
  // Let go before the fade, so that the channel can start another copy at once while the old one
  // fades and destroys itself.
  copy = nullptr;
  if (sound && fade) {
    sound->Fade(0, kFadeSeconds, [sound] { sound->node().Destroy(); });
  } else if (sound) {
    sound->node().Destroy();
  }
}

}  // namespace qx
