/*
 * Shows a boss by title and icon, and recognises it later by the icon's sprite alone, so bosses
 * that share an icon count as the same.
 */
#include "battle/view/hud/next_boss_badge.h"

#include "data/battle/lib_monster.h"
#include "engine/ui/image.h"
#include "platform/sprites_asset.h"
#include "ui/framework/localization_text.h"

namespace qx {

QX_BEHAVIOUR(NextBossBadge);
QX_FIELDS(NextBossBadge, Behaviour, _icon, _title);

void NextBossBadge::Show(const LibMonster& boss) {
  SetActive(true);
  _title->Set(boss.title);
  _icon->SetSprite(SpritesAsset::GetSprite(boss.icon));
}

bool NextBossBadge::Shows(const LibMonster& boss) const {
  // A hidden badge matches no boss, though its last icon stays set.
  return node().activeSelf() && _icon->sprite() == SpritesAsset::GetSprite(boss.icon);
}

}  // namespace qx
