/*
 * Renders short scores and judges the samples themselves: pitch by counting waves in a time
 * window, loudness by the highest sample, length by their number. Render runs the reader and then
 * the synthesizer, and turns a reported error into an exception, so the same helper serves the
 * tests of sound and of messages.
 */
#include "pack/sound_synth.h"

#include <gmock/gmock.h>

#include "engine/base/error.h"

namespace qx {
namespace {

std::vector<float> Render(const std::string& text) {
  Findings findings;
  const auto scores = ReadSoundScores({{"test.sound", "voice plain\n" + text}}, findings);
  if (!findings.errors.empty()) {
    throw Error(findings.errors.front());
  }
  return Synthesize(scores.at(0));
}

// The frequency between two moments, from the rising zero crossings.
float Hertz(const std::vector<float>& samples, float from, float to) {
  int crossings = 0;
  for (int i = from * kSynthSampleRate; i < to * kSynthSampleRate; ++i) {
    // Each full wave rises through zero once, and silence never does, so a rest gives exactly 0.
    crossings += samples.at(i) <= 0 && samples.at(i + 1) > 0;
  }
  return crossings / (to - from);
}

TEST(SoundSynth, PlaysNotesHoldsRestsAndSlidesInTime) {
  // At tempo 120 a step lasts 60 / 120 = 0.5 s: A4 with its hold fills 0 to 1 s, the rest ends at
  // 1.5, C#5 at 2, and the slide runs from 2 to 3.
  const auto samples = Render("sound A tempo=120 peak=0.5\nplay plain | A4 - . C#5\n | A3>A5 -");
  EXPECT_NEAR(Hertz(samples, 0, 1), 440, 2);
  EXPECT_EQ(Hertz(samples, 1.1f, 1.4f), 0);
  EXPECT_NEAR(Hertz(samples, 1.5f, 2), 554, 3);
  // Halfway from 220 to 880 Hz the slide passes 440, so it moves evenly in pitch, not in hertz. In
  // a window of 0.1 s one crossing more or less is 10 Hz, hence the wide tolerance.
  EXPECT_NEAR(Hertz(samples, 2.45f, 2.55f), 440, 15);
  EXPECT_NEAR(*std::ranges::max_element(samples), 0.5, 0.01);
  EXPECT_NEAR(samples.back(), 0, 0.001);
}

TEST(SoundSynth, WhatRingsPastALoopsEndIsHeardAtItsStart) {
  const auto samples =
      Render("sound A loop=2\nplay plain at=1.5 step=0.5 repeat=2 release=0.001 | A4");
  EXPECT_EQ(samples.size(), 2u * kSynthSampleRate);
  EXPECT_NEAR(Hertz(samples, 0, 0.5f), 440, 3);
  EXPECT_EQ(Hertz(samples, 0.6f, 1.4f), 0);
}

TEST(SoundSynth, AnErrorNamesItsPlace) {
  const std::pair<const char*, const char*> cases[] = {
      {"sound A\nplay harp | A4", "test.sound:3: There is no voice 'harp'"},
      {"sound A\nplay plain | H4", "test.sound:3: 'H4' is no note"},
      {"sound A\nplay plain wave=round | A4", "'wave=round' is no setting"},
      {"sound A tempo=0", "test.sound:2: tempo is a number from 30 to 300"},
      {"sound A\nsound A", "The sound 'A' exists already"},
      {"sound ../A", "cannot name a file"},
      {"| A4", "before any 'play'"},
      {"sound A\nplay plain | . .", "Nothing sounds in 'A'"}};
  for (const auto& [text, message] : cases) {
    EXPECT_THAT([&] { Render(text); }, testing::ThrowsMessage<Error>(testing::HasSubstr(message)));
  }
}

}  // namespace
}  // namespace qx
