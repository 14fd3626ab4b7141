/*
 * Plays sounds and music through the sound manager and checks what can be heard after a given
 * time. A sound counts as heard if it is playing at a volume above 0, and is known by the name of
 * its node. Levels come from the options in the profile, so most tests set them before they play
 * anything. Fades, repeat delays and clip ends need real waits on the driver.
 */
#include <set>

#include "data/save/options_save_data.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/math/random.h"
#include "engine/text/string_hash.h"
#include "engine/ui/button.h"
#include "platform/asset_manager.h"
#include "ui/framework/preview_test.h"
#include "ui/framework/sound_manager.h"

namespace qx {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Seconds to wait until a music fade has ended.
constexpr float kFade = 1.1f;

class SoundTest : public PreviewTest {
 protected:
  static SoundManager& sounds() { return SoundManager::Instance(); }
  static Template Named(std::string_view key) { return Service<TemplateSource>().Get(key); }
  // Replaces the options and nothing more. Music that is already playing or remembered follows
  // after OnMusicVolume.
  static void SetLevels(float music, float sound) {
    contexts().profile.ReplaceOptions(Share(OptionsSaveData{music, sound}));
  }
  // Waits first, then looks. The names come in the order of the nodes under the manager, so the
  // expected lists depend on that order; 0 asks about the present moment.
  std::vector<std::string> HeardAfter(float seconds) {
    driver().Wait(seconds);
    std::vector<std::string> names;
    for (const Sound* sound : sounds().node().GetAllInChildren<Sound>()) {
      if (sound->IsPlaying() && sound->Volume() > 0) {
        names.push_back(sound->node().name());
      }
    }
    return names;
  }
};

TEST_F(SoundTest, EveryTemplateHasItsClip) {
  const auto keys = Service<TemplateLibrary>().KeysWithLabel("sounds");
  // Without keys the loop would pass without checking anything.
  ASSERT_FALSE(keys.empty());
  for (const std::string& key : keys) {
    const Node& prototype = Named(key).prototype();
    std::vector<std::string> clips = {prototype.Require<AudioSource>().clip};
    if (const SoundRandom* random = prototype.Get<SoundRandom>()) {
      clips.insert(clips.end(), random->audioClips.begin(), random->audioClips.end());
    }
    for (const std::string& clip : clips) {
      EXPECT_GT(Service<AudioDevice>().ClipSeconds(clip), 0) << key << " " << clip;
    }
  }
}

TEST_F(SoundTest, ShortSoundsKeepToTheLevelAndTheirLimits) {
  const Template pair = Define("pair", R"(<Sound clip="victory" volume="0.5" maxCount="2"/>)");
  const Template rare = Define("rare", R"(<Sound clip="click" delay="0.5"/>)");
  // With the options not yet set, Play gives no sound.
  EXPECT_FALSE(sounds().Play(pair));
  SetLevels(1, 0.5f);
  const Sound* first = sounds().Play(pair);
  ASSERT_TRUE(first);
  // The template's volume times the sound level: 0.5 * 0.5.
  EXPECT_EQ(first->Volume(), 0.25f);
  const Sound* second = sounds().Play(pair);
  // Two are still playing, which is the template's maxCount, so a third is refused.
  EXPECT_FALSE(sounds().Play(pair));

  // As at a change of scene.
  game().app().stage().pools().Clear();
  EXPECT_THAT(HeardAfter(0.1f), ElementsAre("pair", "pair"));
  EXPECT_THAT(HeardAfter(10), IsEmpty());
  // Both sounds have ended, and the next play takes one of them again instead of making a third,
  // even though the pools were cleared meanwhile.
  EXPECT_THAT(sounds().Play(pair), testing::AnyOf(first, second));

  EXPECT_TRUE(sounds().Play(rare));
  driver().Wait(0.4f);
  // Refused 0.4 seconds after the first play, as the delay is 0.5. The refusal does not start the
  // delay anew, so a play at 0.55 succeeds.
  EXPECT_FALSE(sounds().Play(rare));
  driver().Wait(0.15f);
  EXPECT_TRUE(sounds().Play(rare));
}

TEST_F(SoundTest, ARandomSoundDrawsEachOfItsClipsAndCountsAsItsTemplate) {
  SetLevels(1, 1);
  const Template random =
      Define("random", R"(<SoundRandom audioClips="click toggle back" maxCount="100"/>)");
  // A copy of the generator as it stands before the plays, to compare the next draw with
  // afterwards.
  Random game = Service<Random>();
  std::set<std::string> heard;
  // Sixty plays stay under the maxCount of 100 and make it practically certain that each of the
  // three clips is drawn. The set sorts the names, hence the order expected below.
  for (int play = 0; play < 60; ++play) {
    heard.insert(sounds().Play(random)->node().Require<AudioSource>().clip);
  }
  EXPECT_THAT(heard, ElementsAre("back", "click", "toggle"));
  EXPECT_EQ(sounds().GetSoundCount(StringHash("random")), 60);
  // The game's own draws are untouched, so a battle goes the same with and without sound.
  EXPECT_EQ(Service<Random>().NextBits(), game.NextBits());
}

TEST_F(SoundTest, ButtonsClick) {
  SetLevels(1, 1);
  Make<Button>(R"(<Row><TextButton name="plain" text="A"/><CloseButton/></Row>)");
  driver().Tap("plain");
  EXPECT_GT(sounds().GetSoundTime(StringHash("click")), 0);
  // Lets the first click die away, so that "back" is the one sound left to hear.
  driver().Wait(1);
  driver().Tap("closeButton");
  EXPECT_THAT(HeardAfter(0), ElementsAre("back"));
}

TEST_F(SoundTest, BattleMusicIsLaidOverTheMusic) {
  SetLevels(1, 1);
  sounds().PlayMusic(Named("menu_music"));
  sounds().PlayBattleMusic(Named("boss_music"));
  // The menu music fades out and is paused, not stopped, so it can return later.
  EXPECT_THAT(HeardAfter(kFade), ElementsAre("boss_music"));
  sounds().StopBattleMusic(/*unpause=*/true, /*fade=*/true, /*destroy=*/false);
  EXPECT_THAT(HeardAfter(kFade), ElementsAre("menu_music"));
  sounds().PlayBattleMusic(Named("matchmaking_music"));
  // In the middle of the fade both are audible. The names are those of the nodes, and the one
  // heard beside the menu music is still called boss_music, the node kept by destroy=false.
  EXPECT_THAT(HeardAfter(0.5f), ElementsAre("menu_music", "boss_music"));
  // The music that was fading out to be paused comes back instead.
  sounds().StopBattleMusic(true, true, true);
  EXPECT_THAT(HeardAfter(kFade), ElementsAre("menu_music"));
  // With destroy=true the battle music's node goes, leaving just the menu music.
  EXPECT_EQ(sounds().node().childCount(), 1);
}

TEST_F(SoundTest, MusicIsRememberedWhileItIsOff) {
  const auto setLevel = [](float level) {
    SetLevels(level, 1);
    sounds().OnMusicVolume();
  };
  // Nothing sounds at level 0, but the request is kept and starts once the level rises. StopMusic
  // forgets it, so the last rise stays silent.
  sounds().PlayMusic(Named("menu_music"));
  EXPECT_THAT(HeardAfter(0), IsEmpty());
  setLevel(1);
  EXPECT_THAT(HeardAfter(0), ElementsAre("menu_music"));
  setLevel(0);
  EXPECT_THAT(HeardAfter(0), IsEmpty());
  sounds().StopMusic(/*fade=*/true);
  setLevel(1);
  EXPECT_THAT(HeardAfter(0), IsEmpty());
}

TEST_F(SoundTest, GameDataNamesASoundByItsHash) {
  SetLevels(1, 1);
  const std::int32_t death = StringHash("MonsterDeath");
  // The hash cannot be resolved until the sounds of the asset manager are loaded.
  EXPECT_FALSE(sounds().Play(death));

  AssetManager assets(Service<AssetCatalogue>());
  global().ReplaceAssets(&assets);
  // Loading runs as a routine on the manager's node, so it needs the driver's time to finish
  // before the sound can play.
  sounds().StartRoutine(assets.LoadSounds());
  driver().Wait(0.1f);
  EXPECT_TRUE(sounds().Play(death));
  EXPECT_EQ(sounds().GetSoundCount(death), 1);
  EXPECT_FALSE(sounds().Play(StringHash("no such sound")));
}

}  // namespace
}  // namespace qx
