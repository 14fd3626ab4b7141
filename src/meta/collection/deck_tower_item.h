// A tower tile of a deck, and the row of a whole deck: the deck picker, battle results, chest
// openings and battle statistics show towers with them.
#pragma once

#include "ecs/global/global_context.h"
#include "engine/scene/behaviour.h"

namespace qx {

class Button;
class Image;
class Label;
class ProgressView;
struct Contexts;
struct TowerInfo;
struct TowerProfile;

class DeckTowerItem : public Behaviour, public ILanguageListener {
 public:
  void BindFields(FieldBinder& fields) override;

  // An owned tower, with its progress when the tile has a bar.
  void Init(Contexts& contexts, Ref<TowerProfile> profile, Action action);
  // A tower known by library id and level only, such as one of another player's deck. It forgets
  // the profile that it showed before.
  void Init(Contexts& contexts, int id, int level, Action action);
  void RefreshLevel();

  const Ref<TowerProfile>& profile() const { return _profile; }

  void OnLanguage(GlobalEntity&, int) override { RefreshLevel(); }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  OptionalHandle<Button> _button;
  Handle<Label> _levelText;
  Handle<Image> _icon;
  OptionalHandle<ProgressView> _progress;
  Contexts* _contexts = nullptr;
  Action _action;
  Ref<TowerProfile> _profile;
  int _level = 0;  // of a tile filled by id
  bool _filledById = false;
};

class DeckProgressViewUI : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  // The row is hidden for a null or empty list. It holds a copy of the list. Towers beyond the
  // tiles are not shown.
  void RefreshTowers(const List<Ref<TowerInfo>>& towers, Contexts* contexts = nullptr);
  void RefreshTowers(const List<Ref<TowerProfile>>& towers, Contexts* contexts = nullptr);
  void Clear();

  const List<Ref<TowerInfo>>& shown() const { return _towerProfiles; }

 private:
  Contexts& contexts();

  List<Handle<DeckTowerItem>> _towers;
  List<Ref<TowerInfo>> _towerProfiles;
  Contexts* _contexts = nullptr;
};

// The name by which a deck's tile is found: "DeckTower" and the tower's id.
std::string DeckTowerName(int id);

}  // namespace qx
