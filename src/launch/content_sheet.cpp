#include "data/battle/lib_monster.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "ecs/contexts.h"
#include "engine/text/text.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "launch/chest_open_sample.h"
#include "platform/sprites_asset.h"
#include "ui/framework/localization_text.h"

namespace qx {

// One picture of a sheet, with its name and what kind it is.
class SheetCell : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override { QX_BIND(fields, _icon, _nameText, _kindText); }

  void Init(std::int32_t icon, std::int32_t title, const String& name, std::string_view kind) {
    _icon->SetSprite(SpritesAsset::GetSprite(icon));
    _nameText->SetText(title ? Localize(title) : std::string(name.c_str()));
    _kindText->SetText(Text::Replace(Text::ToLower(kind), "_", " "));
  }

 private:
  Handle<Image> _icon;
  Handle<Label> _nameText;
  Handle<Label> _kindText;
};

QX_BEHAVIOUR(SheetCell);

namespace {

// Escorts and the defenders' figures wear the view of another record, and only that one has an
// icon: so each view shows once, as the first of its records that has an icon, in library order.
List<Ref<LibMonster>> OnePerView(const List<Ref<LibMonster>>& monsters) {
  List<Ref<LibMonster>> shown;
  for (const Ref<LibMonster>& monster : monsters) {
    const auto sameView = [&](const Ref<LibMonster>& other) {
      return other->assetBundleId == monster->assetBundleId;
    };
    if (!shown.Find(sameView)) {
      const Ref<LibMonster> withIcon = monsters.Find(
          [&](const Ref<LibMonster>& other) { return sameView(other) && other->icon != 0; });
      shown.push_back(withIcon ? withIcon : monster);
    }
  }
  return shown;
}

}  // namespace

// A sheet of the game data, to look at: every tower (`kind="towers"`), or every monster view, the
// defenders' among them (`kind="monsters"`), in library order. It reads the library, so new
// content shows without a change here.
class ContentSheet : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override { QX_BIND(fields, _kind, _grid, _cellPrefab); }

 protected:
  void OnCreate() override {
    const LibraryData& library = EnsureLibrary(Contexts::sharedInstance());
    if (_kind == "towers") {
      for (const Ref<LibTower>& tower : library.towers) {
        _cellPrefab.Instantiate(*_grid).Init(tower->icon, tower->title, tower->name,
                                             EnumName(tower->rarity));
      }
    } else {
      Check(_kind == "monsters", "a sheet shows towers or monsters, not {}", _kind);
      for (const Ref<LibMonster>& monster : OnePerView(library.monsters)) {
        _cellPrefab.Instantiate(*_grid).Init(monster->icon, monster->title, monster->name,
                                             EnumName(monster->type));
      }
    }
  }

 private:
  std::string _kind;
  Handle<Node> _grid;
  Prefab<SheetCell> _cellPrefab;
};

QX_BEHAVIOUR(ContentSheet);

}  // namespace qx
