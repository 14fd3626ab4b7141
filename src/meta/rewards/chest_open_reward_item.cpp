/*
 * Shows one reward in its slot and flies it into place. Init switches on the looks whose list
 * holds the kind, Fill writes the reward's data into them, and Reveal runs the tweens. The kind is
 * stored in `_type` first, because Fill reads it from there.
 */
#include "meta/rewards/chest_open_reward_item.h"

#include "data/battle/lib_defender.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_cosmetics.h"
#include "data/player/tower_profile.h"
#include "engine/text/format.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/widget_tweens.h"
#include "meta/collection/collection_cards.h"
#include "meta/collection/deck_tower_item.h"
#include "meta/rewards/chest_reward_sprites.h"
#include "profile/profile_support.h"
#include "ui/framework/emoji_animation.h"
#include "ui/framework/library_icons.h"
#include "ui/framework/localization_text.h"

namespace qx {
namespace {

// Durations, except kPop, which is a scale. The move, the fade in and the swell share kFlight, and
// the empty look's delay and fade add up to the same time: 0.1 + 0.05 = 0.15.
constexpr float kFlight = 0.15f;
constexpr float kEmptyFade = 0.05f;
constexpr float kEmptyFadeDelay = 0.1f;
constexpr float kPop = 1.2f;
constexpr float kSettle = 0.05f;

}  // namespace

void ChestOpenRewardItem::ChestRewardItemValue::BindFields(FieldBinder& fields) {
  QX_BIND(fields, types, container, count, name, tower, defender, icon, skeletonGraphic);
}

QX_BEHAVIOUR(ChestOpenRewardItem);
QX_FIELDS(ChestOpenRewardItem, Behaviour, _values, _rewardTransform, _rewardCanvasGroup,
          _emptyCanvasGroup);

void ChestOpenRewardItem::Init(Contexts& contexts, ChestRewardItemType type,
                               const Ref<TowerProfile>& tower, const Ref<DefenderProfile>& defender,
                               int id, int count) {
  _type = type;
  _rewardTransform->SetAnchoredPosition({0, 0});
  // Each look is visited, so that one left on by an earlier Init is switched off again.
  for (const auto& look : _values) {
    const bool shown = look.types.Contains(type);
    look.container->SetActive(shown);
    if (shown) {
      Fill(contexts, look, tower, defender, id, count);
    }
  }
  if (type != ChestRewardItemType::EMPTY) {
    Reveal();
  }
}

// A look binds just the parts that it has, so each part is tested before use. A unit can also come
// without a profile or a library entry, and then its card or name keeps what it showed before.
void ChestOpenRewardItem::Fill(Contexts& contexts, const ChestRewardItemValue& look,
                               const Ref<TowerProfile>& tower, const Ref<DefenderProfile>& defender,
                               int id, int count) {
  const LibraryData& library = LibraryOf(contexts);
  if (ChestRewardKinds::IsTower(_type)) {
    if (look.count) {
      look.count->SetText(Format("x{0}", count));
    }
    if (look.tower && tower) {
      look.tower->Init(contexts, tower, {});
    }
    if (look.name && tower && tower->lib) {
      look.name->Set(tower->lib->title);
    }
  } else if (ChestRewardKinds::IsDefender(_type)) {
    if (look.count) {
      look.count->SetText(Format("x{0}", count));
    }
    if (look.defender && defender) {
      look.defender->Init(contexts, defender, {});
    }
    if (look.name && defender && defender->lib) {
      look.name->Set(defender->lib->title);
    }
  } else if (_type == ChestRewardItemType::GOLD || _type == ChestRewardItemType::CRYSTAL) {
    if (look.count) {
      look.count->SetNumber(count);
    }
  } else if (_type == ChestRewardItemType::EMOJI) {
    if (look.skeletonGraphic) {
      PlayEmoji(*look.skeletonGraphic, library.GetEmoji(id));
    }
  } else if (look.icon) {
    look.icon->SetSprite(ChestRewardSprites::CosmeticSprite(library, _type, id));
  }
}

void ChestOpenRewardItem::Reveal() {
  Node& content = _rewardTransform->node();
  // A tween still running on these would go on writing the same values as the new one.
  Tweens::Kill(&content);
  Tweens::Kill(&*_rewardCanvasGroup);
  Tweens::Kill(&*_emptyCanvasGroup);
  // From the middle of the screen, where the large panel shows the same reward.
  const Canvas* canvas = node().GetInParents<Canvas>();
  // Without a canvas the rect is zero and the flight starts from the origin. A screen of 1080 by
  // 1920 at (0, 0) gives (540, 960).
  const Rect screen = canvas ? RectTransform::Of(canvas->node())->screenRect() : Rect{};
  content.SetPosition(
      {screen.x + screen.width / 2, screen.y + screen.height / 2, content.position().z});
  // The end is the slot's own anchor, so the flight lands right wherever the grid has put the
  // slot.
  Tweens::AnchoredMove(*_rewardTransform, {0, 0}, kFlight).SetEase(Ease::OutQuad);
  _rewardCanvasGroup->SetAlpha(0);
  Tweens::Fade(*_rewardCanvasGroup, 1, kFlight).SetEase(Ease::OutQuad);
  Tweens::Fade(*_emptyCanvasGroup, 0, kEmptyFade).SetEase(Ease::OutCubic).SetDelay(kEmptyFadeDelay);
  // The swell to 1.2 lasts as long as the flight, so the reward shrinks back to 1 just after it
  // has landed.
  Tweens::Sequence(&content)
      .Append(Tweens::Scale(content, kPop, kFlight).SetEase(Ease::OutQuad))
      .Append(Tweens::Scale(content, 1, kSettle).SetEase(Ease::InQuad));
}

}  // namespace qx
