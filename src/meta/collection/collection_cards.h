// The cards of the collection lists: an owned tower or defender with its level and its pieces
// towards the next level, and one that the player can see but does not own yet. The deck menu,
// the info popups, the buy popup and the chest opening show them.
#pragma once

#include "data/battle/rarity_type.h"
#include "engine/scene/behaviour.h"

namespace qx {

class Button;
class Image;
class Label;
class ProgressView;
struct Contexts;
struct DefenderProfile;
struct LibDefender;
struct LibTower;
struct TowerProfile;

class UnlockedTowerItem : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  // `action` runs on a tap; none makes the card a plain picture.
  void Init(Contexts& contexts, Ref<TowerProfile> profile, Action action);
  void RefreshProgress();

  const Ref<TowerProfile>& profile() const { return _profile; }

 protected:
  void OnCreate() override;

 private:
  OptionalHandle<Button> _button;
  Handle<Label> _levelText;
  Handle<Image> _icon;
  Handle<ProgressView> _progress;
  Contexts* _contexts = nullptr;
  Action _action;
  Ref<TowerProfile> _profile;
};

class LockedTowerItem : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  // The battleUi flag changes nothing; callers of the battle screens pass it.
  void Init(Contexts& contexts, Ref<LibTower> lib, Action action, bool battleUi);

 protected:
  void OnCreate() override;

 private:
  OptionalHandle<Button> _button;
  Handle<Label> _levelText;
  Handle<Image> _icon;
  Contexts* _contexts = nullptr;
  Action _action;
};

class DefenderUnlockedDeckItem : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, Ref<DefenderProfile> profile, Action action);
  void RefreshProgress();

  const Ref<DefenderProfile>& profile() const { return _profile; }

 protected:
  void OnCreate() override;

 private:
  OptionalHandle<Button> _button;
  Handle<Label> _levelText;
  OptionalHandle<Label> _nameText;
  Handle<Image> _icon;
  Handle<Image> _roundIcon;
  Handle<ProgressView> _progress;
  Contexts* _contexts = nullptr;
  Action _action;
  Ref<DefenderProfile> _profile;
};

class DefenderLockedDeckItem : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, Ref<LibDefender> lib, Action action);

 protected:
  void OnCreate() override;

 private:
  OptionalHandle<Button> _button;
  Handle<Image> _icon;
  Handle<Image> _roundIcon;
  Handle<Label> _levelText;
  Contexts* _contexts = nullptr;
  Action _action;
};

// The level line of every tower and defender view: "str_class" with the level, in the colour of
// the rarity.
void ShowClass(Label& label, const Contexts& contexts, RarityType rarity, int level);

}  // namespace qx
