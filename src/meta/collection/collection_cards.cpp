#include "meta/collection/collection_cards.h"

namespace qx {

QX_BEHAVIOUR(UnlockedTowerItem);
QX_BEHAVIOUR(LockedTowerItem);
QX_BEHAVIOUR(DefenderUnlockedDeckItem);
QX_BEHAVIOUR(DefenderLockedDeckItem);

// PENDING: the cards, with the deck menu
void UnlockedTowerItem::Init(Contexts&, Ref<TowerProfile>, Action) {}
void UnlockedTowerItem::RefreshProgress() {}
void LockedTowerItem::Init(Contexts&, Ref<LibTower>, Action, bool) {}
void DefenderUnlockedDeckItem::Init(Contexts&, Ref<DefenderProfile>, Action) {}
void DefenderUnlockedDeckItem::RefreshProgress() {}
void DefenderLockedDeckItem::Init(Contexts&, Ref<LibDefender>, Action) {}

}  // namespace qx
