// The music and sound switches of the settings and of the battle's menu. A switch writes the full
// level for on and 0 for off, and the profile is saved at once.
#pragma once

namespace qx {

struct Contexts;

namespace SoundSwitches {

bool MusicOn(const Contexts& contexts);
bool SoundOn(const Contexts& contexts);
void SetMusic(Contexts& contexts, bool on);
// Each sound reads the level as it starts.
void SetSound(Contexts& contexts, bool on);

}  // namespace SoundSwitches
}  // namespace qx
