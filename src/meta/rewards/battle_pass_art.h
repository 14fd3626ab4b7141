// The season's battle pass as its offers show it: the pass's picture sways one way with the
// season's emoji playing beside it, and another way alone.
#pragma once

namespace qx {

class Animator;
class EmojiAnimation;
class Image;
class Node;
struct Contexts;
struct LibBattlePassSeason;

// A view without `passImage` or `bpAnimation` skips it; without a season the pass is alone.
void ShowBattlePassArt(const Contexts& contexts, const LibBattlePassSeason* season,
                       Image* passImage, Animator* bpAnimation, Node& emojiObject,
                       EmojiAnimation& emojiAnimation);

}  // namespace qx
