// A tower tile of a deck, and the row of a whole deck: the deck picker, battle results, chest
// openings and battle statistics show towers with them.
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

struct Contexts;
struct TowerInfo;
struct TowerProfile;

class DeckTowerItem : public Behaviour {
 public:
  // An owned tower, with its progress when the tile has a bar.
  void Init(Contexts& contexts, Ref<TowerProfile> profile, Action action);
  // A tower known by library id and level only, such as one of another player's deck.
  void Init(Contexts& contexts, int id, int level, Action action);
  void RefreshLevel();
  // PENDING: the tile's fields and look, with the deck menu
};

class DeckProgressViewUI : public Behaviour {
 public:
  void SetContexts(Contexts& contexts);
  // The row is hidden for a null or empty list. It holds a copy of the list.
  void RefreshTowers(const List<Ref<TowerInfo>>& towers, Contexts* contexts = nullptr);
  void RefreshTowers(const List<Ref<TowerProfile>>& towers, Contexts* contexts = nullptr);
  void Clear();
  // PENDING: the row's fields, with the deck menu
};

}  // namespace qx
