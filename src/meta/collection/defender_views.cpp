/*
 * Fills small views from clan-war defenders and from another player's towers. Each Init looks the
 * id up in the library and sets picture, colour and class from the entry found, hiding the picture
 * when there is none. The views can be filled again, so Init also resets what an earlier filling
 * may have left. The two clickable views store their index, defender and action in Init, and the
 * button handler connected in OnCreate reads them at the time of the click.
 */
#include "meta/collection/defender_views.h"

#include "battle/view/defender_attack_view.h"
#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/player/tower_info.h"
#include "data/player/tower_profile.h"
#include "data/rest/clan_war_info.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "meta/collection/collection_cards.h"
#include "platform/sprites_asset.h"
#include "profile/profile_support.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/status_views.h"

namespace qx {
namespace {

// A place counts as empty both when the entry is null and when its id is 0.
bool IsPlaced(const Ref<ClanWarDefender>& defender) {
  return defender && defender->id != 0;
}

// Gives null when the profile has no defenders yet or none of this id. Entries without a lib are
// passed over, and the first match wins.
Ref<DefenderProfile> OwnedDefender(const Contexts& contexts, int id) {
  const ProfileContext& profile = contexts.profile;
  if (!profile.hasDefenders()) {
    return nullptr;
  }
  const auto& owned = profile.defenders().defenders;
  const int index = owned.FindIndex(
      [id](const auto& defender) { return defender->lib && defender->lib->id == id; });
  return index >= 0 ? owned[index] : nullptr;
}

}  // namespace

QX_BEHAVIOUR(DefenderSlotView);
QX_FIELDS(DefenderSlotView, Behaviour, _defenderImage, _defenderRound, _hiddenDefender, _myButton,
          _cross, _classText, _infoContainer, _attackView);

void DefenderSlotView::OnCreate() {
  if (_myButton) {
    _myButton->onClick.Connect(this, [this] {
      // The copy keeps the action alive if it calls Init on this slot and so replaces _onClick
      // during the call.
      if (ClickAction run = _onClick) {
        run(_index, _clanWarDefender);
      }
    });
  }
}

void DefenderSlotView::SetAllOf() {
  _defenderImage->SetActive(false);
  if (_defenderRound) {
    _defenderRound->SetActive(false);
  }
  _hiddenDefender->SetActive(false);
  _cross->SetActive(false);
  if (_classText) {
    _classText->SetActive(false);
  }
  _infoContainer->SetActive(true);
}

void DefenderSlotView::Init(Contexts& contexts, Ref<ClanWarDefender> clanWarDefender, int index,
                            bool hide, bool my, ClickAction onClick) {
  _contexts = &contexts;
  _onClick = std::move(onClick);
  _hide = hide;
  _index = index;
  _clanWarDefender = std::move(clanWarDefender);
  // The fields above are stored even for an empty place, so a click reports this place's index and
  // not that of an earlier filling.
  if (!IsPlaced(_clanWarDefender)) {
    _infoContainer->SetActive(false);
    return;
  }
  // Must come before the branches below: each turns on only the parts it needs and relies on the
  // rest being off.
  SetAllOf();
  const bool dead = _clanWarDefender->death;
  // The hidden look is left to the attack view. Returning here keeps the defender's icon, rarity
  // colour and class from being set.
  if (hide) {
    _attackView->Init(_clanWarDefender.get());
    return;
  }
  const Ref<LibDefender> lib = LibraryOf(contexts).GetDefender(_clanWarDefender->id);
  if (!lib) {
    return;  // a defender that the game data lacks keeps the empty look of its place
  }
  _defenderImage->SetSprite(SpritesAsset::GetSprite(lib->icon));
  // Set on each filling, not only for a beaten defender, so that a slot reused for a living one
  // loses its grey.
  _defenderImage->SetGrey(dead);
  _defenderImage->SetActive(true);
  _cross->SetActive(dead);
  if (_defenderRound) {
    _defenderRound->SetGrey(dead);
    _defenderRound->SetActive(true);
    _defenderRound->SetColor(LibraryOf(contexts).globals->RarityColor(lib->rarity));
  }
  if (_classText) {
    _classText->SetActive(true);
    // With `my`, a war entry of level 3 whose kind the player owns at level 5 shows 5. If the
    // player does not own it, the entry's 3 is shown.
    const Ref<DefenderProfile> own = my ? OwnedDefender(contexts, lib->id) : nullptr;
    ShowClass(*_classText, contexts, lib->rarity, own ? own->level : _clanWarDefender->level);
  }
}

QX_BEHAVIOUR(DefenceDefenderView);
QX_FIELDS(DefenceDefenderView, Behaviour, _defenderView, _myButton, _defenderImage, _cross,
          _classText, _progressView, _roundIcon);

void DefenceDefenderView::OnCreate() {
  _myButton->onClick.Connect(this, [this] {
    if (ClickAction run = _onClick) {
      run(_index, _me, _clanWarDefender);
    }
  });
}

void DefenceDefenderView::Init(Contexts& contexts, Ref<ClanWarDefender> clanWarDefender, int index,
                               bool me, ClickAction onClick) {
  _contexts = &contexts;
  _onClick = std::move(onClick);
  _me = me;
  _index = index;
  _clanWarDefender = std::move(clanWarDefender);
  // An empty place and an id unknown to the library end the same way: no lib, and the whole inner
  // view is hidden. The click data above is stored in either case.
  const Ref<LibDefender> lib =
      IsPlaced(_clanWarDefender) ? LibraryOf(contexts).GetDefender(_clanWarDefender->id) : nullptr;
  _defenderView->SetActive(lib != nullptr);
  if (!lib) {
    return;
  }
  _defenderImage->SetSprite(SpritesAsset::GetSprite(lib->icon));
  ShowClass(*_classText, contexts, lib->rarity, lib->startLevel);
  _roundIcon->SetColor(LibraryOf(contexts).globals->RarityColor(lib->rarity));
  const bool dead = _clanWarDefender->death;
  _defenderImage->SetGrey(dead);
  _roundIcon->SetGrey(dead);
  _cross->SetActive(dead);
  const Ref<DefenderProfile> own = me ? OwnedDefender(contexts, lib->id) : nullptr;
  // Switched both ways, since a view that showed the player's own defender before may now show one
  // that has no pieces to count.
  _progressView->SetActive(own != nullptr);
  if (own) {
    const LibGlobals& globals = *LibraryOf(contexts).globals;
    _progressView->Set(static_cast<float>(own->pieces),
                       static_cast<float>(globals.GetDefenderPieceCost(*own)), own->IsMaxLevel());
  }
}

QX_BEHAVIOUR(SmallDefenceDefenderView);
QX_FIELDS(SmallDefenceDefenderView, Behaviour, _image, _cross);

void SmallDefenceDefenderView::Init(Contexts& contexts, const Ref<ClanWarDefender>& defender) {
  const Ref<LibDefender> lib =
      IsPlaced(defender) ? LibraryOf(contexts).GetDefender(defender->id) : nullptr;
  _image->SetActive(lib != nullptr);
  // A lib is found only for a placed defender, so testing it first also guards the reading of
  // `death` from a null entry.
  _cross->SetActive(lib && defender->death);
  if (lib) {
    _image->SetSprite(SpritesAsset::GetSprite(lib->icon));
    _image->SetGrey(defender->death);
  }
}

QX_BEHAVIOUR(TowerViewFriendProfile);
QX_FIELDS(TowerViewFriendProfile, Behaviour, _towerImage, _classText, _common, _rare, _unique,
          _legendary);

void TowerViewFriendProfile::Init(Contexts& contexts, const UserTowerInfo& userTowerInfo) {
  const Ref<LibTower> lib = LibraryOf(contexts).GetTower(userTowerInfo.id);
  _towerImage->SetActive(lib != nullptr);
  // The level needs no library entry, so it is written even for an unknown tower; the icon is then
  // hidden and the label keeps its colour.
  _classText->SetText(Localize("str_class", userTowerInfo.level));
  if (!lib) {
    return;
  }
  _towerImage->SetSprite(SpritesAsset::GetSprite(lib->icon));
  // The order must match the numbers of the rarity enum: value 2 picks _unique. A value of 4 or
  // more has no colour here and leaves the label as it was; a negative one becomes huge in the
  // cast and fails the same test.
  const Color colours[] = {_common, _rare, _unique, _legendary};
  const auto rarity = static_cast<std::size_t>(lib->rarity);
  if (rarity < std::size(colours)) {
    _classText->SetColor(colours[rarity]);
  }
}

}  // namespace qx
