#include "battle/view/hud/hud_formulas.h"

#include <gtest/gtest.h>

#include "data/battle/lib_battle.h"
#include "data/battle/lib_modes.h"

namespace qx {
namespace {

using namespace HudFormulas;

TEST(HudFormulasTest, TheWaveTimerShowsMinutesAndSecondsLeft) {
  LibBattle battle;
  for (const float duration : {120.0f, 80.0f}) {
    battle.waves.push_back(Share(LibBattleWave{.duration = duration}));
  }
  const struct {
    int waveIndex;
    float waveTime;
    const char* shown;
  } cases[] = {
      {0, 44.6f, "1:15"},
      {0, 111, "0:09"},
      {1, 80, "0:00"},
      {7, 20, "1:00"},  // past the list: the last wave
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WaveTimeLeft(battle, c.waveIndex, c.waveTime), c.shown) << c.waveTime;
  }
}

TEST(HudFormulasTest, CoopWavesEarnTheUsualOrTheOddPoints) {
  const List<Ref<LibCoopWaveBpPoints>> points{
      Share(LibCoopWaveBpPoints{.wave = 1, .bpPoints = 10}),
      Share(LibCoopWaveBpPoints{.wave = 3, .bpPoints = 25})};
  EXPECT_EQ(CoopWavePoints(points, 0), 0);
  EXPECT_EQ(CoopWavePoints({}, 0), 0);
  // Waves 0 to 2 earn 10 each, and the odd wave 3 the second entry's 25.
  EXPECT_EQ(CoopWavePoints(points, 4), 55);
  EXPECT_EQ(CoopWavePoints({points[0]}, 3), 30);
}

TEST(HudFormulasTest, ThePingLampFollowsTheMeanOfThePings) {
  EXPECT_FALSE(PingMean({}).has_value());
  EXPECT_DOUBLE_EQ(*PingMean({50, 70}), 60);
  const Color green{0, 1, 0, 0.5f};
  const Color yellow{1, 0.92156863f, 0.015686275f, 0.5f};
  const Color red{1, 0, 0, 0.5f};
  EXPECT_EQ(PingColor(60), green);  // 60 is not above 60
  EXPECT_EQ(PingColor(61), yellow);
  EXPECT_EQ(PingColor(120), yellow);
  EXPECT_EQ(PingColor(130), red);
}

TEST(HudFormulasTest, TheWheelFlashesEachFrameAsThePointerPassesIt) {
  // Six frames, the boss at frame 2: the pointer ends at -(120 + 3 turns).
  WheelTicker ticker(6, 60);
  std::vector<int> ticks;
  for (float angle = 0; angle >= -1200; angle -= 7) {
    if (const int frame = ticker.Advance(angle); frame >= 0) {
      ticks.push_back(frame);
    }
  }
  ticks.push_back(ticker.Advance(-1200));
  std::erase(ticks, -1);
  ASSERT_EQ(ticks.size(), 20u);
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    EXPECT_EQ(ticks[i], static_cast<int>(i % 6));
  }
  EXPECT_EQ(ticks.back(), 1);

  // A step that passes two frames ticks once; the next steps catch up.
  WheelTicker jumpy(6, 60);
  EXPECT_EQ(jumpy.Advance(-0.5f), 0);
  EXPECT_EQ(jumpy.Advance(-130), 1);
  EXPECT_EQ(jumpy.Advance(-130), 2);
  EXPECT_EQ(jumpy.Advance(-130), -1);
}

}  // namespace
}  // namespace qx
