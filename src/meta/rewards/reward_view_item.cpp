/*
 * Fills one reward view from a currency record, whatever subset of parts its template carries.
 * Init stores the currency and the tap action, hides what an earlier reward may have left showing,
 * and then turns on the parts that belong to the currency's type. ShowTower and OnTap work from
 * the stored copy, so they depend on Init having run. Highlight, Taked and Plus switch their marks
 * separately, and Init leaves those marks as they are.
 */
#include "meta/rewards/reward_view_item.h"

#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_chest.h"
#include "data/meta/lib_cosmetics.h"
#include "engine/text/format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "meta/rewards/chest_reward_sprites.h"
#include "platform/sprites_asset.h"
#include "profile/profile_support.h"
#include "ui/framework/emoji_animation.h"
#include "ui/framework/library_icons.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/optional_parts.h"

namespace qx {
namespace {

// An empty sprite is still set and the image still shown, so a pooled view cannot keep the picture
// of its previous item.
void ShowSprite(const OptionalHandle<Image>& image, Sprite sprite) {
  if (image) {
    image->SetSprite(sprite);
    image->node().SetActive(true);
  }
}

}  // namespace

QX_BEHAVIOUR(RewardViewItem);
QX_FIELDS(RewardViewItem, Behaviour, _button, _chestIcon, _chestName, _avatarIcon, _flagIcon,
          _emojiIcon, _keyIcon, _bpPointsIcon, _towerIcon, _towerName, _highlight, _highlightTop,
          _taked, _countText, _topLeftCount, _leftPlusObject, _goldCrystalPanel, _goldObject,
          _goldCountText, _goldIcon, _goldBack, _crystalObject, _crystalCountText, _crystalIcon,
          _crystalBack, _commonColor, _rareColor, _uniqueColor, _legendaryColor);

void RewardViewItem::OnCreate() {
  if (_button) {
    // Connected once for the life of the view. Init replaces only the stored action, so filling a
    // view again does not add a second call per tap.
    _button->onClick.Connect(this, &RewardViewItem::OnTap);
  }
}

void RewardViewItem::Init(Contexts& contexts, const LibCurrency& currency, bool towerColorChange,
                          TapAction onTap) {
  // Stored before anything is drawn, because ShowTower reads the id and the value from the member.
  _currency = currency;
  _onTap = std::move(onTap);
  // Has to precede the switch, which only turns parts on. After it, a crystal icon from the last
  // use would stay beside the new gold.
  DisableIcons();
  const LibraryData& library = LibraryOf(contexts);
  const int value = currency.value;
  switch (currency.type) {
    case CurrencyType::GOLD:
      // The amount goes both to the general count and to the gold panel's own label, since a
      // template may have either one. It is written as a bare number, without the "x" that counted
      // items get.
      ShowAmount(_countText, value);
      ShowAmount(_goldCountText, value);
      for (const auto& shown : {_goldIcon, _goldBack}) {
        SetShown(shown, true);
      }
      SetShown(_goldObject, true);
      // This panel is shared with crystals, so it is shown along with the object of the currency
      // itself.
      SetShown(_goldCrystalPanel, true);
      break;
    case CurrencyType::CRYSTAL:
      ShowAmount(_countText, value);
      ShowAmount(_crystalCountText, value);
      for (const auto& shown : {_crystalIcon, _crystalBack}) {
        SetShown(shown, true);
      }
      SetShown(_crystalObject, true);
      SetShown(_goldCrystalPanel, true);
      break;
    case CurrencyType::COOP_KEY:
      // A value of 3 reads "x3", while 0 or less leaves the text empty beside the icon.
      ShowCount(value, /*hideBelowOne=*/true);
      SetShown(_keyIcon, true);
      break;
    case CurrencyType::BP_POINTS:
      ShowCount(value, /*hideBelowOne=*/true);
      SetShown(_bpPointsIcon, true);
      break;
    case CurrencyType::CHEST: {
      ShowCount(value, /*hideBelowOne=*/true);
      const auto chest = library.GetChest(currency.id);
      ShowSprite(_chestIcon, chest ? SpritesAsset::GetSprite(chest->icon) : Sprite());
      if (_chestName) {
        // An id that the library does not know gives text 0 and an empty sprite in place of the
        // last chest's.
        _chestName->Set(chest ? chest->title : 0);
        _chestName->node().SetActive(true);
      }
      break;
    }
    case CurrencyType::TOWER:
      ShowTower(library, towerColorChange);
      break;
    case CurrencyType::EMOJI:
      // Passing 0 blanks the count, so a reused view does not keep the "x5" of an earlier reward
      // beside a single item.
      ShowCount(0, /*hideBelowOne=*/true);
      if (_emojiIcon) {
        PlayEmoji(*_emojiIcon, library.GetEmoji(currency.id));
        SetShown(_emojiIcon, true);
      }
      break;
    case CurrencyType::AVATAR:
      ShowCount(0, /*hideBelowOne=*/true);
      ShowSprite(_avatarIcon, ChestRewardSprites::CosmeticSprite(
                                  library, ChestRewardItemType::AVATAR, currency.id));
      break;
    case CurrencyType::FLAG:
      ShowCount(0, /*hideBelowOne=*/true);
      ShowSprite(_flagIcon, ChestRewardSprites::CosmeticSprite(library, ChestRewardItemType::FLAG,
                                                               currency.id));
      break;
    // These kinds have no icon here, so the icons stay hidden as DisableIcons left them.
    case CurrencyType::BOARD:
    case CurrencyType::DEFENDER:
    case CurrencyType::GEAR:
    case CurrencyType::BUFF:
    case CurrencyType::AVATAR_FRAME:
      break;
  }
}

void RewardViewItem::ShowTower(const LibraryData& library, bool towerColorChange) {
  // Unlike ShowCount, this has no lower limit: every value is written, for example 12 as "x12".
  const std::string count = Format("x{0}", _currency.value);
  if (_countText) {
    _countText->SetText(count);
  }
  if (_topLeftCount) {
    _topLeftCount->SetText(count);
    _topLeftCount->node().SetActive(true);
  }
  const auto tower = library.GetTower(_currency.id);
  ShowSprite(_towerIcon, tower ? SpritesAsset::GetSprite(tower->icon) : Sprite());
  if (_towerName) {
    _towerName->Set(tower ? tower->title : 0);
    _towerName->node().SetActive(true);
  }
  if (towerColorChange && tower) {
    // Indexed by the rarity's number, so the order must stay that of RarityType, and a new rarity
    // needs an entry here.
    const Color colors[] = {_commonColor, _rareColor, _uniqueColor, _legendaryColor};
    const Color color = colors[static_cast<int>(tower->rarity)];
    for (const auto& label : {_topLeftCount, _countText}) {
      if (label) {
        label->SetColor(color);
      }
    }
  }
}

// Sets the number only; whether the label can be seen is up to the objects that the caller shows.
void RewardViewItem::ShowAmount(const OptionalHandle<Label>& label, int value) {
  if (label) {
    label->SetNumber(value);
  }
}

void RewardViewItem::ShowCount(int value, bool hideBelowOne) {
  if (_countText) {
    _countText->SetText(hideBelowOne && value < 1 ? std::string() : Format("x{0}", value));
  }
}

// Hides the parts that Init can turn on. The general count is not among them: its text is
// overwritten or blanked instead.
void RewardViewItem::DisableIcons() {
  for (const auto& image : {_chestIcon, _goldIcon, _crystalIcon, _towerIcon, _avatarIcon, _flagIcon,
                            _keyIcon, _bpPointsIcon, _crystalBack, _goldBack}) {
    SetShown(image, false);
  }
  SetShown(_emojiIcon, false);
  for (const auto& object : {_goldObject, _crystalObject, _goldCrystalPanel}) {
    SetShown(object, false);
  }
  SetShown(_topLeftCount, false);
  SetShown(_chestName, false);
  // A pooled view that showed a tower must not keep its name, nor the room that the name takes.
  SetShown(_towerName, false);
}

void RewardViewItem::Highlight(bool v, bool ht) {
  SetShown(_highlight, v);
  SetShown(_highlightTop, ht);
}

void RewardViewItem::Taked(bool v) {
  SetShown(_taked, v);
}

void RewardViewItem::Plus(bool v) {
  SetShown(_leftPlusObject, v);
}

void RewardViewItem::OnTap() {
  // A list that only displays passes an empty action, as RewardsTakePopup does, and a tap then
  // does nothing.
  if (_onTap) {
    _onTap(_currency);
  }
}

}  // namespace qx
