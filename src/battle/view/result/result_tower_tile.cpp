/*
 * Fills a row of tower tiles from a deck, looking up each icon in the shared library by tower id.
 */
#include "battle/view/result/result_tower_tile.h"

#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/player/tower_info.h"
#include "ecs/contexts.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/sprites_asset.h"
#include "ui/framework/localization_text.h"

namespace qx {

QX_BEHAVIOUR(ResultTowerTile);
QX_FIELDS(ResultTowerTile, Behaviour, _towerIcon, _levelText);

void ResultTowerTile::Init(int towerId, int level) {
  const GlobalContext& global = Contexts::sharedInstance().global;
  const Ref<LibTower> tower =
      global.hasLibrary() ? global.library().library->GetTower(towerId) : nullptr;
  // A tower that the library does not know loses its icon but keeps its level text.
  _towerIcon->SetActive(tower != nullptr);
  if (tower) {
    _towerIcon->SetSprite(SpritesAsset::GetSprite(tower->icon));
  }
  _levelText->SetText(Localize("str_lv", level));
}

QX_BEHAVIOUR(ResultDeckRow);
QX_FIELDS(ResultDeckRow, Behaviour, _towers);

void ResultDeckRow::RefreshTowers(const List<Ref<TowerInfo>>& towers) {
  Clear();
  // Towers beyond the number of tiles are dropped. A null entry leaves its own tile hidden, so the
  // towers after it keep their places.
  for (int i = 0; i < std::ssize(towers) && i < std::ssize(_towers); ++i) {
    if (towers[i]) {
      _towers[i]->Init(towers[i]->id, towers[i]->level);
      _towers[i]->SetActive(true);
    }
  }
  SetActive(!towers.empty());
}

void ResultDeckRow::Clear() {
  for (const auto& tower : _towers) {
    tower->SetActive(false);
  }
  SetActive(false);
}

}  // namespace qx
