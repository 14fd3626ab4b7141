/*
 * Runs the deck page: it fills the card lists from the library and the profile, and changes the
 * current deck through use mode. Init makes the cards, and later refreshes refill those same
 * cards. A tap on an owned card opens a selector on it, from which the player reaches the info
 * popup or, for towers, use mode. Use mode is on while _useTower is set: the next tap on a deck
 * tile then places that tower, where it would otherwise open the tile's info. OnUnuse ends the
 * mode on each way out.
 */
#include "meta/collection/deck_menu_ui.h"

#include "battle/net/network_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/battle/battle_type.h"
#include "data/battle/lib_defender.h"
#include "data/battle/lib_modes.h"
#include "data/battle/lib_tower.h"
#include "data/player/deck_profile.h"
#include "data/player/player_info.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "meta/collection/collection_cards.h"
#include "meta/collection/deck_select_controller.h"
#include "meta/collection/deck_tower_item.h"
#include "meta/collection/defender_info_popup.h"
#include "meta/collection/selectors.h"
#include "meta/collection/tower_info_popup.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "ui/framework/format_utils.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/sound_manager.h"
#include "ui/framework/transform_extensions.h"

namespace qx {
namespace {

// How many cards of a list's two parts are in use: the owned items, and those that the player
// sees without owning them.
struct ListCounts {
  int owned = 0;
  int locked = 0;
  int seen() const { return owned + locked; }
};

// Takes a card made earlier back into use. The node name gets the library id because the same card
// can stand for another item after the next refresh.
template <class Card>
Card& UseCard(const List<Handle<Card>>& cards, int index, const Prefab<Card>& prefab, int id) {
  Card& card = *cards[index];
  card.SetActive(true);
  card.node().SetName(prefab.key() + std::to_string(id));
  return card;
}

// With first equal to the number of cards, nothing is hidden.
template <class Card>
void HideFrom(const List<Handle<Card>>& cards, int first) {
  for (int i = first; i < cards.count(); ++i) {
    cards[i]->SetActive(false);
  }
}

// Walks the library in its order, which is the order on screen: an owned item fills the next owned
// card, one that the player may see the next locked card, and a hidden one none. The cards left
// over are hidden.
template <class Lib, class Owned, class OwnedCard, class LockedCard, class FillOwned,
          class FillLocked>
ListCounts FillList(const List<Ref<Lib>>& libs, const List<Ref<Owned>>& owned, bool testMode,
                    const List<Handle<OwnedCard>>& ownedCards, const Prefab<OwnedCard>& ownedPrefab,
                    const List<Handle<LockedCard>>& lockedCards,
                    const Prefab<LockedCard>& lockedPrefab, const FillOwned& fillOwned,
                    const FillLocked& fillLocked) {
  // Both card lists need a card for each library entry in the worst case, as either may take them
  // all. With library ids 1, 2, 3, 4, where 1 and 3 are owned, 2 is released and 4 is not, the
  // owned cards show 1 and 3, the first locked card shows 2, and seen() is 3.
  ListCounts counts;
  for (const Ref<Lib>& lib : libs) {
    // An owned item whose library entry is gone matches nothing and gets no card. Ownership is
    // tested before release, so an owned item is listed even when it is not released.
    const int index =
        owned.FindIndex([&](const auto& it) { return it->lib && it->lib->id == lib->id; });
    if (index >= 0) {
      fillOwned(UseCard(ownedCards, counts.owned++, ownedPrefab, lib->id), owned[index]);
    } else if (IsReleased(*lib, testMode)) {
      fillLocked(UseCard(lockedCards, counts.locked++, lockedPrefab, lib->id), lib);
    }
  }
  HideFrom(lockedCards, counts.locked);
  HideFrom(ownedCards, counts.owned);
  return counts;
}

// Centres a selector on a card, but keeps it within the list's width.
void PlaceOn(Widget& selector, const Node& card, const RectTransform& bounds) {
  // The selector has to stand on the card before its screen rectangle is measured, as the shift is
  // computed from that place.
  selector.node().SetPosition(card.position());
  const Rect inside = bounds.screenRect();
  const Rect rect = selector.transform().screenRect();
  // The first term pushes right when the selector sticks out on the left, the second pushes left
  // when it sticks out on the right. For bounds from 0 to 1000 and a selector 200 wide, a left
  // edge at -30 gives a shift of 30, one at 900 gives -100, and one at 400 gives 0.
  const float shift = std::max(inside.x - rect.x, 0.0f) +
                      std::min(inside.x + inside.width - (rect.x + rect.width), 0.0f);
  selector.node().SetPosition(card.position() + Vec3{shift, 0, 0});
}

}  // namespace

QX_BEHAVIOUR(DeckMenuUI);
QX_FIELDS(DeckMenuUI, MenuBaseUI, _towerTapSound, _towerReplaceSound, _towerBackSound,
          _deckSelectController, _critDamageText, _unlockedTowersContainer, _unlockedTowerPrefab,
          _lockedTowersContainer, _lockedTowerPrefab, _towerInfoPopup, _towerSelect,
          _towerUseContainer, _towerUse, _scrollRect, _towersCountText, _lockedTowersHeader,
          _lockedTowersObject, _towerUnselectButton, _towerUnuseButton, _critInfoButton,
          _startTestFightButton, _unlockedDefendersContainer, _lockedDefendersContainer,
          _defenderUnlockedPrefab, _defenderLockedPrefab, _defenderSelect, _lockedDefendersHeader,
          _lockedDefendersObject, _unlockedDefendersObject, _defendersCountText,
          _defenderInfoPopup);

int DeckMenuUI::CritDamagePercent(float value) {
  return FormatUtils::WholePercent(value);
}

void DeckMenuUI::OnCreate() {
  // Gives the button handlers a context even before Init has run.
  _contexts = &Contexts::sharedInstance();
  _towerUnuseButton->onClick.Connect(this, &DeckMenuUI::OnSoundUnuse);
  _towerUnselectButton->onClick.Connect(this, &DeckMenuUI::OnUnselectSelectors);
  _critInfoButton->onClick.Connect(this, &DeckMenuUI::OnCritInfo);
  _startTestFightButton->onClick.Connect(this, &DeckMenuUI::AskForTrainingBattle);
}

void DeckMenuUI::OnEnable() {
  MenuBaseUI::OnEnable();
  ProfileContext& profile = Contexts::sharedInstance().profile;
  if (profile.hasCritDamage()) {
    profile.critDamageEntity()->AddCritDamageListener(this);
    // Records that the listener was really added, so that OnDisable removes it just in that case.
    // A profile without crit damage at this moment is not listened to.
    _listening = true;
  }
}

void DeckMenuUI::OnDisable() {
  MenuBaseUI::OnDisable();
  if (_listening) {
    Contexts::sharedInstance().profile.critDamageEntity()->RemoveCritDamageListener(this);
    _listening = false;
  }
  // Leaving the page in use mode would otherwise keep the scroll view disabled and the old tower
  // waiting for a tap.
  OnUnuse();
}

void DeckMenuUI::OnActive(bool active) {
  MenuBaseUI::OnActive(active);
  if (!active) {
    OnUnuse();
  }
}

// Makes the cards and connects the deck picker, but does not fill the picker's tower tiles; that
// happens in Refresh.
void DeckMenuUI::Init(Contexts& contexts) {
  _contexts = &contexts;
  InitDeckSelectController();
  ShowCritDamage();
  InitTowers();
  InitDefenders();
}

void DeckMenuUI::InitDeckSelectController() {
  _deckSelectController->Init(
      *_contexts, WhileAlive([this](const Ref<TowerProfile>& tower) { OnDeckTowerTap(tower); }),
      WhileAlive([this](const Ref<DeckProfile>& deck) { OnDeckChosen(deck); }));
}

// Brings the page up to date with the profile without making new cards, then closes the selectors
// and moves the list back to its start.
void DeckMenuUI::Refresh() {
  _contexts = &Contexts::sharedInstance();
  ShowCritDamage();
  _deckSelectController->Refresh(_contexts->profile.currentDeck().value);
  RefreshTowers();
  RefreshDefenders();
  OnUnselectSelectors();
  _scrollRect->SetNormalizedPosition({1, 1});
}

void DeckMenuUI::ShowCritDamage() {
  const ProfileContext& profile = _contexts->profile;
  if (profile.hasCritDamage()) {
    // Goes through the listener's own method, so that the first value and later changes are
    // written the same way.
    OnCritDamage(*profile.critDamageEntity(), profile.critDamage().value);
  }
}

void DeckMenuUI::OnCritDamage(ProfileEntity&, float value) {
  _critDamageText->SetText(Localize("str_crit_damage_menu", CritDamagePercent(value)));
}

void DeckMenuUI::OnCritInfo() {
  SharedUI().bubble->Init("str_crit_info_text", _critInfoButton->transform());
}

void DeckMenuUI::OnUnselectSelectors() {
  _towerSelect->SetActive(false);
  _defenderSelect->SetActive(false);
}

// The lists

void DeckMenuUI::InitTowers() {
  // Old cards go before new ones are made, so a repeated Init does not pile them up.
  TransformExtensions::Clear(*_unlockedTowersContainer);
  TransformExtensions::Clear(*_lockedTowersContainer);
  _unlockedItems = List<Handle<UnlockedTowerItem>>::Empty();
  _lockedItems = List<Handle<LockedTowerItem>>::Empty();
  // One card of both kinds for each library tower: with 10 towers there are 10 owned and 10 locked
  // cards, enough for any split between the two. RefreshTowers hides the surplus.
  for (int i = 0; i < LibraryOf(*_contexts).towers.count(); ++i) {
    _unlockedItems.push_back(&_unlockedTowerPrefab.Instantiate(*_unlockedTowersContainer));
    _lockedItems.push_back(&_lockedTowerPrefab.Instantiate(*_lockedTowersContainer));
  }
  RefreshTowers();
}

void DeckMenuUI::InitDefenders() {
  TransformExtensions::Clear(*_unlockedDefendersContainer);
  TransformExtensions::Clear(*_lockedDefendersContainer);
  _defenderUnlockedItems = List<Handle<DefenderUnlockedDeckItem>>::Empty();
  _defenderLockedItems = List<Handle<DefenderLockedDeckItem>>::Empty();
  for (int i = 0; i < LibraryOf(*_contexts).defenders.count(); ++i) {
    _defenderUnlockedItems.push_back(
        &_defenderUnlockedPrefab.Instantiate(*_unlockedDefendersContainer));
    _defenderLockedItems.push_back(&_defenderLockedPrefab.Instantiate(*_lockedDefendersContainer));
  }
  RefreshDefenders();
}

// Refills the existing cards, so a tower that has just been unlocked moves from the locked part to
// the owned one. The count text sets owned towers against those the player can see; hidden towers
// are in neither number.
void DeckMenuUI::RefreshTowers() {
  const ListCounts counts = FillList(
      LibraryOf(*_contexts).towers, _contexts->profile.towers().towers,
      _contexts->global.testTowers().value, _unlockedItems, _unlockedTowerPrefab, _lockedItems,
      _lockedTowerPrefab,
      [this](UnlockedTowerItem& card, const Ref<TowerProfile>& owned) {
        InitUnlockedTap(card, owned);
      },
      [this](LockedTowerItem& card, const Ref<LibTower>& lib) {
        card.Init(*_contexts, lib, WhileAlive([this, lib] {
          _towerInfoPopup->Init(*_contexts, lib);
          OnUnselectSelectors();
        }),
                  /*battleUi=*/false);
      });
  _lockedTowersHeader->SetActive(counts.locked > 0);
  _lockedTowersObject->SetActive(counts.locked > 0);
  _towersCountText->SetText(Localize("str_found", counts.owned, counts.seen()));
}

void DeckMenuUI::RefreshDefenders() {
  OnUnselectSelectors();  // as a refresh of the towers does, card by card
  const ListCounts counts = FillList(
      LibraryOf(*_contexts).defenders, _contexts->profile.defenders().defenders,
      _contexts->global.testDefenders().value, _defenderUnlockedItems, _defenderUnlockedPrefab,
      _defenderLockedItems, _defenderLockedPrefab,
      [this](DefenderUnlockedDeckItem& card, const Ref<DefenderProfile>& owned) {
        InitDefenderSelect(card, owned);
      },
      [this](DefenderLockedDeckItem& card, const Ref<LibDefender>& lib) {
        card.Init(*_contexts, lib, WhileAlive([this, lib] {
          _defenderInfoPopup->Init(*_contexts, lib);
          OnUnselectSelectors();
        }));
      });
  _lockedDefendersHeader->SetActive(counts.locked > 0);
  _lockedDefendersObject->SetActive(counts.locked > 0);
  // The owned part is hidden as well when the player has no defender yet.
  _unlockedDefendersObject->SetActive(counts.owned > 0);
  _defendersCountText->SetText(Localize("str_found", counts.owned, counts.seen()));
}

// Builds the chain of actions behind an owned tower's card: a tap opens the selector, the selector
// offers info and use, and the info popup gets the same use action and a callback for an upgrade.
// That callback runs this method again for the same card, which draws the new level and sets the
// tap anew.
void DeckMenuUI::InitUnlockedTap(UnlockedTowerItem& card, const Ref<TowerProfile>& profile) {
  OnUnselectSelectors();
  // The actions can run long after this call, and InitTowers may have cleared the cards by then;
  // so they hold a handle and test it before use.
  const Handle<UnlockedTowerItem> cardHandle(&card);
  const Action use = WhileAlive([this, profile] { UseTower(profile); });
  // After an upgrade: the new level in the deck and on the card.
  const Action upgraded = WhileAlive([this, cardHandle, profile] {
    _deckSelectController->Refresh(_contexts->profile.currentDeck().value);
    if (cardHandle) {
      InitUnlockedTap(*cardHandle, profile);
    }
  });
  const Action info = WhileAlive([this, profile, upgraded, use] {
    _towerInfoPopup->Init(*_contexts, profile, upgraded, use);
  });
  card.Init(*_contexts, profile, WhileAlive([this, cardHandle, profile, info, use] {
    if (cardHandle) {
      // Kept within the viewport, since the selector of a card at the edge could otherwise stick
      // out of the list.
      PlaceOn(*_towerSelect, cardHandle->node(), _scrollRect->viewport());
      _towerSelect->Init(*_contexts, profile, info, use);
    }
  }));
}

// The defender's counterpart of InitUnlockedTap. There is no use action, because defenders are not
// placed in a deck here, and an upgrade therefore leaves the deck picker alone. The selectors are
// closed by the tap and after an upgrade, not by the method itself.
void DeckMenuUI::InitDefenderSelect(DefenderUnlockedDeckItem& card,
                                    const Ref<DefenderProfile>& defender) {
  const Handle<DefenderUnlockedDeckItem> cardHandle(&card);
  const Action upgraded = WhileAlive([this, cardHandle, defender] {
    if (cardHandle) {
      InitDefenderSelect(*cardHandle, defender);
    }
    OnUnselectSelectors();
  });
  const Action info = WhileAlive([this, defender, upgraded] {
    _defenderInfoPopup->Init(*_contexts, defender, upgraded, /*onMoveToShop=*/{});
  });
  card.Init(*_contexts, defender, WhileAlive([this, cardHandle, defender, info] {
    if (cardHandle) {
      OnUnselectSelectors();
      PlaceOn(*_defenderSelect, cardHandle->node(), _scrollRect->viewport());
      _defenderSelect->Init(*_contexts, defender, info, /*onUseButtonClick=*/{});
    }
  }));
}

// The deck

void DeckMenuUI::OnDeckTowerTap(const Ref<TowerProfile>& tower) {
  // In use mode the tap names the place for the waiting tower and opens no popup.
  if (_useTower) {
    PlaceUsedTower(tower);
    return;
  }
  SoundManager::Instance().Play(_towerTapSound);
  // An upgrade from here refreshes the whole page, as the tower appears both in the deck and in
  // the list. No use action is passed, since the tower is in the deck already.
  _towerInfoPopup->Init(*_contexts, tower, WhileAlive([this] { Refresh(); }), /*onUse=*/{});
}

void DeckMenuUI::PlaceUsedTower(const Ref<TowerProfile>& tapped) {
  SoundManager::Instance().Play(_towerReplaceSound);
  ProfileContext& profile = _contexts->profile;
  // Tapping the very tower that is being placed changes nothing, so nothing is saved, but use mode
  // still ends.
  if (tapped != _useTower) {
    List<Ref<TowerProfile>>& towers = profile.currentDeck().value->towers;
    // Both places are looked up before either is written; after the first write the tapped tower
    // would stand in two slots. In a deck A, B, C, using C on A gives C, B, A: the two swap, and
    // no tower appears twice. Using D, which is not in the deck, on B gives A, D, C.
    const int index = towers.IndexOf(tapped);
    const int used = towers.IndexOf(_useTower);
    if (used >= 0) {
      towers[used] = tapped;
    }
    if (index >= 0) {
      towers[index] = _useTower;
    }
    ProfileExtension::Save(*_contexts);
  }
  // Has to follow the swap, because it clears _useTower.
  OnUnuse();
  _deckSelectController->Refresh(profile.currentDeck().value);
}

// The deck picker has already redrawn its tiles when it calls this, so it is enough to store the
// choice.
void DeckMenuUI::OnDeckChosen(const Ref<DeckProfile>& deck) {
  _contexts->profile.ReplaceCurrentDeck(deck);
  ProfileExtension::Save(*_contexts);
}

void DeckMenuUI::UseTower(const Ref<TowerProfile>& profile) {
  _useTower = profile;
  // The list goes to its top, any running scroll is stopped, and scrolling stays off until
  // OnUnuse, so that the page holds still while the player picks a tile.
  _scrollRect->SetVerticalPosition(1);
  _scrollRect->StopMovement();
  _scrollRect->SetEnabled(false);
  _towerUseContainer->SetActive(true);
  _towerUse->Init(*_contexts, profile, WhileAlive([this] { OnSoundUnuse(); }));
}

// The player's own cancel, with a sound. Ends that come from placing a tower or leaving the page
// call OnUnuse directly.
void DeckMenuUI::OnSoundUnuse() {
  SoundManager::Instance().Play(_towerBackSound);
  OnUnuse();
}

// Can be called when use mode is off, as OnDisable and OnActive do; it then just sets the same
// idle state again.
void DeckMenuUI::OnUnuse() {
  _towerUseContainer->SetActive(false);
  _scrollRect->SetEnabled(true);
  _useTower = nullptr;
}

// The training battle

void DeckMenuUI::AskForTrainingBattle() {
  SharedUI().dialog->Init({}, WhileAlive([this] { StartTrainingBattle(); }), {}, "str_test_fight",
                          "str_test_fight_description", "str_no", "str_yes", /*isClose=*/true);
}

void DeckMenuUI::StartTrainingBattle() {
  // The player enters with the info of a PVP battle, while the battle itself is the one that the
  // library names for training.
  const Ref<PlayerInfo> info = ProfileExtension::GetPlayerInfo(*_contexts, BattleType::PVP);
  _contexts->network.networkController().value->StartTrainingFight(
      LibraryOf(*_contexts).training->battleId, info, /*mirror=*/true);
}

}  // namespace qx
