/*
 * Draws a season's pass, with one emoji lookup deciding both the looping animation and whether the
 * emoji shows, so the two agree.
 */
#include "meta/rewards/battle_pass_art.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_battle_pass.h"
#include "data/meta/lib_cosmetics.h"
#include "engine/anim/animator.h"
#include "engine/ui/image.h"
#include "platform/sprites_asset.h"
#include "profile/profile_support.h"
#include "ui/framework/library_icons.h"

namespace qx {
namespace {

constexpr char kWithEmoji[] = "animation";
constexpr char kAlone[] = "animation2";

}  // namespace

void ShowBattlePassArt(const Contexts& contexts, const LibBattlePassSeason* season,
                       Image* passImage, Animator* bpAnimation, Node& emojiObject,
                       EmojiAnimation& emojiAnimation) {
  // Null without a season as well as when the lookup finds nothing, so both cases play the pass
  // alone.
  const Ref<LibEmoji> emoji = season ? LibraryOf(contexts).GetEmoji(season->emojiId) : nullptr;
  if (passImage && season) {
    passImage->SetSprite(SpritesAsset::GetSprite(season->iconFull));
  }
  if (bpAnimation) {
    bpAnimation->Play(emoji ? kWithEmoji : kAlone, /*loop=*/true);
  }
  // Set on both paths, so a view drawn again without an emoji hides the earlier one.
  emojiObject.SetActive(emoji != nullptr);
  if (emoji) {
    PlayEmoji(emojiAnimation, *emoji);
  }
}

}  // namespace qx
