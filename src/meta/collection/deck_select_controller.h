// The deck picker: one toggle for each of the player's decks and the tiles of the chosen deck's
// towers, over the picture of the player's board. The deck menu, the battle tab, the leagues and
// the clan-war duel choose decks with it; the hall of fame shows another player's deck in it.
#pragma once

#include "ecs/profile/profile_context.h"
#include "engine/scene/behaviour.h"

namespace qx {

class Animator;
class Button;
class CopyDeckController;
class DeckTowerItem;
class Image;
class Label;
class Toggle;
class ToggleGroup;
struct Contexts;
struct DeckProfile;
struct TowerInfo;
struct TowerProfile;

// One deck's toggle, labelled with its number.
class DeckSelectToggle : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  // `action` runs each time the toggle turns on.
  void Init(std::string_view name, Action action);
  void OnTap(bool on);

  Toggle& toggle() const { return *_toggle; }
  Animator* animator() const { return _animator.get(); }

 protected:
  void OnCreate() override;

 private:
  Handle<Toggle> _toggle;
  Handle<Label> _text;
  OptionalHandle<Animator> _animator;
  Action _action;
};

class DeckSelectController : public Behaviour, public ICurrentBoardListener {
 public:
  using TowerAction = std::function<void(const Ref<TowerProfile>&)>;
  using DeckAction = std::function<void(const Ref<DeckProfile>&)>;
  using InfoAction = std::function<void(const Ref<TowerInfo>&)>;

  void BindFields(FieldBinder& fields) override;

  // A toggle for each of the player's decks. `onTap` runs for a tapped tile, `onDeck` for a deck
  // that was chosen; either may be empty.
  void Init(Contexts& contexts, TowerAction onTap, DeckAction onDeck);
  // Marks the current deck and shows its towers, without running `onDeck`.
  void Refresh(const Ref<DeckProfile>& currentDeck);
  // The first five towers of the deck; the tiles beyond its towers are hidden.
  void RefreshTowers(const Ref<DeckProfile>& deck);
  // Another player's deck, by library id and level.
  void InitTowers(Contexts& contexts, const List<Ref<TowerInfo>>& towers, InfoAction onTap);

  void OnCurrentBoard(ProfileEntity& entity, int value) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void CreateDeckSelectToggle(int index, Action action);
  void MarkSelected(int index);

  Handle<ToggleGroup> _deckSelectGroup;
  List<Handle<DeckSelectToggle>> _deckSelectToggles;
  List<Handle<DeckTowerItem>> _towerItems;
  OptionalHandle<Image> _boardBackIcon;
  OptionalHandle<Button> _copyDeckButton;
  OptionalHandle<CopyDeckController> _copyDeckController;

  Contexts* _contexts = nullptr;
  TowerAction _onTap;
  DeckAction _onDeck;
  List<Handle<DeckSelectToggle>> _deckToggles;
  bool _listening = false;
};

}  // namespace qx
