// An emoji's animation, played in the image on its node: `<Image behaviour="EmojiAnimation"/>`.
// Its frames are the sprites named after the animation, the first by the name itself and the next
// ones by the name with "_1", "_2", ... after it, shown in turn; art with one frame stands still.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/signal.h"
#include "engine/render/sprite.h"
#include "engine/scene/behaviour.h"

namespace qx {

class EmojiAnimation : public Behaviour {
 public:
  static constexpr float kFrameSeconds = 0.2f;
  static constexpr int kMaxFrames = 8;

  // Stops the animation; the image keeps what it shows.
  void Initialize();
  // Starts the animation `name` from its first frame on `track`, the only one there is. With
  // `loop` it goes round; without, it stays on its last frame.
  void SetAnimation(int track, std::string_view name, bool loop);

  const std::string& animationName() const { return _name; }
  bool loops() const { return _loop; }
  int frame() const { return _frame; }
  int frameCount() const { return static_cast<int>(_frames.size()); }
  // Seconds of one run through the frames.
  float length() const { return kFrameSeconds * static_cast<float>(frameCount()); }
  // Until a run without `loop` has shown its last frame for its time.
  bool isPlaying() const { return !_frames.empty() && !_finished; }

  // At the end of each run: once for an animation without `loop`, every round for one with it.
  Signal<> onComplete;

 protected:
  void OnUpdate() override;

 private:
  void ShowFrame(int frame);

  std::string _name;
  std::vector<Sprite> _frames;
  bool _loop = false;
  bool _finished = false;
  float _time = 0;
  int _frame = 0;
};

}  // namespace qx
