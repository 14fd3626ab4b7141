/*
 * Checks how long an AudioSource counts as playing on a device without a driver, on a silent one
 * and on SDL's dummy driver. Each test calls Open first, because only that creates the device and
 * provides it to the stage. The clip's time then passes through steps of the stage or, with
 * speakers, in real time.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/stage.h"
#include "engine/storage/files.h"
#include "engine/time/clock.h"

namespace qx {
namespace {

class Audio : public testing::Test {
 protected:
  void Open(AudioOutput output, const char* driver) {
    // SDL reads this variable when it opens its audio, so it has to be set before the device
    // exists.
    setenv("SDL_AUDIODRIVER", driver, 1);
    stage.Provide(device.emplace(Files::ProgramFolder() + "/content/sounds", output));
    source.clip = "click";
  }

  std::optional<AudioDevice> device;
  Stage stage;
  AudioSource& source = stage.root().CreateChild("sound").Add<AudioSource>();
};

TEST_F(Audio, WithoutSpeakersAClipLastsItsLengthInUnscaledTime) {
  Open(AudioOutput::Speakers, "no-such-driver");
  ASSERT_TRUE(device->isSilent());
  const float length = device->ClipSeconds("click");
  stage.SetTimeScale(10);
  source.Play();
  // Two steps of 0.6 lengths pass the end together. If the scale of 10 counted, the first alone
  // would cover 6 lengths.
  stage.Step(length * 0.6f);
  EXPECT_TRUE(source.isPlaying());

  source.Pause();
  stage.Step(1);
  EXPECT_FALSE(source.isPlaying());
  source.UnPause();
  stage.NotifyAppPause(true);
  stage.Step(1);
  stage.NotifyAppPause(false);
  EXPECT_TRUE(source.isPlaying());

  stage.Step(length * 0.6f);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(Audio, ALoopEndsOnlyWithItsNodeAndAMissingClipIsAnError) {
  Open(AudioOutput::Silent, "dummy");
  source.loop = true;
  source.Play();
  stage.Step(100);
  EXPECT_TRUE(source.isPlaying());
  source.SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  source.SetActive(true);
  source.clip = "Missing";
  EXPECT_THROW(source.Play(), Error);
}

TEST_F(Audio, WithSpeakersAClipEndsWithItsLastSampleAndChannelsAreReused) {
  Open(AudioOutput::Speakers, "dummy");
  ASSERT_FALSE(device->isSilent());
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(device->Play("click", 1, false));
  }
  source.Play();
  for (const double deadline = MonotonicSeconds() + 20; source.isPlaying(); stage.Step(0)) {
    ASSERT_LT(MonotonicSeconds(), deadline);
  }
}

}  // namespace
}  // namespace qx
