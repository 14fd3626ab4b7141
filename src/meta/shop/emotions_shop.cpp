/*
 * Shows the emotions shop's section and sells its emojis and avatars. `EmotionsShopUi` builds one
 * card for each usable entry in the profile and builds them anew when that part of the profile
 * changes. A tap on a card checks the balance, asks through the shared buy popup and sends the
 * request; the answer goes into the profile first, and the card then reads from there whether it
 * is owned. Cards can vanish while a popup or a request is pending, so callbacks hold a handle and
 * test it.
 */
#include "meta/shop/emotions_shop.h"

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_cosmetics.h"
#include "data/meta/lib_currency.h"
#include "data/rest/currency.h"
#include "data/rest/shop.h"
#include "data/save/shop_save_data.h"
#include "engine/anim/animator.h"
#include "engine/routine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "meta/cosmetics/short_balance_question.h"
#include "meta/shop/buy_popup.h"
#include "platform/analytics_manager.h"
#include "platform/sprites_asset.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "ui/framework/currency_views.h"
#include "ui/framework/emoji_animation.h"
#include "ui/framework/library_icons.h"

namespace qx {
namespace {

using enum CurrencyType;

constexpr char kEmojiClip[] = "play";
constexpr float kEmojiRest = 2.5f;  // seconds between two plays

// Saved goods that the game data no longer has are left out until the next renewal.
bool IsKnown(const LibraryData& library, const LibCurrency& product) {
  // `CreateItems` relies on this to skip entries on which the checks in `Refresh` would fail.
  switch (product.type) {
    case EMOJI:
      return library.GetEmoji(product.id) != nullptr;
    case AVATAR:
      return library.GetAvatar(product.id) != nullptr;
    default:
      return true;
  }
}

// The item is passed as a handle, by value, because it can be destroyed during the wait: the
// handle then tests false and nothing is played.
Routine PlayAfter(Handle<ShopAvatarEmojiItem> item, float seconds) {
  co_await Seconds(seconds);
  if (item) {
    item->PlayOnce();
  }
}

}  // namespace

// An emoji or an avatar for sale

QX_BEHAVIOUR(ShopAvatarEmojiItem);
QX_FIELDS(ShopAvatarEmojiItem, Behaviour, _clickButton, _showCurrencyItem, _emojiImage,
          _emojiAnimator, _emojiView, _avatarView, _avatarImage, _boughtPanel);

void ShopAvatarEmojiItem::OnCreate() {
  _clickButton->onClick.Connect(this, &ShopAvatarEmojiItem::OnClick);
  _emojiImage->onComplete.Connect(this, &ShopAvatarEmojiItem::OnAnimComplete);
}

// `libCurrency` is the price, and `itemToBuy` the emoji or avatar. `_libEmoji` has to be set
// before `Refresh`, which plays it, and stays null for an avatar, by which `OnEnable` knows that
// there is nothing to play.
void ShopAvatarEmojiItem::Init(Contexts& contexts, Ref<LibCurrency> itemToBuy,
                               Ref<LibCurrency> libCurrency) {
  _contexts = &contexts;
  _itemToBuy = std::move(itemToBuy);
  _libCurrency = std::move(libCurrency);
  _showCurrencyItem->FillCurrencyItem(*_libCurrency);
  _libEmoji = _itemToBuy->type == EMOJI ? LibraryOf(contexts).GetEmoji(_itemToBuy->id) : nullptr;
  Refresh();
}

void ShopAvatarEmojiItem::Refresh() {
  const LibraryData& library = LibraryOf(*_contexts);
  const ProfileContext& profile = _contexts->profile;
  bool owned = false;
  switch (_itemToBuy->type) {
    case EMOJI: {
      Check(_libEmoji != nullptr, "The emotions shop sells emoji {}, which the library lacks",
            _itemToBuy->id);
      _emojiView->SetActive(true);
      _avatarView->SetActive(false);
      // `Refresh` runs again after a purchase, when a rest may be under way. Left running, it
      // would start a second chain of plays beside the one that begins here.
      StopAllRoutines();
      PlayOnce();
      owned = profile.emojis().unlocked.Contains(_libEmoji->id);
      break;
    }
    case AVATAR: {
      const Ref<LibAvatar> avatar = library.GetAvatar(_itemToBuy->id);
      Check(avatar != nullptr, "The emotions shop sells avatar {}, which the library lacks",
            _itemToBuy->id);
      _emojiView->SetActive(false);
      _avatarView->SetActive(true);
      _avatarImage->SetSprite(SpritesAsset::GetSprite(avatar->icon));
      owned = profile.avatars().unlocked.Contains(avatar->id);
      break;
    }
    default:
      return;
  }
  // The mark is only ever set, not taken back: once `_bought` is true, `OnClick` ignores the card.
  if (owned) {
    _bought = true;
    _boughtPanel->SetActive(true);
  }
}

// Played without a loop so that it completes: `OnAnimComplete` then starts the rest, which leads
// back here. An emoji of one second thus starts at 0, 3.5 and 7 seconds.
void ShopAvatarEmojiItem::PlayOnce() {
  PlayEmoji(*_emojiImage, *_libEmoji, /*loop=*/false);
  _emojiAnimator->Play(kEmojiClip, /*loop=*/false);
}

// Hidden while it rested, it lost its wait: it rests afresh.
void ShopAvatarEmojiItem::OnEnable() {
  // While the emoji still plays, its completion will start the rest, and a second one here would
  // double the plays. Before `Init` there is no emoji, and nothing happens.
  if (_libEmoji && !_emojiImage->isPlaying()) {
    StartRoutine(PlayAfter(this, kEmojiRest));
  }
}

void ShopAvatarEmojiItem::OnAnimComplete() {
  StartRoutine(PlayAfter(this, kEmojiRest));
}

// A short balance never reaches the server: the question leads to the shop instead.
void ShopAvatarEmojiItem::OnClick() {
  if (_bought || !_itemToBuy) {
    return;
  }
  // Checked before the popup opens, since the popup itself does not look at the balance.
  if (!ProfileExtension::EnoughCurrency(_contexts->profile, *_libCurrency)) {
    AskToBuyInShop(*_contexts, _libCurrency->type);
    return;
  }
  // The section may rebuild its cards while the popup is up; a confirmation for a card that has
  // gone then sends nothing.
  const Handle<ShopAvatarEmojiItem> self = this;
  SharedUI().buy->Init(
      [self] {
        if (self) {
          self->Buy();
        }
      },
      "str_buy", "str_buy_in_shop_body", *_libCurrency, _itemToBuy);
}

void ShopAvatarEmojiItem::Buy() {
  Contexts& contexts = *_contexts;
  const Handle<ShopAvatarEmojiItem> self = this;
  // The contexts are captured on their own, not reached through the card, because the answer may
  // come when the card no longer exists. A null answer changes nothing.
  RestOf(contexts).ShopBuy(_libCurrency, _itemToBuy, contexts.global.testTowers().value,
                           [&contexts, self](const Ref<ShopBuyRes>& answer) {
                             if (answer) {
                               OnBought(contexts, self, *answer);
                             }
                           });
}

// The profile takes the answer also when the item has gone meanwhile.
void ShopAvatarEmojiItem::OnBought(Contexts& contexts, const Handle<ShopAvatarEmojiItem>& self,
                                   const ShopBuyRes& answer) {
  // Applied before `change` is looked at, so the balance follows the server even when the purchase
  // did not go through.
  ProfileExtension::UpdateCurrency(contexts, answer.priceCurrency);
  if (!answer.change) {
    return;
  }
  // Has to come before `Refresh`, which looks for the new emoji or avatar in the profile's
  // unlocked lists.
  ProfileExtension::UpdateCurrency(contexts, answer.addData);
  const Ref<LibCurrency> gained = answer.addData ? answer.addData->currency : nullptr;
  if (!gained) {
    return;
  }
  const auto id = static_cast<std::uint16_t>(gained->id);
  switch (gained->type) {
    case EMOJI:
      AnalyticsManager::LogEvent("Emoji buy", {{"Emoji", id}, {"Emoji id", id}});
      break;
    case AVATAR:
      AnalyticsManager::LogEvent("Avatar buy", {{"Avatar", id}, {"Avatar id", id}});
      break;
    default:
      return;
  }
  if (self) {
    self->Refresh();
  }
}

// The section

QX_BEHAVIOUR(EmotionsShopUi);
QX_FIELDS(EmotionsShopUi, Behaviour, _itemsContainer, _itemPrefab);

void EmotionsShopUi::Init(Contexts& contexts) {
  _contexts = &contexts;
  // `OnEnable` may have run before the contexts were known, and `Listen` then did nothing, so an
  // active section signs up here.
  Listen(node().activeInTree());
  CreateItems();
}

void EmotionsShopUi::CreateItems() {
  // The pointers are dropped together with the cards they point to. A profile without an emotions
  // shop leaves the section empty.
  _items.clear();
  _itemsContainer->DestroyChildren();
  if (!_contexts->profile.hasEmotionsShop()) {
    return;
  }
  const LibraryData& library = LibraryOf(*_contexts);
  for (const Ref<EmotionsShopItemSaveData>& entry : _contexts->profile.emotionsShop().emotions) {
    if (!entry->product || !entry->price || !IsKnown(library, *entry->product)) {
      continue;
    }
    ShopAvatarEmojiItem& item = _itemPrefab.Instantiate(*_itemsContainer);
    item.Init(*_contexts, entry->product, entry->price);
    _items.push_back(&item);
  }
}

void EmotionsShopUi::OnEmotionsShop(ProfileEntity&, const List<Ref<EmotionsShopItemSaveData>>&) {
  CreateItems();
}

void EmotionsShopUi::OnEnable() {
  Listen(true);
}

void EmotionsShopUi::OnDisable() {
  Listen(false);
}

// A relogin may have rebuilt the profile, and with it the lists of listeners.
void EmotionsShopUi::Listen(bool on) {
  // Repeated calls with the same state end here, so the section is not added twice.
  if (!_contexts || on == _listening) {
    return;
  }
  ProfileContext& profile = _contexts->profile;
  if (!profile.hasEmotionsShop()) {
    // Nothing to listen to yet: the state stays off, so that the next `OnEnable` tries again.
    _listening = false;
    return;
  }
  ProfileEntity& entity = *profile.emotionsShopEntity();
  if (on) {
    // Removal asks first whether the entity has listeners at all, since it may be a new one on
    // which this section never signed up.
    entity.AddEmotionsShopListener(this);
  } else if (entity.hasEmotionsShopListener()) {
    entity.RemoveEmotionsShopListener(this);
  }
  _listening = on;
}

}  // namespace qx
