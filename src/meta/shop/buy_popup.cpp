/*
 * Fills and runs one purchase popup that is reused for every question. `Init` stores the action,
 * hides the views left from the purchase before, lets `ShowItem` look the item up in the library
 * and switch on the one view for its kind, falls back to the body text when there is none, then
 * sets the price and shows the popup. `OnBuy` and `OnClose` both end in `Hide`, but just `OnBuy`
 * hands the stored action on, to run once the popup has closed.
 */
#include "meta/shop/buy_popup.h"

#include "data/battle/lib_board.h"
#include "data/battle/lib_buff.h"
#include "data/battle/lib_defender.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_cosmetics.h"
#include "data/meta/lib_currency.h"
#include "data/meta/lib_shop.h"
#include "data/player/tower_profile.h"
#include "ecs/contexts.h"
#include "engine/text/text.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "meta/collection/collection_cards.h"
#include "platform/sprites_asset.h"
#include "profile/profile_support.h"
#include "ui/framework/emoji_animation.h"
#include "ui/framework/format_utils.h"
#include "ui/framework/library_icons.h"
#include "ui/framework/localization_text.h"

namespace qx {
namespace {

// Entries without a `lib` are passed over, since they have no id to compare. Null means that the
// player does not own the unit, which `ShowUnit` takes as locked.
template <class Profile>
Ref<Profile> OwnedWithId(const List<Ref<Profile>>& owned, int id) {
  return owned.Find([id](const Ref<Profile>& each) { return each->lib && each->lib->id == id; });
}

// A tower's or a defender's pieces, with its card as the player holds it, or as a new one. False
// when the library has no such unit.
template <class Lib, class Profile, class InitInfo>
bool ShowUnit(const Ref<Lib>& lib, const LibCurrency& item, Label& count, Node& info,
              const List<Ref<Profile>>& owned, InitInfo initInfo) {
  // Nothing is touched before this check, so on false the views are all still hidden and `Init`
  // can put the body text in their place.
  if (!lib) {
    return false;
  }
  count.SetText(PiecesText(item.value));
  Ref<Profile> own = OwnedWithId(owned, item.id);
  // Taken before `own` is moved into `initInfo`, which leaves it null: asked afterwards, an owned
  // unit would look locked.
  const bool unlocked = own != nullptr;
  initInfo(std::move(own), lib, unlocked);
  info.SetActive(true);
  return true;
}

}  // namespace

// Anything below two gives an empty text, so 0 as well as 1, while 3 gives "x3".
std::string PiecesText(int value) {
  return value < 2 ? std::string() : "x" + std::to_string(value);
}

QX_BEHAVIOUR(BuyPopup);
// The handles and sprites of the header all stand in this list, under the exact names of the
// members; `_action` does not, since `Init` sets it for each purchase.
QX_FIELDS(BuyPopup, PopupController, _closeButton, _buyButton, _headerText, _bodyText, _priceText,
          _priceIcon, _goldSprite, _crystalSprite, _bodyPanel, _towerInfo, _towerDescription,
          _towerCount, _rarityImage, _raritySprites, _rarityText, _unlockedTowerItem,
          _lockedTowerItem, _towerName, _goldPanel, _goldText, _boardPanel, _boardImage, _boardText,
          _boardName, _emoji, _emojiView, _imageGear, _gearView, _gearTitle, _gearDescription,
          _gearCountText, _defenderInfo, _defenderDescription, _defenderCount, _defenderRarityImage,
          _defenderRarityText, _unlockedDefenderIem, _lockedDefenderItem, _defenderName, _buffView,
          _nameBuff, _descriptionBuff, _buffPercent, _timeBuff, _buffImage);

void BuyPopup::OnCreate() {
  _buyButton->onClick.Connect(this, &BuyPopup::OnBuy);
  _closeButton->onClick.Connect(this, &BuyPopup::OnClose);
}

// The base `Init` and `TurnAllOf` come before `ShowItem`, which reads `contexts()` and switches on
// a single view. The action is only kept here, for `OnBuy`, and may be empty.
void BuyPopup::Init(Action action, std::string_view headerStr, std::string_view bodyStr,
                    const LibCurrency& price, Ref<LibCurrency> itemToBuy) {
  _action = std::move(action);
  PopupController::Init(Contexts::sharedInstance());
  TurnAllOf();
  _headerText->Set(headerStr);
  _bodyText->Set(bodyStr);
  if (!itemToBuy) {
    _bodyPanel->SetActive(true);
  } else {
    _headerText->Set("str_confirm_purchase");
    // An avatar, for example, has no case in `ShowItem`, so its purchase shows the confirming
    // header with the plain body text.
    if (!ShowItem(*itemToBuy, bodyStr)) {
      _bodyPanel->SetActive(true);
    }
  }
  _priceText->SetText(std::to_string(price.value));
  if (price.type == CurrencyType::CRYSTAL) {
    _priceIcon->SetSprite(_crystalSprite);
  } else if (price.type == CurrencyType::GOLD) {
    _priceIcon->SetSprite(_goldSprite);
  }
  Show({}, /*delay=*/0, /*enable=*/true);
}

bool BuyPopup::ShowItem(const LibCurrency& item, std::string_view bodyStr) {
  const LibraryData& library = LibraryOf(contexts());
  switch (item.type) {
    case CurrencyType::GOLD:
      // For gold the body key is a pattern that takes the amount as its argument, and the result
      // goes to the gold panel, not the body panel.
      _goldText->SetText(Localize(bodyStr, item.value));
      _goldPanel->SetActive(true);
      return true;
    case CurrencyType::EMOJI: {
      const Ref<LibEmoji> emoji = library.GetEmoji(item.id);
      if (!emoji) {
        return false;
      }
      _emojiView->SetActive(true);
      InitEmojiInfo(*emoji);
      return true;
    }
    case CurrencyType::BOARD: {
      const Ref<LibBoard> board = library.GetBoard(item.id);
      if (!board) {
        return false;
      }
      _boardImage->SetSprite(SpritesAsset::GetSprite(board->uiFullIcon));
      _boardName->Set(board->title);
      _boardText->Set("str_buy_board");
      _boardPanel->SetActive(true);
      return true;
    }
    case CurrencyType::TOWER:
      return ShowUnit(library.GetTower(item.id), item, *_towerCount, *_towerInfo,
                      contexts().profile.towers().towers,
                      [this](auto owned, const auto& tower, bool unlocked) {
                        InitTowerInfo(std::move(owned), tower, unlocked);
                      });
    case CurrencyType::DEFENDER:
      return ShowUnit(library.GetDefender(item.id), item, *_defenderCount, *_defenderInfo,
                      contexts().profile.defenders().defenders,
                      [this](auto owned, const auto& defender, bool unlocked) {
                        InitDefenderInfo(std::move(owned), defender, unlocked);
                      });
    case CurrencyType::GEAR: {
      // A library without a shop and a gear id that the shop lacks both end as null, and so as
      // false.
      const Ref<LibShopGear> gear =
          library.shop ? library.shop->shopGears.Find(
                             [&](const Ref<LibShopGear>& each) { return each->id == item.id; })
                       : nullptr;
      if (!gear) {
        return false;
      }
      _gearTitle->Set(gear->title);
      _gearDescription->Set(gear->description);
      // Gear writes its count even for a single piece, as "x1", where `PiecesText` would give
      // nothing.
      _gearCountText->SetText("x" + std::to_string(item.value));
      _imageGear->SetSprite(SpritesAsset::GetSprite(gear->icon));
      _gearView->SetActive(true);
      return true;
    }
    case CurrencyType::BUFF: {
      const Ref<LibBuff> buff = library.GetBuff(item.id);
      if (!buff) {
        return false;
      }
      // One percentage text serves twice: as the argument of the description and, after a plus, on
      // its own. The item's value is the buff's length in hours, so 24 reads "24" followed by the
      // localized sign for hours.
      const std::string percent = FormatUtils::Percent(buff->value);
      _nameBuff->Set(buff->title);
      _descriptionBuff->Set(buff->description, percent);
      _buffPercent->SetText("+" + percent);
      _buffImage->SetSprite(SpritesAsset::GetSprite(buff->icon));
      _timeBuff->SetText(std::to_string(item.value) + Localize("str_hours_short"));
      _buffView->SetActive(true);
      return true;
    }
    default:
      return false;
  }
}

// A view that `ShowItem` can switch on has to be in this list, or it would still be visible at the
// next purchase, beside the view of the new item.
void BuyPopup::TurnAllOf() {
  for (Node* view : {&*_towerInfo, &*_bodyPanel, &*_goldPanel, &*_emojiView, &*_boardPanel,
                     &*_gearView, &*_defenderInfo, &*_buffView}) {
    view->SetActive(false);
  }
}

void BuyPopup::SetRarity(LocalizationText& text, Image& image, RarityType rarity) {
  // The key is built from the enumerator's name in lower case, so a renamed or added rarity needs
  // a localized text under the matching key.
  text.Set("str_" + Text::ToLower(EnumName(rarity)));
  const int index = static_cast<int>(rarity);
  // A rarity beyond the end of the sprite list leaves the image as it is.
  if (_raritySprites.hasIndex(index)) {
    image.SetSprite(_raritySprites[index]);
  }
}

// Exactly one of the two cards ends up active. Both are set each time because `TurnAllOf` hides
// just the surrounding `_towerInfo`, so a card from an earlier tower would otherwise come back
// with it.
void BuyPopup::InitTowerInfo(Ref<TowerProfile> profile, const Ref<LibTower>& tower, bool unlocked) {
  SetRarity(*_rarityText, *_rarityImage, tower->rarity);
  // The cards are pictures here: a tap on them does nothing.
  if (unlocked && profile) {
    _unlockedTowerItem->SetActive(true);
    _unlockedTowerItem->Init(contexts(), std::move(profile), [] {});
    _lockedTowerItem->SetActive(false);
  } else {
    _lockedTowerItem->SetActive(true);
    _lockedTowerItem->Init(contexts(), tower, [] {}, /*battleUi=*/false);
    _unlockedTowerItem->SetActive(false);
  }
  _towerDescription->Set(tower->description);
  _towerName->Set(tower->title);
}

// Follows `InitTowerInfo` with the defender's own widgets; what the two share is the list of
// rarity sprites, through `SetRarity`.
void BuyPopup::InitDefenderInfo(Ref<DefenderProfile> profile, const Ref<LibDefender>& defender,
                                bool unlocked) {
  SetRarity(*_defenderRarityText, *_defenderRarityImage, defender->rarity);
  if (unlocked && profile) {
    _unlockedDefenderIem->SetActive(true);
    _unlockedDefenderIem->Init(contexts(), std::move(profile), [] {});
    _lockedDefenderItem->SetActive(false);
  } else {
    _lockedDefenderItem->SetActive(true);
    _lockedDefenderItem->Init(contexts(), defender, [] {});
    _unlockedDefenderIem->SetActive(false);
  }
  _defenderDescription->Set(defender->description);
  _defenderName->Set(defender->title);
}

void BuyPopup::InitEmojiInfo(const LibEmoji& emoji) {
  PlayEmoji(*_emoji, emoji);
}

void BuyPopup::OnBuy() {
  // A second tap while the popup closes, or one before it is open, is dropped, so that one
  // confirmation cannot run the action twice.
  if (isClosing() || !isOpen()) {
    return;
  }
  // The action of this purchase: a new request before the popup has gone does not change it.
  Hide([action = _action] {
    if (action) {
      action();
    }
  });
}

// Unlike `OnBuy`, this also works while the popup is still opening. The empty callback means that
// the stored action is not run.
void BuyPopup::OnClose() {
  if (isClosing()) {
    return;
  }
  Hide([] {});
}

}  // namespace qx
