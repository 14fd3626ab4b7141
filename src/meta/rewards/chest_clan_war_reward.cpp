/*
 * Shows a chest's icon and optional count, and hands the chest to the caller's action on a tap.
 */
#include "meta/rewards/chest_clan_war_reward.h"

#include "data/meta/lib_chest.h"
#include "engine/text/format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/sprites_asset.h"

namespace qx {

QX_BEHAVIOUR(ChestClanWarReward);
QX_FIELDS(ChestClanWarReward, Widget, icon, countText, button);

void ChestClanWarReward::OnCreate() {
  // Connected once here; the lambda reads the members at tap time, so a later Init changes what a
  // tap does.
  button->onClick.Connect(this, [this] {
    if (_onClick) {
      _onClick(_chest);
    }
  });
}

void ChestClanWarReward::Init(Contexts&, Ref<LibChest> chest, int count, bool showCount,
                              bool showAfter1, ChestAction onClick) {
  _chest = std::move(chest);
  _onClick = std::move(onClick);
  // `chest` must not be null.
  icon->SetSprite(SpritesAsset::GetSprite(_chest->icon));
  countText->SetActive(showCount || (showAfter1 && count > 1));
  countText->SetText(Format("x{0}", count));
}

}  // namespace qx
