// A tower of a finished battle's deck, by library id and level, and the row of a whole deck. They
// show decks that are not the player's own, so they read only the library.
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

class Image;
class Label;
struct TowerInfo;

class ResultTowerTile : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(int towerId, int level);

 private:
  Handle<Image> _towerIcon;
  Handle<Label> _levelText;
};

class ResultDeckRow : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  // One tile for each tower, in deck order; none for an empty or null list hides the row.
  void RefreshTowers(const List<Ref<TowerInfo>>& towers);
  void Clear();

 private:
  List<Handle<ResultTowerTile>> _towers;
};

}  // namespace qx
