/*
 * Builds the shop's item views from library records and carries their taps through to the
 * profile's balances. Init stores the contexts and the record and fills the view. For gold and
 * gear a tap checks the balance, asks through the shared buy popup and sends a request whose
 * answer brings the new balances. Crystal packs go through the platform store instead, and a chest
 * hands its tap to the action it was given. Callbacks that may outlive a view hold a handle and
 * test it before they touch the view.
 */
#include "meta/shop/shop_items.h"

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/global_extension.h"
#include "data/meta/lib_battle_pass.h"
#include "data/meta/lib_chest.h"
#include "data/meta/lib_cosmetics.h"
#include "data/meta/lib_holiday.h"
#include "data/meta/lib_shop.h"
#include "data/rest/currency.h"
#include "data/rest/shop.h"
#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "meta/cosmetics/short_balance_question.h"
#include "meta/rewards/battle_pass_art.h"
#include "meta/rewards/battle_pass_buy_popup.h"
#include "meta/shop/buy_popup.h"
#include "meta/shop/first_buy_bonus.h"
#include "meta/shop/iap_manager.h"
#include "meta/shop/shop_extension.h"
#include "meta/shop/shop_offer_ui.h"
#include "platform/analytics_manager.h"
#include "platform/sprites_asset.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "ui/framework/emoji_animation.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/node_switches.h"

