// The views of the shop's fixed catalogue: crystal packs for real money, gold and gear packs for
// crystals, chests, and the battle-pass offer. Each sends its own purchase and applies the answer.
#pragma once

#include <functional>

#include "ecs/contexts.h"
#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"

namespace qx {

class Animator;
class EmojiAnimation;
class BattlePassBuyPopup;
class Button;
class Image;
class Label;
class LocalizationText;
struct LibCurrency;
struct LibShopChest;
struct LibShopCrystal;
struct LibShopGear;
struct LibShopGold;

class ShopCrystalItem : public Behaviour, public IFirstBuyBonusListener {
 public:
  void BindFields(FieldBinder& fields) override;

  // Also after a purchase, so that the doubling marks go.
  void Init(Contexts& contexts, Ref<LibShopCrystal> item);
  void OnTap();
  void OnFirstBuyBonus(ProfileEntity& entity, bool value) override;

  const Ref<LibShopCrystal>& item() const { return _item; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Handle<Button> _button;
  Handle<LocalizationText> _nameText;
  Handle<Image> _crystalIcon;
  Handle<Label> _crystalText, _crystalBaseText, _priceText;
  OptionalHandle<Node> _popular, _xBonus;
  OptionalHandle<Label> _xBonusLabelText, _xBonusPanelText;
  Handle<Node> _firstBuyBonusBadge;
  List<Handle<Node>> _holidayObjects, _valentineObjects, _crystalMadnessObjects;
  Color _normalColor = Color::White();
  Color _holidayColor = Color::White();

  Contexts* _contexts = nullptr;
  Ref<LibShopCrystal> _item;
  bool _x2bonus = false;
  bool _listening = false;
};

class ShopGoldItem : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  // `id` is the pack's position in the library's list, which the purchase sends.
  void Init(Contexts& contexts, Ref<LibShopGold> item, int id);
  void OnTap();

 protected:
  void OnCreate() override;

 private:
  void Buy();

  Handle<Button> _button;
  Handle<Image> _goldIcon;
  Handle<Label> _crystalText, _goldText;

  Contexts* _contexts = nullptr;
  Ref<LibShopGold> _item;
  int _id = 0;
};

class ShopGearItem : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts, Ref<LibShopGear> item, int id);
  void OnTap();

 protected:
  void OnCreate() override;

 private:
  Ref<LibCurrency> Product() const;
  void Buy();

  Handle<Button> _button;
  Handle<Image> _gearIcon;
  Handle<Label> _crystalText, _gearText;

  Contexts* _contexts = nullptr;
  Ref<LibShopGear> _item;
  int _id = 0;
};

class ShopChestItem : public Behaviour {
 public:
  using TapAction = std::function<void(const Ref<LibShopChest>& chest, int id)>;

  void BindFields(FieldBinder& fields) override;

  // `id` is the chest's position in the library's list; the shop opens the chest popup on a tap.
  void Init(Contexts& contexts, Ref<LibShopChest> shopChest, int id, TapAction onTap);
  void OnTap();

 protected:
  void OnCreate() override;

 private:
  Handle<Button> _button;
  Handle<Image> _chestIcon;
  Handle<LocalizationText> _chestNameText;
  Handle<Label> _chestPriceText;

  Contexts* _contexts = nullptr;
  Ref<LibShopChest> _shopChest;
  int _id = 0;
  TapAction _onTap;
};

// Hidden while the player owns the season's paid pass.
class ShopBattlePass : public Behaviour, public IFirstBuyBonusListener {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts);
  void OnTap();
  void OnFirstBuyBonus(ProfileEntity& entity, bool value) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Handle<Button> _button;
  Handle<Label> _priceText;
  OptionalHandle<BattlePassBuyPopup> _battlePassBuyPopup;
  Handle<Node> _firstBuyBonusBadge;
  OptionalHandle<Animator> _bpAnimation;
  OptionalHandle<Image> _passImage;  // the season's picture
  Handle<Node> _emojiObject;
  Handle<EmojiAnimation> _emojiAnimation;

  Contexts* _contexts = nullptr;
  bool _listening = false;
};

}  // namespace qx
