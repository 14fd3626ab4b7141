/*
 * Plays the bubble as a single tween sequence over a group's alpha and a node's scale, both of
 * which start at zero. An unknown emoji returns before anything is touched, so a bubble already
 * showing runs on.
 */
#include "battle/view/hud/emoji_show.h"

#include "battle/core/rules.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_cosmetics.h"
#include "ecs/contexts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widget_tweens.h"
#include "ui/framework/emoji_animation.h"
#include "ui/framework/library_icons.h"

namespace qx {
namespace {

constexpr float kFadeTime = 0.3f;
constexpr float kSwell = 1.1f;

}  // namespace

QX_BEHAVIOUR(EmojiShow);
QX_FIELDS(EmojiShow, Behaviour, _group, _bubble, _emojiImage, duration);

void EmojiShow::OnCreate() {
  _group->SetAlpha(0);
  _bubble->SetLocalScale(0);
}

void EmojiShow::Show(Contexts& contexts, int emojiId) {
  const Ref<LibEmoji> emoji = Rules::Library(contexts).GetEmoji(emojiId);
  if (!emoji) {
    return;
  }
  PlayEmoji(*_emojiImage, *emoji);
  // The old tweens must stop before the reset, or they would go on writing alpha and scale against
  // the new sequence.
  _sequence.Kill();
  Tweens::Kill(_group.get());
  Tweens::Kill(&*_bubble);
  _group->SetAlpha(0);
  _bubble->SetLocalScale(0);
  // Each Join runs beside the Append before it. With a duration of 2 the bubble takes 0.3 seconds
  // to appear, swells slowly from 1 to 1.1 over 2 seconds and takes 0.3 to vanish, 2.6 in all.
  _sequence = Tweens::Sequence(this)
                  .Append(Tweens::Fade(*_group, 1, kFadeTime))
                  .Join(Tweens::Scale(*_bubble, 1, kFadeTime).SetEase(Ease::OutBack))
                  .Append(Tweens::Scale(*_bubble, kSwell, duration).SetEase(Ease::InOutSine))
                  .Append(Tweens::Fade(*_group, 0, kFadeTime))
                  .Join(Tweens::Scale(*_bubble, 0, kFadeTime).SetEase(Ease::InBack));
}

}  // namespace qx
