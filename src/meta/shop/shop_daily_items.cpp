/*
 * Shows the slots of the daily shop and the clan shop, and passes taps to the action given in
 * `Init`. Both views share the price display and then branch on the product's type to choose icon,
 * name, amount and, for towers and defenders, progress. The daily view sets every part on or off
 * for the type it shows, while the clan view hides them all first and then only switches parts on.
 * The slot record is held by reference to the shop's state and is not changed here.
 */
#include "meta/shop/shop_daily_items.h"

#include "data/battle/lib_buff.h"
#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/meta/lib_chest.h"
#include "data/meta/lib_shop.h"
#include "data/player/reward_profiles.h"
#include "data/player/tower_profile.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "meta/collection/collection_cards.h"
#include "meta/shop/buy_popup.h"
#include "platform/sprites_asset.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "ui/framework/format_utils.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/rank_icon.h"
#include "ui/framework/status_views.h"

namespace qx {
namespace {

using enum CurrencyType;

// An amount of 1 goes without saying.
std::string CountText(int value) {
  // Zero and negative amounts give an empty text too; 2 is the first that is written out.
  return value >= 2 ? std::to_string(value) : std::string();
}

template <class Key>
void ShowName(LocalizationText& text, const Key& key, Color color) {
  text.Set(key);
  text.Component().SetColor(color);
}

// What daily and clan slots share: the price, or "free" with its badge until taken, and the mark
// of a slot that is taken.
struct PriceParts {
  // Holds references to the calling view's parts, so it is meant to live only for the `ShowPrice`
  // call.
  Node& buyObject;
  Node& priceGoldIcon;
  Node& priceCrystalIcon;
  Label& priceText;
  Node& badge;
};

void ShowPrice(const ShopDailyItemProfile& item, const PriceParts& parts) {
  parts.buyObject.SetActive(item.buy);
  // A null price is what makes a slot free. A price with the value 0 is still a price: it shows
  // "0" and no badge. A price in neither gold nor crystals shows its number without an icon.
  const Ref<LibCurrency>& price = item.price;
  parts.priceGoldIcon.SetActive(price && price->type == GOLD);
  parts.priceCrystalIcon.SetActive(price && price->type == CRYSTAL);
  parts.priceText.SetText(price ? std::to_string(price->value) : Localize("str_free"));
  // The badge marks something still to be collected, so a free slot loses it once `buy` is set.
  parts.badge.SetActive(!price && !item.buy);
}

// Used where the goods cannot be drawn without their library record. The check comes before the
// dereference, and its message names the type and id of the product.
template <class Record>
const Record& Known(const Ref<Record>& record, const LibCurrency& product) {
  Check(record != nullptr, "The shop sells {} {}, which the library lacks", EnumName(product.type),
        product.id);
  return *record;
}

}  // namespace

// A slot of the daily shop

QX_BEHAVIOUR(ShopDailyItem);
QX_FIELDS(ShopDailyItem, Behaviour, _button, _goldIcon, _crystalIcon, _chestIcon, _towerIcon,
          _nameText, _priceText, _countText, _towerCountText, _priceGoldIcon, _priceCrystalIcon,
          _badge, _buyObject, _lockObject, _lockRankImage, _progress);

void ShopDailyItem::OnCreate() {
  // Connected once at creation, not in `Init`, so filling the slot again does not add a second
  // connection. `OnTap` reads whichever action was stored last.
  _button->onClick.Connect(this, &ShopDailyItem::OnTap);
}

void ShopDailyItem::Init(Contexts& contexts, int id, Ref<ShopDailyItemProfile> dailyItem,
                         TapAction onTap) {
  // Stored before anything is shown, because `ShowGoods` and `RefreshProgress` reach the library
  // and the profile through it.
  _contexts = &contexts;
  _id = id;
  _dailyItem = std::move(dailyItem);
  _onTap = std::move(onTap);
  ShowPrice(*_dailyItem, {*_buyObject, *_priceGoldIcon, *_priceCrystalIcon, *_priceText, *_badge});
  ShowGoods(*_dailyItem->product);

  // A slot that the library no longer has is open.
  const List<Ref<LibShopSlot>>& gates = LibraryOf(contexts).shop->shopSlots;
  // `id` counts from 1 and the gates from 0, so slot 1 reads `gates[0]`. With an unlock rank of 5
  // the slot is locked at rank 4 and open at rank 5.
  const int unlockRank = gates.hasIndex(id - 1) ? gates[id - 1]->unlockRank : 0;
  _lock = contexts.profile.rank().value < unlockRank;
  _lockObject->SetActive(_lock);
  if (_lock) {
    _lockRankImage->SetSprite(RankIcon(unlockRank));
  }
}

void ShopDailyItem::ShowGoods(const LibCurrency& product) {
  const CurrencyType type = product.type;
  // Any other type returns before a part is touched, leaving the goods as they were. It also means
  // that the `default` branch below is reached by `TOWER` alone.
  if (type != GOLD && type != CRYSTAL && type != CHEST && type != TOWER) {
    return;
  }
  _goldIcon->SetActive(type == GOLD);
  _crystalIcon->SetActive(type == CRYSTAL);
  _chestIcon->SetActive(type == CHEST);
  _towerIcon->SetActive(type == TOWER);
  _progress->SetActive(type == TOWER);
  _countText->SetActive(type != TOWER);
  _towerCountText->SetActive(type == TOWER);
  const LibraryData& library = LibraryOf(*_contexts);
  switch (type) {
    case GOLD:
      ShowName(*_nameText, "str_gold", Color::White());
      break;
    case CRYSTAL:
      ShowName(*_nameText, "str_crystals", Color::White());
      break;
    case CHEST: {
      const LibChest& chest = Known(library.GetChest(product.id), product);
      _chestIcon->SetSprite(SpritesAsset::GetSprite(chest.icon));
      ShowName(*_nameText, chest.title, Color::White());
      break;
    }
    default: {
      const LibTower& tower = Known(library.GetTower(product.id), product);
      RefreshProgress(tower);
      _towerIcon->SetSprite(SpritesAsset::GetSprite(tower.icon));
      ShowName(*_nameText, tower.title, library.globals->RarityColor(tower.rarity));
      _towerCountText->SetText(PiecesText(product.value));
      // Returns past the shared count text, which is hidden for towers; their amount has its own
      // label.
      return;
    }
  }
  _countText->SetText(CountText(product.value));
}

// A tower that the player lacks counts from its start level.
void ShopDailyItem::RefreshProgress(const LibTower& tower) {
  const LibraryData& library = LibraryOf(*_contexts);
  Ref<TowerProfile> own = ProfileExtension::OwnedTower(_contexts->profile, tower.id);
  if (!own) {
    // The new record serves only to work out the numbers shown and is not added to the player's
    // towers here.
    own = MakeRef<TowerProfile>(library.GetTower(tower.id));
  }
  // The bar sets the pieces held against the cost for the record's state: 12 pieces with a cost of
  // 50 show as 12 of 50.
  _progress->Set(static_cast<float>(own->pieces),
                 static_cast<float>(library.globals->GetPieceCost(*own)), /*showMax=*/false);
}

void ShopDailyItem::OnTap() {
  // Only the lock and a missing action stop a tap. A slot that is already taken passes its tap on,
  // as `buy` is not looked at here.
  if (!_lock && _onTap) {
    _onTap(*this);
  }
}

// A slot of the clan shop

QX_BEHAVIOUR(ShopClanDailyItem);
QX_FIELDS(ShopClanDailyItem, Behaviour, _button, _buffIcon, _defenderIcon, _defenderRound,
          _defenderClass, _nameText, _priceText, _curencyCountText, _countText, _defenderCountText,
          _priceGoldIcon, _priceCrystalIcon, _badge, _buyObject, _progress, _goldIcon, _gearIcon,
          _crystalIcon, _chestIcon);

void ShopClanDailyItem::OnCreate() {
  _button->onClick.Connect(this, &ShopClanDailyItem::OnTap);
}

void ShopClanDailyItem::Init(Contexts& contexts, int id, Ref<ShopDailyItemProfile> dailyItem,
                             TapAction onTap) {
  _contexts = &contexts;
  _id = id;
  _dailyItem = std::move(dailyItem);
  _onTap = std::move(onTap);
  ShowPrice(*_dailyItem, {*_buyObject, *_priceGoldIcon, *_priceCrystalIcon, *_priceText, *_badge});
  // Has to run before `ShowGoods`, which never hides a part. Without it, a slot changing from a
  // chest to gear would keep the chest's icon.
  SetAllOff();
  ShowGoods(*_dailyItem->product);
}

// A part that `ShowGoods` switches on for some product belongs in this list. The name and the
// price are left out, since they are not tied to one kind of goods.
void ShopClanDailyItem::SetAllOff() {
  for (Node* part :
       {&_buffIcon->node(), &_defenderIcon->node(), &_progress->node(), &_countText->node(),
        &_defenderCountText->node(), &_curencyCountText->node(), &*_goldIcon, &*_gearIcon,
        &*_crystalIcon, &_chestIcon->node(), &_defenderClass->node(), &_defenderRound->node()}) {
    part->SetActive(false);
  }
}

void ShopClanDailyItem::ShowGoods(const LibCurrency& product) {
  const LibraryData& library = LibraryOf(*_contexts);
  // Shared by gold, crystals and chests, which differ in icon and name. `name` is generic so that
  // it takes both a literal key and a library title.
  const auto showCurrency = [&](Node& icon, auto name) {
    icon.SetActive(true);
    _curencyCountText->SetActive(true);
    _curencyCountText->SetText(CountText(product.value));
    ShowName(*_nameText, name, Color::White());
  };
  switch (product.type) {
    case GOLD:
      showCurrency(*_goldIcon, "str_gold");
      break;
    case CRYSTAL:
      showCurrency(*_crystalIcon, "str_crystals");
      break;
    case CHEST: {
      const LibChest& chest = Known(library.GetChest(product.id), product);
      _chestIcon->SetSprite(SpritesAsset::GetSprite(chest.icon));
      showCurrency(_chestIcon->node(), chest.title);
      break;
    }
    case DEFENDER: {
      const LibDefender& defender = Known(library.GetDefender(product.id), product);
      RefreshProgress(defender);
      const Color rarity = library.globals->RarityColor(defender.rarity);
      for (Node* part : {&_defenderIcon->node(), &_progress->node(), &_defenderClass->node(),
                         &_defenderRound->node(), &_defenderCountText->node()}) {
        // `SetAllOff` hid these five together, so a defender has to bring all of them back.
        part->SetActive(true);
      }
      _defenderIcon->SetSprite(SpritesAsset::GetSprite(defender.icon));
      ShowName(*_nameText, defender.title, rarity);
      _defenderCountText->SetText(PiecesText(product.value));
      _defenderCountText->SetColor(rarity);
      ShowClass(*_defenderClass, *_contexts, defender.rarity, defender.startLevel);
      _defenderRound->SetColor(rarity);
      break;
    }
    case GEAR:
      _gearIcon->SetActive(true);
      _countText->SetActive(true);
      // Unlike `CountText`, this writes an amount of 1 as well, as "+1".
      _countText->SetText("+" + std::to_string(product.value));
      ShowName(*_nameText, "str_gear", Color::White());
      break;
    case BUFF: {
      const LibBuff& buff = Known(library.GetBuff(product.id), product);
      _buffIcon->SetActive(true);
      _buffIcon->SetSprite(SpritesAsset::GetSprite(buff.icon));
      _countText->SetActive(true);
      // The number is the buff's own strength from the library, not the product's amount, which is
      // not shown.
      _countText->SetText("+" + FormatUtils::Percent(buff.value));
      ShowName(*_nameText, buff.title, Color::White());
      break;
    }
    // Other types keep all the goods parts hidden, and the name text stays as it was.
    default:
      break;
  }
}

// A defender that the player lacks counts from its start level.
void ShopClanDailyItem::RefreshProgress(const LibDefender& defender) {
  const LibraryData& library = LibraryOf(*_contexts);
  // Owned defenders are matched by library id, and a record without its library entry is passed
  // over.
  Ref<DefenderProfile> own = _contexts->profile.defenders().defenders.Find(
      [&](const Ref<DefenderProfile>& each) { return each->lib && each->lib->id == defender.id; });
  if (!own) {
    own = MakeRef<DefenderProfile>(library.GetDefender(defender.id));
    // Set before the cost and the maximum-level test below, which are asked of this record. Like
    // the tower's, it is not added to the profile here.
    own->level = defender.startLevel;
  }
  // Here the last argument follows the defender's level, whereas the daily shop's towers pass
  // false.
  _progress->Set(static_cast<float>(own->pieces),
                 static_cast<float>(library.globals->GetDefenderPieceCost(*own)),
                 own->IsMaxLevel());
}

void ShopClanDailyItem::OnTap() {
  if (!_lock && _onTap) {
    _onTap(*this);
  }
}

}  // namespace qx
