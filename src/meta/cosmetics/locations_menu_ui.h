// The boards page of the deck tab: the boards that the player owns, to fight on, and those to buy
// or to earn.
#pragma once

#include "engine/scene/template.h"
#include "ui/menu/menu_base_ui.h"

namespace qx {

class Button;
class Image;
class LocalizationText;
class LocationsMenuUi;
class PriceView;
class ProfileContext;
struct LibBoard;
struct LibraryData;

// One board: the template `LocationButton`.
class LocationButton : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(LocationsMenuUi& menu, Ref<LibBoard> board);
  // Its marks: chosen, or not owned and with its price or the way to earn it.
  void Refresh();
  int id() const;

  // Chooses an owned board, offers one to buy, or tells how another is earned.
  void Clicked();

 protected:
  void OnCreate() override;

 private:
  void Buy();

  Handle<Button> _button;
  Handle<Image> _icon;
  Handle<LocalizationText> _title;
  Handle<Node> _currentMark, _lockMark;
  Handle<PriceView> _price;

  Handle<LocationsMenuUi> _menu;
  Ref<LibBoard> _board;
  bool _buying = false;  // the server has not answered the purchase yet
};

class LocationsMenuUi : public MenuBaseUI {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts) override;
  // Lists anew what the player owns now.
  void Refresh() override;

  // Asks the server, and fights on the board once it agrees.
  void SetNewBoard(int id);

  // Owned ones first, then those that are not hidden, each in the library's order.
  static List<Ref<LibBoard>> BoardsToShow(const ProfileContext& profile,
                                          const LibraryData& library);
  static bool IsOwned(const ProfileContext& profile, int id);

  Contexts& contexts() const { return *_contexts; }

 private:
  void RefreshButtons();

  Handle<Node> _grid;
  Prefab<LocationButton> _buttonPrefab;

  Contexts* _contexts = nullptr;
};

}  // namespace qx
