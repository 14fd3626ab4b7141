/*
 * Reads and writes the music and sound levels in the profile's options, which must already be
 * there. Any level above 0 reads as on.
 */
#include "ui/framework/sound_switches.h"

#include "data/save/options_save_data.h"
#include "ecs/contexts.h"
#include "profile/profile_extension.h"
#include "ui/framework/sound_manager.h"

namespace qx::SoundSwitches {
namespace {

float Level(bool on) {
  return on ? 1.0f : 0.0f;
}

OptionsSaveData& OptionsOf(const Contexts& contexts) {
  return *contexts.profile.options().value;
}

}  // namespace

bool MusicOn(const Contexts& contexts) {
  return OptionsOf(contexts).musicLevel > 0;
}

bool SoundOn(const Contexts& contexts) {
  return OptionsOf(contexts).soundLevel > 0;
}

void SetMusic(Contexts& contexts, bool on) {
  OptionsOf(contexts).musicLevel = Level(on);
  // Comes after the level is written, because OnMusicVolume reads it back from the profile to
  // decide whether to end or restart the music.
  SoundManager::Instance().OnMusicVolume();
  ProfileExtension::Save(contexts);
}

void SetSound(Contexts& contexts, bool on) {
  OptionsOf(contexts).soundLevel = Level(on);
  ProfileExtension::Save(contexts);
}

}  // namespace qx::SoundSwitches
