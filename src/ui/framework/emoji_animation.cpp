#include "ui/framework/emoji_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/stage.h"
#include "engine/ui/image.h"
#include "platform/sprites_asset.h"

namespace qx {

QX_BEHAVIOUR(EmojiAnimation, Image);

void EmojiAnimation::Initialize() {
  _name.clear();
  _frames.clear();
  _finished = false;
  _time = 0;
  _frame = 0;
}

void EmojiAnimation::SetAnimation(int /*track*/, std::string_view name, bool loop) {
  Initialize();
  _name = name;
  _loop = loop;
  // The first frame is required, so that missing art is told as any missing sprite is.
  _frames.push_back(SpritesAsset::GetSprite(name));
  for (int next = 1; next < kMaxFrames; ++next) {
    const Sprite frame = Service<SpriteLibrary>().Find(_name + "_" + std::to_string(next));
    if (!frame) {
      break;
    }
    _frames.push_back(frame);
  }
  ShowFrame(0);
}

void EmojiAnimation::OnUpdate() {
  if (!isPlaying()) {
    return;
  }
  // In real time: a paused game does not stop the emojis.
  _time += stage().realDeltaTime();
  const bool completed = _time >= length();
  if (completed && _loop) {
    _time = std::fmod(_time, length());
  }
  _finished = completed && !_loop;
  const int step = static_cast<int>(std::floor(_time / kFrameSeconds));
  const int frame = _loop ? step % frameCount() : std::min(step, frameCount() - 1);
  if (frame != _frame) {
    ShowFrame(frame);
  }
  // Last: a subscriber may start another animation.
  if (completed) {
    onComplete.Emit();
  }
}

void EmojiAnimation::ShowFrame(int frame) {
  _frame = frame;
  node().Require<Image>().SetSprite(_frames[frame]);
}

}  // namespace qx