namespace qx {
namespace {

// One factor serves the holiday and the first purchase alike, so changing it changes both.
constexpr int kBonusFactor = 2;

// Valentine's and the crystal madness double every crystal pack.
bool HasHolidayBonus(const ProfileContext& profile) {
  // The holiday's value is read only after this test, as the profile may hold none.
  if (!profile.hasHoliday()) {
    return false;
  }
  const HolidayType holiday = profile.holiday().value;
  return holiday == HolidayType::VALENTINE || holiday == HolidayType::CRYSTAL_MADNESS;
}

// The mark of a view that sells for real money, while the bonus is still to be earned.
bool ShowsFirstBuyBonus(const Contexts& contexts, bool received) {
  // A library without the record, or with an inactive one, shows no mark whatever the profile
  // says.
  const Ref<LibShopFirstBuyBonus>& bonus = LibraryOf(contexts).shop->firstBuyBonus;
  return bonus && bonus->active && !received;
}

// Registers the view and at once hands it the current value, so a view enabled after the last
// change still shows the right mark. The result tells the caller whether it was registered:
// without the component it is false, and the mark is left as it was.
template <class View>
bool ListenToFirstBuyBonus(ProfileContext& profile, View& listener) {
  if (!profile.hasFirstBuyBonus()) {
    return false;
  }
  ProfileEntity& entity = *profile.firstBuyBonusEntity();
  entity.AddFirstBuyBonusListener(&listener);
  listener.OnFirstBuyBonus(entity, profile.firstBuyBonus().value);
  return true;
}

// The flag is cleared whatever the profile holds, so a second call does nothing, and a view that
// was not registered asks for no removal. The component is tested again because it may have gone
// since the view was registered.
template <class View>
void StopListeningToFirstBuyBonus(ProfileContext& profile, View& listener, bool& listening) {
  if (std::exchange(listening, false) && profile.hasFirstBuyBonus()) {
    profile.firstBuyBonusEntity()->RemoveFirstBuyBonusListener(&listener);
  }
}

// Where a reward flies from: the view, while it is there.
template <class View>
ProfileExtension::BurstSource SourceOf(const Handle<View>& view) {
  return view ? ProfileExtension::BurstSource(view->node().position())
              : ProfileExtension::BurstSource();
}

// 1, 2 or 4 times a pack's crystals.
int CrystalFactor(bool holidayBonus, bool firstPurchase) {
  // The two bonuses multiply. A pack of 500 crystals comes to 500 * 2 * 2 = 2000 on a first
  // purchase during a doubling holiday, and to 1000 with just one of the two.
  return (holidayBonus ? kBonusFactor : 1) * (firstPurchase ? kBonusFactor : 1);
}

// The server has credited the pack: its balance is fetched, never added up here. The view may be
// gone by then; the profile changes all the same.
void TakeCrystals(Contexts& contexts, const Ref<LibShopCrystal>& pack,
                  const Handle<ShopCrystalItem>& self) {
  // Held as a pointer, since the answer may come after this call has returned; the contexts have
  // to outlive the request.
  Contexts* all = &contexts;
  RestOf(contexts).CurrencyGet([all, pack, self](const Ref<CurrencyGetRes>& answer) {
    List<int>& bought = all->profile.crystalBuy().value;
    // The id goes in once, however often the pack is bought. ShopMenuUI::RefreshCrystals reads the
    // same list to tell whether a first purchase is still open. It is noted before the Init below,
    // which works out the pack's purchase type again.
    if (!bought.Contains(pack->id)) {
      bought.push_back(pack->id);
    }
    ProfileExtension::UpdateCurrency(*all, answer->crystal, SourceOf(self));
    ProfileExtension::Save(*all);
    if (self) {
      self->Init(*all, pack);
    }
    ShopExtension::CheckFirstBuyBonus(*all);
  });
}

}  // namespace

// Crystal packs

QX_BEHAVIOUR(ShopCrystalItem);
QX_FIELDS(ShopCrystalItem, Behaviour, _button, _nameText, _crystalIcon, _crystalText,
          _crystalBaseText, _priceText, _popular, _xBonus, _xBonusLabelText, _xBonusPanelText,
          _firstBuyBonusBadge, _holidayObjects, _valentineObjects, _crystalMadnessObjects,
          _normalColor, _holidayColor);

void ShopCrystalItem::OnCreate() {
  // Gives OnEnable a profile to read even if Init has not run yet; Init then sets the contexts it
  // is given.
  _contexts = &Contexts::sharedInstance();
  _button->onClick.Connect(this, &ShopCrystalItem::OnTap);
}

void ShopCrystalItem::OnEnable() {
  // The result is kept because OnDisable may only undo a registration that took place.
  _listening = ListenToFirstBuyBonus(_contexts->profile, *this);
}

void ShopCrystalItem::OnDisable() {
  StopListeningToFirstBuyBonus(_contexts->profile, *this, _listening);
}

// The value is true once the bonus has been received, which turns the badge off.
void ShopCrystalItem::OnFirstBuyBonus(ProfileEntity&, bool value) {
  _firstBuyBonusBadge->SetActive(ShowsFirstBuyBonus(*_contexts, value));
}

// May run again on a filled view, as TakeCrystals does after a purchase: the price, amounts and
// holiday marks are worked out anew from the profile as it is now.
void ShopCrystalItem::Init(Contexts& contexts, Ref<LibShopCrystal> item) {
  _contexts = &contexts;
  _item = std::move(item);
  Check(_item != nullptr, "No crystal pack");
  const LibShopCrystal& pack = *_item;
  const ProfileContext& profile = contexts.profile;
  _crystalIcon->SetSprite(SpritesAsset::GetSprite(pack.icon));
  _priceText->SetText(OfferStorePrice(contexts, pack.skuId));
  // Kept for OnTap, so that the store is asked for the purchase type that the view is showing,
  // even if the profile changes between this call and the tap.
  _x2bonus = ShopExtension::CrystalPurchaseType(contexts, pack) == IAPType::CRYSTAL_X2;

  // NONE stands for a profile without a holiday, so the comparisons below need no further test and
  // both sets of themed objects are switched off.
  const HolidayType holiday = profile.hasHoliday() ? profile.holiday().value : HolidayType::NONE;
  const bool holidayBonus = HasHolidayBonus(profile);
  ShowAll(_holidayObjects, holidayBonus);
  ShowAll(_valentineObjects, holiday == HolidayType::VALENTINE);
  ShowAll(_crystalMadnessObjects, holiday == HolidayType::CRYSTAL_MADNESS);

  const bool anyBonus = holidayBonus || _x2bonus;
  if (_popular && !anyBonus) {
    _popular->SetActive(pack.popular);
  }
  if (_xBonus) {
    _xBonus->SetActive(anyBonus);
  }
  if (_xBonusLabelText && anyBonus) {
    // With a bonus present the factor is 2 or 4, so the label reads x2 or x4 and never x1.
    _xBonusLabelText->SetText("x" + std::to_string(CrystalFactor(holidayBonus, _x2bonus)));
  }
  // Its words tell of a bonus, and a pack without one would promise what it does not give.
  if (_xBonusPanelText) {
    _xBonusPanelText->node().SetActive(anyBonus);
  }
  // The holiday's words win when both bonuses apply; the first-purchase words, which name the
  // pack's plain crystals, appear only without a doubling holiday.
  if (_xBonusPanelText && holidayBonus) {
    _xBonusPanelText->SetText(Localize("str_valentine_bonus_ribbon"));
  } else if (_xBonusPanelText && _x2bonus) {
    _xBonusPanelText->SetText(Localize("str_first_buy_bonus", pack.crystal));
  }
  _nameText->Set(pack.title);
  // Widened before multiplying, so that a large pack cannot overflow an int. The label shows the
  // total and the base label the plain amount: 100 crystals with one bonus give 200 here and 100
  // below. The base label is hidden when the two would be equal.
  _crystalText->SetNumber(static_cast<long long>(pack.crystal) *
                          CrystalFactor(holidayBonus, _x2bonus));
  _crystalText->SetColor(holidayBonus ? _holidayColor : _normalColor);
  _crystalBaseText->node().SetActive(anyBonus);
  _crystalBaseText->SetNumber(pack.crystal);
}

void ShopCrystalItem::OnTap() {
  // Previews have no store.
  IAPManager* store = IAPManager::FindInstance();
  // A tap before Init has no pack to sell.
  if (!_item || !store) {
    return;
  }
  // Copied to locals because the store may answer after the view is gone, when the members can no
  // longer be read.
  Contexts* contexts = _contexts;
  const Ref<LibShopCrystal> pack = _item;
  const Handle<ShopCrystalItem> self = this;
  // The purchase type comes from the last Init, while the holiday flag is read at the tap. A
  // purchase that does not go through changes nothing here.
  store->Purchase(pack->skuId, _x2bonus ? IAPType::CRYSTAL_X2 : IAPType::CRYSTAL, pack->id,
                  HolidaySystem::IsRunning(contexts->profile),
                  [contexts, pack, self](bool purchased) {
                    if (purchased) {
                      TakeCrystals(*contexts, pack, self);
                    }
                  });
}

// Gold packs

QX_BEHAVIOUR(ShopGoldItem);
QX_FIELDS(ShopGoldItem, Behaviour, _button, _goldIcon, _crystalText, _goldText);

void ShopGoldItem::OnCreate() {
  _button->onClick.Connect(this, &ShopGoldItem::OnTap);
}

void ShopGoldItem::Init(Contexts& contexts, Ref<LibShopGold> item, int id) {
  _contexts = &contexts;
  _item = std::move(item);
  _id = id;
  Check(_item != nullptr, "No gold pack {}", id);
  _goldIcon->SetSprite(SpritesAsset::GetSprite(_item->icon));
  _crystalText->SetNumber(_item->crystalPrice);
  _goldText->SetNumber(_item->gold);
}

void ShopGoldItem::OnTap() {
  if (!_item || !_contexts) {
    return;
  }
  // Tested before the popup opens. Buy does not test again: the answer's `change` tells whether
  // the pack was bought.
  if (!ProfileExtension::EnoughCrystal(_contexts->profile, _item->crystalPrice)) {
    // Gold and gear are paid in crystals: a short balance leads to the crystal packs.
    AskToBuyInShop(*_contexts, CurrencyType::CRYSTAL);
    return;
  }
  // Buy reads the view's pack and id, so a confirmation that comes after the view is gone sends
  // nothing.
  const Handle<ShopGoldItem> self = this;
  SharedUI().buy->Init(
      [self] {
        if (self) {
          self->Buy();
        }
      },
      "str_buy_gold_title", "str_buy_gold_body",
      *MakeCurrency(CurrencyType::CRYSTAL, _item->crystalPrice),
      MakeCurrency(CurrencyType::GOLD, _item->gold));
}

// Sends the pack's position in the library's list. Both balances are the server's; the gold flies
// only when the pack was bought.
void ShopGoldItem::Buy() {
  Contexts* contexts = _contexts;
  const Ref<LibShopGold> pack = _item;
  const Handle<ShopGoldItem> self = this;
  RestOf(*contexts).ShopGoldBuy(_id, [contexts, pack, self](const Ref<ShopGoldBuyRes>& answer) {
    // Applied on a refusal as well, so that the shown crystals agree with the server either way.
    ProfileExtension::UpdateCurrency(*contexts,
                                     MakeCurrency(CurrencyType::CRYSTAL, answer->crystal));
    const Ref<LibCurrency> gold = MakeCurrency(CurrencyType::GOLD, answer->gold);
    if (!answer->change) {
      ProfileExtension::UpdateCurrency(*contexts, gold);
      return;
    }
    ProfileExtension::UpdateCurrency(*contexts, gold, SourceOf(self));
    // Logs the pack as the library lists it; the answer's gold and crystals are whole balances,
    // not the amounts of this purchase.
    AnalyticsManager::LogEvent(
        "Shop gold buy", {{"Id", pack->id}, {"Gold", pack->gold}, {"Price", pack->crystalPrice}});
  });
}

// Gear packs

QX_BEHAVIOUR(ShopGearItem);
QX_FIELDS(ShopGearItem, Behaviour, _button, _gearIcon, _crystalText, _gearText);

void ShopGearItem::OnCreate() {
  _button->onClick.Connect(this, &ShopGearItem::OnTap);
}

void ShopGearItem::Init(Contexts& contexts, Ref<LibShopGear> item, int id) {
  _contexts = &contexts;
  _item = std::move(item);
  _id = id;
  // The currency and the price are read without a test below, on a tap and in Buy, so the record
  // has to bring both.
  Check(_item != nullptr && _item->currency && _item->price, "No gear pack {}", id);
  _gearIcon->SetSprite(SpritesAsset::GetSprite(_item->icon));
  _crystalText->SetNumber(_item->price->value);
  _gearText->SetText("x" + std::to_string(_item->currency->value));
}

void ShopGearItem::OnTap() {
  if (!_item || !_contexts) {
    return;
  }
  if (!ProfileExtension::EnoughCurrency(_contexts->profile, *_item->price)) {
    AskToBuyInShop(*_contexts, CurrencyType::CRYSTAL);
    return;
  }
  // As with gold, the handle keeps a late confirmation from calling Buy on a view that is gone.
  const Handle<ShopGearItem> self = this;
  SharedUI().buy->Init(
      [self] {
        if (self) {
          self->Buy();
        }
      },
      "str_buy", "str_buy_in_shop_body", *_item->price, Product());
}

// The gear that the pack sells, named by the pack's id, which the popup and the server look up.
Ref<LibCurrency> ShopGearItem::Product() const {
  // Works on a copy, because the record is shared: writing the id into the library's own currency
  // would change it for its other readers.
  Ref<LibCurrency> product = Share(LibCurrency(*_item->currency));
  product->id = _item->id;
  return product;
}

void ShopGearItem::Buy() {
  Contexts* contexts = _contexts;
  const Ref<LibShopGear> pack = _item;
  const Handle<ShopGearItem> self = this;
  // Sends the price and the product themselves, where a gold pack sends its position. The callback
  // reads the captured pack, so the analytics do not depend on the view.
  RestOf(*contexts).ShopBuy(
      pack->price, Product(), contexts->global.testTowers().value,
      [contexts, pack, self](const Ref<ShopBuyRes>& answer) {
        // A refusal leaves the balances, the badge and the analytics alone.
        if (!answer->change) {
          return;
        }
        ProfileExtension::UpdateCurrency(*contexts, answer->addData, SourceOf(self));
        ProfileExtension::UpdateCurrency(*contexts, answer->priceCurrency);
        // Comes after both balances, so that what is redrawn for the SHOP badge reads the new
        // ones.
        GlobalExtension::RefreshBadges(contexts->global, BadgeRefreshType::SHOP);
        AnalyticsManager::LogEvent(
            "Gear crystal buy",
            {{"Id", pack->id}, {"Gear", pack->currency->value}, {"Price", pack->price->value}});
      });
}

// Chests

QX_BEHAVIOUR(ShopChestItem);
QX_FIELDS(ShopChestItem, Behaviour, _button, _chestIcon, _chestNameText, _chestPriceText);

void ShopChestItem::OnCreate() {
  _button->onClick.Connect(this, &ShopChestItem::OnTap);
}

// Joins two records: the shop's entry gives the price, and its chestId leads to the chest that
// gives the icon and the title. Both are checked before they are read.
void ShopChestItem::Init(Contexts& contexts, Ref<LibShopChest> shopChest, int id, TapAction onTap) {
  _contexts = &contexts;
  _shopChest = std::move(shopChest);
  _id = id;
  _onTap = std::move(onTap);
  Check(_shopChest != nullptr && _shopChest->price, "No shop chest {}", id);
  const Ref<LibChest> chest = LibraryOf(contexts).GetChest(_shopChest->chestId);
  Check(chest != nullptr, "No chest {}", _shopChest->chestId);
  _chestIcon->SetSprite(SpritesAsset::GetSprite(chest->icon));
  _chestNameText->Set(chest->title);
  _chestPriceText->SetNumber(_shopChest->price->value);
}

void ShopChestItem::OnTap() {
  // Ignores taps until Init has brought an action and a chest. The id goes back just as Init
  // received it.
  if (_onTap && _shopChest) {
    _onTap(_shopChest, _id);
  }
}

// The battle-pass offer

QX_BEHAVIOUR(ShopBattlePass);
QX_FIELDS(ShopBattlePass, Behaviour, _button, _priceText, _battlePassBuyPopup, _firstBuyBonusBadge,
          _bpAnimation, _passImage, _emojiObject, _emojiAnimation);

void ShopBattlePass::OnCreate() {
  // As in the crystal pack, OnEnable needs contexts even if Init has not run yet.
  _contexts = &Contexts::sharedInstance();
  _button->onClick.Connect(this, &ShopBattlePass::OnTap);
}

void ShopBattlePass::OnEnable() {
  _listening = ListenToFirstBuyBonus(_contexts->profile, *this);
}

void ShopBattlePass::OnDisable() {
  StopListeningToFirstBuyBonus(_contexts->profile, *this, _listening);
}

void ShopBattlePass::OnFirstBuyBonus(ProfileEntity&, bool value) {
  _firstBuyBonusBadge->SetActive(ShowsFirstBuyBonus(*_contexts, value));
}

void ShopBattlePass::Init(Contexts& contexts) {
  _contexts = &contexts;
  const ProfileContext& profile = contexts.profile;
  // Without its purchase popup the offer has nothing to open, and stays hidden.
  if (!_battlePassBuyPopup || profile.battlePassActive().value) {
    node().SetActive(false);
    return;
  }
  // Switched on explicitly, since an earlier Init or a purchase may have hidden the node.
  node().SetActive(true);
  const LibraryData& library = LibraryOf(contexts);
  // Null when the library has no battle pass. The art call is given the null pointer and the price
  // then reads as dashes, so the offer is still shown.
  const Ref<LibBattlePassSeason> season =
      library.battlePass ? library.battlePass->GetSeason(profile.battlePassSeason().value)
                         : nullptr;
  ShowBattlePassArt(contexts, season.get(), _passImage.get(), _bpAnimation.get(), *_emojiObject,
                    *_emojiAnimation);
  _priceText->SetText(season ? OfferStorePrice(contexts, season->skuId) : "---");
}

// A purchase hides the offer at once, before the pass is read again.
void ShopBattlePass::OnTap() {
  if (!_battlePassBuyPopup) {
    return;
  }
  const Handle<ShopBattlePass> self = this;
  // The hiding lasts until the next Init, which decides again from battlePassActive. The handle is
  // tested because the popup may report the purchase after this view is gone.
  _battlePassBuyPopup->Init(*_contexts, [self] {
    if (self) {
      self->node().SetActive(false);
    }
  });
}

}  // namespace qx
