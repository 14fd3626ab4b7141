/*
 * Fills the collection's cards for towers and defenders, unlocked or locked. `OnCreate` ties a
 * card's button to its `_action` member, and `Init` sets that member, the class label and the
 * pictures. Unlocked cards hold a profile and show its level and progress, which `RefreshProgress`
 * can draw again later; locked ones show the library's start level and have no progress.
 */
#include "meta/collection/collection_cards.h"

#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/player/tower_profile.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/sprites_asset.h"
#include "profile/profile_support.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/status_views.h"

namespace qx {
namespace {

// The handler holds a reference to `action`, not its value, so a tap runs whatever the card's
// member holds at that moment: `Init` can replace the action without connecting again. Hence the
// caller must pass a member that lives as long as the connection, never a temporary. A card
// without a button connects nothing, and an empty action makes the tap do nothing.
void ConnectTap(const Behaviour& card, const OptionalHandle<Button>& button, const Action& action) {
  if (button) {
    // A copy, since the action may fill the card anew.
    button->onClick.Connect(&card, [&action] {
      if (Action run = action) {
        run();
      }
    });
  }
}

Color RarityColorOf(const Contexts& contexts, RarityType rarity) {
  return LibraryOf(contexts).globals->RarityColor(rarity);
}

}  // namespace

// Writes the level into the localized class text and tints the label by rarity.
void ShowClass(Label& label, const Contexts& contexts, RarityType rarity, int level) {
  label.SetText(Localize("str_class", level));
  label.SetColor(RarityColorOf(contexts, rarity));
}

QX_BEHAVIOUR(UnlockedTowerItem);
QX_FIELDS(UnlockedTowerItem, Behaviour, _button, _levelText, _icon, _progress);

void UnlockedTowerItem::OnCreate() {
  ConnectTap(*this, _button, _action);
}

// The profile is moved into the member first, so everything after reads `_profile`; the parameter
// is empty by then.
void UnlockedTowerItem::Init(Contexts& contexts, Ref<TowerProfile> profile, Action action) {
  _contexts = &contexts;
  _action = std::move(action);
  _profile = std::move(profile);
  ShowClass(*_levelText, contexts, _profile->lib->rarity, _profile->level);
  _icon->SetSprite(SpritesAsset::GetSprite(_profile->lib->icon));
  RefreshProgress();
}

// Needs an earlier `Init`, since it reads `_contexts` and `_profile`. It sets pieces held against
// the piece cost that the globals give for this profile, so a change in either shows only once
// this is called.
void UnlockedTowerItem::RefreshProgress() {
  const LibGlobals& globals = *LibraryOf(*_contexts).globals;
  _progress->Set(static_cast<float>(_profile->pieces),
                 static_cast<float>(globals.GetPieceCost(*_profile)), _profile->IsMaxLevel());
}

QX_BEHAVIOUR(LockedTowerItem);
QX_FIELDS(LockedTowerItem, Behaviour, _button, _levelText, _icon);

void LockedTowerItem::OnCreate() {
  ConnectTap(*this, _button, _action);
}

void LockedTowerItem::Init(Contexts& contexts, Ref<LibTower> lib, Action action,
                           bool /*battleUi*/) {
  _contexts = &contexts;
  _action = std::move(action);
  ShowClass(*_levelText, contexts, lib->rarity, lib->startLevel);
  _icon->SetSprite(SpritesAsset::GetSprite(lib->icon));
}

QX_BEHAVIOUR(DefenderUnlockedDeckItem);
QX_FIELDS(DefenderUnlockedDeckItem, Behaviour, _button, _levelText, _nameText, _icon, _roundIcon,
          _progress);

void DefenderUnlockedDeckItem::OnCreate() {
  ConnectTap(*this, _button, _action);
}

void DefenderUnlockedDeckItem::Init(Contexts& contexts, Ref<DefenderProfile> profile,
                                    Action action) {
  _contexts = &contexts;
  _action = std::move(action);
  _profile = std::move(profile);
  const LibDefender& lib = *_profile->lib;
  ShowClass(*_levelText, contexts, lib.rarity, _profile->level);
  _icon->SetSprite(SpritesAsset::GetSprite(lib.icon));
  _roundIcon->SetColor(RarityColorOf(contexts, lib.rarity));
  // The name label is optional, unlike the class label and the icons, which are used unchecked.
  if (_nameText) {
    _nameText->SetText(Localize(std::string_view(lib.name)));
  }
  RefreshProgress();
}

// Draws the class label again along with the progress, so a level that changed in the shared
// profile shows without another `Init`.
void DefenderUnlockedDeckItem::RefreshProgress() {
  ShowClass(*_levelText, *_contexts, _profile->lib->rarity, _profile->level);
  const LibGlobals& globals = *LibraryOf(*_contexts).globals;
  _progress->Set(static_cast<float>(_profile->pieces),
                 static_cast<float>(globals.GetDefenderPieceCost(*_profile)),
                 _profile->IsMaxLevel());
}

QX_BEHAVIOUR(DefenderLockedDeckItem);
QX_FIELDS(DefenderLockedDeckItem, Behaviour, _button, _icon, _roundIcon, _levelText);

void DefenderLockedDeckItem::OnCreate() {
  ConnectTap(*this, _button, _action);
}

// `lib` is only read here and not kept, so showing other data takes another `Init`.
void DefenderLockedDeckItem::Init(Contexts& contexts, Ref<LibDefender> lib, Action action) {
  _contexts = &contexts;
  _action = std::move(action);
  _icon->SetSprite(SpritesAsset::GetSprite(lib->icon));
  ShowClass(*_levelText, contexts, lib->rarity, lib->startLevel);
  _roundIcon->SetColor(RarityColorOf(contexts, lib->rarity));
}

}  // namespace qx
