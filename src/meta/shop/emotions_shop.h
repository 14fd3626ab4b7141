// The shop's emotions section: emojis and avatars not yet owned, each sold for gold or crystals.
#pragma once

#include "ecs/contexts.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/template.h"

namespace qx {

class Animator;
class Button;
class EmojiAnimation;
class Image;
class ShowCurrencyItem;
struct LibCurrency;
struct LibEmoji;
struct ShopBuyRes;

class ShopAvatarEmojiItem : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  // `itemToBuy` is an EMOJI or an AVATAR; `libCurrency` its price.
  void Init(Contexts& contexts, Ref<LibCurrency> itemToBuy, Ref<LibCurrency> libCurrency);
  // Shows the item, and the bought mark once the player owns it.
  void Refresh();
  void OnClick();
  // Plays the emoji once, with its squash.
  void PlayOnce();

  bool bought() const { return _bought; }

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  void OnAnimComplete();
  void Buy();
  static void OnBought(Contexts& contexts, const Handle<ShopAvatarEmojiItem>& self,
                       const ShopBuyRes& answer);

  Handle<Button> _clickButton;
  Handle<ShowCurrencyItem> _showCurrencyItem;
  Handle<EmojiAnimation> _emojiImage;  // plays the emoji, which then rests a while
  Handle<Animator> _emojiAnimator;     // squashes it as it plays
  Handle<Node> _emojiView, _avatarView;
  Handle<Image> _avatarImage;
  Handle<Node> _boughtPanel;

  Contexts* _contexts = nullptr;
  Ref<LibCurrency> _itemToBuy;
  Ref<LibCurrency> _libCurrency;
  Ref<LibEmoji> _libEmoji;
  bool _bought = false;
};

// Builds one item per entry of the profile's emotions shop, and again whenever that is replaced
// while the section is enabled.
class EmotionsShopUi : public Behaviour, public IEmotionsShopListener {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts);
  void CreateItems();
  void OnEmotionsShop(ProfileEntity& entity,
                      const List<Ref<EmotionsShopItemSaveData>>& emotions) override;

  const List<Handle<ShopAvatarEmojiItem>>& items() const { return _items; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Listen(bool on);

  Handle<Node> _itemsContainer;
  Prefab<ShopAvatarEmojiItem> _itemPrefab;

  Contexts* _contexts = nullptr;
  List<Handle<ShopAvatarEmojiItem>> _items;
  bool _listening = false;
};

}  // namespace qx
