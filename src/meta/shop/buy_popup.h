// The one question that every purchase for gold or crystals in the menus asks: what is bought and
// for how much. It neither checks the balance nor talks to the server: the caller checks the
// balance before it opens the popup, and its action, run once the player has confirmed and the
// popup has closed, sends the request.
//
//   SharedUI().buy->Init([=] { Buy(); }, "str_buy", "str_buy_in_shop_body", *price,
//                        MakeCurrency(CurrencyType::BOARD, 1, board->id));
#pragma once

#include <string>

#include "data/battle/rarity_type.h"
#include "engine/render/sprite.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class EmojiAnimation;
class Image;
class Label;
class LocalizationText;
class UnlockedTowerItem;
class LockedTowerItem;
class DefenderUnlockedDeckItem;
class DefenderLockedDeckItem;
struct DefenderProfile;
struct LibCurrency;
struct LibDefender;
struct LibEmoji;
struct LibTower;
struct TowerProfile;

// The pieces of a tower or a defender, as "x3"; a count of one says nothing.
std::string PiecesText(int value);

class BuyPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  // `headerStr` and `bodyStr` are keys. Without `itemToBuy` the body text stands alone; with one,
  // the header asks to confirm and a view of the item replaces the body. Each call replaces the
  // action of the one before.
  void Init(Action action, std::string_view headerStr, std::string_view bodyStr,
            const LibCurrency& price, Ref<LibCurrency> itemToBuy);

  void OnBuy();
  void OnClose();
  void OnBack() override { OnClose(); }

  // Hides every view of what is bought.
  void TurnAllOf();
  void InitTowerInfo(Ref<TowerProfile> profile, const Ref<LibTower>& tower, bool unlocked);
  void InitDefenderInfo(Ref<DefenderProfile> profile, const Ref<LibDefender>& defender,
                        bool unlocked);
  void InitEmojiInfo(const LibEmoji& emoji);

 protected:
  void OnCreate() override;

 private:
  // False when the library has no such item; the body then stands in for its view.
  bool ShowItem(const LibCurrency& item, std::string_view bodyStr);
  void SetRarity(LocalizationText& text, Image& image, RarityType rarity);

  // The frame
  Handle<Button> _closeButton, _buyButton;
  Handle<LocalizationText> _headerText, _bodyText;
  Handle<Label> _priceText;
  Handle<Image> _priceIcon;
  Sprite _goldSprite, _crystalSprite;
  Handle<Node> _bodyPanel;
  // A tower, and what it shares with a defender
  Handle<Node> _towerInfo;
  Handle<LocalizationText> _towerDescription;
  Handle<Label> _towerCount;
  Handle<Image> _rarityImage;
  List<Sprite> _raritySprites;  // by `RarityType`
  Handle<LocalizationText> _rarityText;
  Handle<UnlockedTowerItem> _unlockedTowerItem;
  Handle<LockedTowerItem> _lockedTowerItem;
  Handle<LocalizationText> _towerName;
  // Gold
  Handle<Node> _goldPanel;
  Handle<Label> _goldText;
  // A board
  Handle<Node> _boardPanel;
  Handle<Image> _boardImage;
  Handle<LocalizationText> _boardText, _boardName;
  // An emoji: its picture plays while it is shown
  Handle<EmojiAnimation> _emoji;
  Handle<Node> _emojiView;
  // Gear
  Handle<Image> _imageGear;
  Handle<Node> _gearView;
  Handle<LocalizationText> _gearTitle, _gearDescription;
  Handle<Label> _gearCountText;
  // A defender
  Handle<Node> _defenderInfo;
  Handle<LocalizationText> _defenderDescription;
  Handle<Label> _defenderCount;
  Handle<Image> _defenderRarityImage;
  Handle<LocalizationText> _defenderRarityText;
  Handle<DefenderUnlockedDeckItem> _unlockedDefenderIem;
  Handle<DefenderLockedDeckItem> _lockedDefenderItem;
  Handle<LocalizationText> _defenderName;
  // A buff
  Handle<Node> _buffView;
  Handle<LocalizationText> _nameBuff, _descriptionBuff;
  Handle<Label> _buffPercent, _timeBuff;
  Handle<Image> _buffImage;

  Action _action;
};

}  // namespace qx
