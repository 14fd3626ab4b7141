// All that the client plays: short sounds, the music, and the battle music that is laid over it
// during matchmaking and boss waves. The levels are the profile's; without one it is silent.
//
//   SoundManager::Instance().Play("reward");
#pragma once

#include <optional>
#include <unordered_map>

#include "engine/math/random.h"
#include "engine/scene/pools.h"
#include "engine/scene/sole_instance.h"
#include "ui/framework/sound.h"

namespace qx {

class SoundManager : public SoleInstance<SoundManager> {
 public:
  void BindFields(FieldBinder& fields) override;

  static float SoundVolume();
  static float MusicVolume();

  // Null when there is no such sound, sound is off, or its `maxCount` or `delay` forbids it.
  Sound* Play(const Prefab<Sound>& sound);
  // By the hash that game data holds.
  Sound* Play(std::int32_t sound);
  // By its template's key. An unknown one is an error.
  Sound* Play(std::string_view sound);

  // The music before it fades out, also when it is the same.
  void PlayMusic(Prefab<Sound> music);
  void StopMusic(bool fade);
  // The music fades out and pauses. A battle music that was only paused resumes, in the place of
  // this one.
  void PlayBattleMusic(Prefab<Sound> music);
  // `unpause` brings the music back. Without `destroy` the battle music only pauses.
  void StopBattleMusic(bool unpause, bool fade, bool destroy);
  // After the music level has changed.
  void OnMusicVolume();

  // How many copies are active, and the real time at which the last one started.
  int GetSoundCount(std::int32_t sound) const;
  double GetSoundTime(std::int32_t sound) const;

  // Draws the clips of random sounds. A source of their own, so that what is heard never shifts
  // the draws of the game.
  Random& clipDraws() { return _clipDraws; }

  Prefab<Sound> battleMatchedSound;

 protected:
  void OnCreate() override;

 private:
  friend class Sound;

  // The template is remembered also while the music is switched off.
  struct Channel {
    Sound* playing() const;
    void Start(Node& parent);
    void Resume() const;
    void Pause(bool fade) const;
    void End(bool fade);

    Prefab<Sound> prefab;
    Handle<Sound> copy;
  };
  struct Usage {
    int count = 0;
    double startTime = 0;
  };

  void SoundIncPlay(std::int32_t sound);
  void SoundDecPlay(std::int32_t sound) { --_usage[sound].count; }
  void Release(Sound& copy) { _pools->Despawn(copy.node()); }
  Usage UsageOf(std::int32_t sound) const;

  // Not the stage's, which a change of scene clears: that would cut off what is playing.
  std::optional<Pools> _pools;
  std::unordered_map<std::int32_t, Usage> _usage;
  Channel _music;
  Channel _battleMusic;
  Random _clipDraws;
};

}  // namespace qx
