/*
 * Fills tower tiles, and rows of them, from one of two sources: the profile of an owned tower, or
 * a bare library id and level. A row first clears its tiles, then calls Init on a tile for each
 * usable entry and turns that tile on. Init notes which source it used; RefreshLevel reads that
 * note both at the end of Init and on a language change, so the level text can be rebuilt without
 * the caller.
 */
#include "meta/collection/deck_tower_item.h"

#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/player/tower_info.h"
#include "data/player/tower_profile.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/sprites_asset.h"
#include "profile/profile_support.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/status_views.h"

namespace qx {

std::string DeckTowerName(int id) {
  return "DeckTower" + std::to_string(id);
}

QX_BEHAVIOUR(DeckTowerItem);
QX_FIELDS(DeckTowerItem, Behaviour, _button, _levelText, _icon, _progress);

void DeckTowerItem::OnCreate() {
  // Contexts already given by an earlier Init are kept; the shared instance is only the fallback.
  if (!_contexts) {
    _contexts = &Contexts::sharedInstance();
  }
  if (_button) {
    _button->onClick.Connect(this, [this] {
      // A copy is run because the action may call Init on this tile, which replaces _action while
      // it is still running. An empty action makes the tap do nothing.
      if (Action run = _action) {
        run();
      }
    });
  }
}

void DeckTowerItem::OnEnable() {
  Contexts::sharedInstance().global.languageEntity()->AddLanguageListener(this);
}

void DeckTowerItem::OnDisable() {
  Contexts::sharedInstance().global.languageEntity()->RemoveLanguageListener(this);
}

void DeckTowerItem::Init(Contexts& contexts, Ref<TowerProfile> profile, Action action) {
  _contexts = &contexts;
  _action = std::move(action);
  _profile = std::move(profile);
  _filledById = false;
  const LibTower& lib = *_profile->lib;
  _levelText->SetColor(LibraryOf(contexts).globals->RarityColor(lib.rarity));
  _icon->SetActive(true);
  _icon->SetSprite(SpritesAsset::GetSprite(lib.icon));
  if (_progress) {
    _progress->SetActive(true);
    const LibGlobals& globals = *LibraryOf(contexts).globals;
    // The bar sets the owned pieces against the piece cost: 30 pieces at a cost of 50 give Set(30,
    // 50). The top level is passed as a flag of its own.
    _progress->Set(static_cast<float>(_profile->pieces),
                   static_cast<float>(globals.GetPieceCost(*_profile)), _profile->IsMaxLevel());
  }
  RefreshLevel();
}

void DeckTowerItem::Init(Contexts& contexts, int id, int level, Action action) {
  _contexts = &contexts;
  _action = std::move(action);
  // RefreshLevel prefers the profile, so a tile reused after an owned level 7 tower would still
  // show 7 here if the profile stayed.
  _profile = nullptr;
  _level = level;
  _filledById = true;
  // The gallery shows results without game data.
  const Ref<LibTower> lib =
      contexts.global.hasLibrary() ? LibraryOf(contexts).GetTower(id) : nullptr;
  // An unknown id hides the icon, yet the level is still written, in whatever colour the label
  // had.
  _icon->SetActive(lib != nullptr);
  if (lib) {
    _levelText->SetColor(LibraryOf(contexts).globals->RarityColor(lib->rarity));
    _icon->SetSprite(SpritesAsset::GetSprite(lib->icon));
  }
  if (_progress) {
    _progress->SetActive(false);
  }
  RefreshLevel();
}

void DeckTowerItem::RefreshLevel() {
  // A tile that no Init has filled has no level yet, so a language change leaves its text alone.
  if (_profile || _filledById) {
    _levelText->SetText(Localize("str_class", _profile ? _profile->level : _level));
  }
}

QX_BEHAVIOUR(DeckProgressViewUI);
QX_FIELDS(DeckProgressViewUI, Behaviour, _towers);

Contexts& DeckProgressViewUI::contexts() {
  return _contexts ? *_contexts : Contexts::sharedInstance();
}

void DeckProgressViewUI::RefreshTowers(const List<Ref<TowerInfo>>& towers, Contexts* contexts) {
  Clear();
  _towerProfiles = towers;
  SetActive(!towers.empty());
  if (contexts) {
    _contexts = contexts;
  }
  for (int i = 0; i < towers.count() && i < _towers.count(); ++i) {
    // A null entry leaves its tile hidden; later towers keep their own positions and do not move
    // up.
    if (const Ref<TowerInfo>& tower = towers[i]) {
      _towers[i]->Init(this->contexts(), tower->id, tower->level, {});
      _towers[i]->node().SetName(DeckTowerName(tower->id));
      _towers[i]->SetActive(true);
    }
  }
}

void DeckProgressViewUI::RefreshTowers(const List<Ref<TowerProfile>>& towers, Contexts* contexts) {
  Clear();
  if (contexts) {
    _contexts = contexts;
  }
  SetActive(true);
  for (int i = 0; i < towers.count() && i < _towers.count(); ++i) {
    const Ref<TowerProfile>& tower = towers[i];
    // Init reads the profile's lib without a check, so entries lacking one must be skipped here.
    if (tower && tower->lib) {
      _towers[i]->Init(this->contexts(), tower, {});
      _towers[i]->node().SetName(DeckTowerName(tower->lib->id));
      _towers[i]->SetActive(true);
    }
  }
}

void DeckProgressViewUI::Clear() {
  _towerProfiles = {};
  for (const auto& tower : _towers) {
    tower->SetActive(false);
  }
  SetActive(false);
}

}  // namespace qx
