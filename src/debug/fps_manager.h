// Measures the frame rate over the last few seconds of real time.
#pragma once

#include <array>

#include "engine/scene/sole_instance.h"

namespace qx {

class FpsManager : public SoleInstance<FpsManager> {
 public:
  // 0 before the first frame.
  float FPS() const { return _fps; }

 protected:
  void OnUpdate() override;

 private:
  static constexpr std::size_t kFramesKept = 300;

  std::array<float, kFramesKept> _durations{};
  std::size_t _framesSeen = 0;
  float _fps = 0;
};

// Shows it in the label on its node.
class FpsCounter : public Behaviour {
 protected:
  void OnUpdate() override;
};

}  // namespace qx
