#include "meta/collection/deck_tower_item.h"

namespace qx {

QX_BEHAVIOUR(DeckTowerItem);
QX_BEHAVIOUR(DeckProgressViewUI);

// PENDING: the tile and the row, with the deck menu
void DeckTowerItem::Init(Contexts&, Ref<TowerProfile>, Action) {}
void DeckTowerItem::Init(Contexts&, int, int, Action) {}
void DeckTowerItem::RefreshLevel() {}
void DeckProgressViewUI::SetContexts(Contexts&) {}
void DeckProgressViewUI::RefreshTowers(const List<Ref<TowerInfo>>&, Contexts*) {}
void DeckProgressViewUI::RefreshTowers(const List<Ref<TowerProfile>>&, Contexts*) {}
void DeckProgressViewUI::Clear() {}

}  // namespace qx
