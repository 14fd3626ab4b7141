/*
 * Turns a list of buff ids into a row of icons. Both Init overloads end in the one taking ids,
 * which clears the row, fills the icons from the front and hides the whole panel when no icon was
 * filled.
 */
#include "social/clanwar/clan_war_buffs_panel.h"

#include "data/battle/lib_buff.h"
#include "data/battle/library_data.h"
#include "data/player/user_statistic.h"
#include "ecs/contexts.h"
#include "engine/ui/image.h"
#include "platform/sprites_asset.h"

namespace qx {

QX_BEHAVIOUR(ClanWarBuffsPanel);
QX_FIELDS(ClanWarBuffsPanel, Behaviour, _buffIcons);

void ClanWarBuffsPanel::Init(const Contexts& contexts, const Ref<UserBuffs>& buffs) {
  Init(contexts, buffs ? buffs->buffs : List<std::int32_t>());
}

void ClanWarBuffsPanel::Init(const Contexts& contexts, const List<std::int32_t>& buffIds) {
  Clear();
  const GlobalContext& global = contexts.global;
  int shown = 0;
  if (global.hasLibrary()) {
    for (const std::int32_t id : buffIds) {
      const Ref<LibBuff> buff = global.library().library->GetBuff(id);
      // An id without a library buff uses up no icon: for ids 5, 9, 7 with 9 unknown, icons 0 and
      // 1 show 5 and 7. Ids beyond the last icon are dropped.
      if (buff && shown < std::ssize(_buffIcons)) {
        _buffIcons[shown]->SetSprite(SpritesAsset::GetSprite(buff->icon));
        _buffIcons[shown++]->SetActive(true);
      }
    }
  }
  SetActive(shown > 0);
}

void ClanWarBuffsPanel::Clear() {
  for (const auto& icon : _buffIcons) {
    icon->SetActive(false);
  }
}

}  // namespace qx
