// A player's emoji bubble: it pops up with the emoji playing, holds it for a while and shrinks
// away.
#pragma once

#include "engine/scene/behaviour.h"
#include "engine/tween/tween.h"

namespace qx {

class CanvasGroup;
class EmojiAnimation;
struct Contexts;

class EmojiShow : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  // A new emoji restarts the bubble.
  void Show(Contexts& contexts, int emojiId);

  float duration = 2;  // seconds that it holds

 protected:
  void OnCreate() override;

 private:
  Handle<CanvasGroup> _group;
  Handle<Node> _bubble;
  Handle<EmojiAnimation> _emojiImage;
  Tween _sequence;
};

}  // namespace qx
