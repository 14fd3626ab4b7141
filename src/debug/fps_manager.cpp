/*
 * Averages the frame rate over a ring of recent real frame times and writes it into a label.
 */
#include "debug/fps_manager.h"

#include <numeric>

#include "engine/scene/stage.h"
#include "engine/text/format.h"
#include "engine/ui/label.h"

namespace qx {

QX_BEHAVIOUR(FpsManager);

void FpsManager::OnUpdate() {
  _durations[_framesSeen++ % kFramesKept] = stage().realDeltaTime();
  const float seconds = std::accumulate(_durations.begin(), _durations.end(), 0.0f);
  // Until the ring is full, the frames seen are counted: 3 frames in 0.06 s give 50.
  _fps = seconds > 0 ? static_cast<float>(std::min(_framesSeen, kFramesKept)) / seconds : 0;
}

QX_BEHAVIOUR(FpsCounter, Label);

void FpsCounter::OnUpdate() {
  node().Require<Label>().SetText(Format("{0:0} FPS", FpsManager::Instance().FPS()));
}

}  // namespace qx
