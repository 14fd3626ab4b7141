/*
 * Runs the shop's menu screen: it builds the rows of packs, chests and slots, keeps them in step
 * with the profile, and carries out slot purchases and shelf refreshes. Init builds every row,
 * while Refresh, which badge updates call, refills the crystal packs and the two slot rows. Taps
 * on daily and clan slots meet in OnSlotTap, which sends priced goods to the buy popup, free goods
 * to a noted take and chests to the chest popup. Callbacks carry a Slot, or the contexts with a
 * handle, because an answer may come after the views are gone.
 */
#include "meta/shop/shop_menu_ui.h"

#include "core/bootstrap_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/global_extension.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_quest.h"
#include "data/meta/lib_shop.h"
#include "data/player/reward_profiles.h"
#include "data/rest/collection.h"
#include "data/rest/currency.h"
#include "data/rest/player_state.h"
#include "data/rest/shop.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "meta/cosmetics/short_balance_question.h"
#include "meta/rewards/chest_info_popup.h"
#include "meta/rewards/reward_refusal.h"
#include "meta/shop/buy_popup.h"
#include "meta/shop/emotions_shop.h"
#include "meta/shop/first_buy_bonus_popup.h"
#include "meta/shop/offers_ui.h"
#include "meta/shop/shop_daily_items.h"
#include "meta/shop/shop_extension.h"
#include "meta/shop/shop_items.h"
#include "platform/ads_manager.h"
#include "platform/analytics_manager.h"
#include "profile/pending_takes.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/status_views.h"
#include "ui/framework/time_utils.h"

namespace qx {

// What a purchase of a slot needs once its view may be gone: the row can be rebuilt meanwhile.
// The record is the shop state's own, so marking it taken marks the slot.
struct ShopMenuUI::Slot {
  Contexts* contexts = nullptr;
  Handle<Node> view;
  int id = 0;
  Ref<ShopDailyItemProfile> item;
  // Tells the two shops apart: it decides which goods are sold, the name of the logged event and
  // the kind of a free take.
  bool daily = true;

  std::string_view event() const { return daily ? "Shop daily buy" : "Clan daily buy"; }

  ProfileExtension::BurstSource source() const {
    return view ? ProfileExtension::BurstSource(view->position()) : std::nullopt;
  }

  void LogPurchase() const {
    // Relies on OnSlotTap having dropped slots without a product. A free slot is logged without
    // the price properties.
    const LibCurrency& product = *item->product;
    EventProperties properties{{"Id", id},
                               {"Product type", product.type},
                               {"Product id", product.id},
                               {"Product value", product.value}};
    if (item->price) {
      properties.Set("Price type", item->price->type);
      properties.Set("Price id", item->price->id);
      properties.Set("Price value", item->price->value);
    }
    AnalyticsManager::LogEvent(event(), std::move(properties));
  }

  void MarkTaken() const {
    // Set before the save, so that what is saved already shows the slot as taken.
    item->buy = true;
    ProfileExtension::Save(*contexts);
  }
};

namespace {

enum class SlotFlow { NONE, GOODS, CHEST };

// Which goods each shop sells through the buy popup; a chest goes through the chest popup.
SlotFlow FlowFor(CurrencyType product, bool daily) {
  // Gold, crystals and chests go the same way in both shops. The rest depend on the shop: a GEAR
  // product gives NONE with daily true, so the tap does nothing, and GOODS with daily false. A
  // product type missing from this list cannot be bought from a slot.
  switch (product) {
    case CurrencyType::GOLD:
    case CurrencyType::CRYSTAL:
      return SlotFlow::GOODS;
    case CurrencyType::TOWER:
      return daily ? SlotFlow::GOODS : SlotFlow::NONE;
    case CurrencyType::DEFENDER:
    case CurrencyType::GEAR:
    case CurrencyType::BUFF:
      return daily ? SlotFlow::NONE : SlotFlow::GOODS;
    case CurrencyType::CHEST:
      return SlotFlow::CHEST;
    default:
      return SlotFlow::NONE;
  }
}

void RaiseShopBadge(Contexts& contexts) {
  GlobalExtension::RefreshBadges(contexts.global, BadgeRefreshType::SHOP);
}

// A bought tower counts as an obtained unit of its rarity.
void CountObtainedTower(Contexts& contexts, const CurrencyRes& added) {
  // Only an answer that carries a tower counts towards the quest.
  if (!added.towerResult || !added.towerResult->tower) {
    return;
  }
  // The rarity comes from the library, not from the answer, so a tower that the library does not
  // know counts nothing.
  if (const Ref<LibTower> tower = LibraryOf(contexts).GetTower(added.towerResult->tower->id)) {
    ContextsIdExtensions::AddQuestValue(contexts, QuestValueType::OBTAIN_UNIT, 1,
                                        static_cast<int>(tower->rarity));
  }
}

// Fills the views of a row in place while they match the slots one for one; otherwise, and when
// asked to, builds the row anew. A renewal under other rules may bring another number of slots.
template <class View>
void FillSlots(Contexts& contexts, Node& container, const Prefab<View>& prefab,
               List<Handle<View>>& views, const List<Ref<ShopDailyItemProfile>>& items,
               const typename View::TapAction& onTap, bool inPlace) {
  // Slot ids start at 1, so three items are numbered 1, 2 and 3 on either path. Four views against
  // four items are refilled; four views against five items go on to the rebuild below.
  if (inPlace && views.count() == items.count()) {
    for (int i = 0; i < items.count(); ++i) {
      views[i]->Init(contexts, i + 1, items[i], onTap);
    }
    return;
  }
  // The old handles are dropped before their nodes are destroyed, and the list is then filled in
  // the order of the items, which the refill in place relies on.
  views.clear();
  container.DestroyChildren();
  for (int i = 0; i < items.count(); ++i) {
    View& view = prefab.Instantiate(container);
    view.Init(contexts, i + 1, items[i], onTap);
    views.push_back(&view);
  }
}

int FreeUntakenSlots(const ProfileContext& profile) {
  int count = 0;
  for (const Ref<ShopDailyItemProfile>& item : profile.shopDailyItems().items) {
    // Counts a slot that exists, has no price and is not taken. With one free slot open, one free
    // slot taken and four priced slots the result is 1. The clan shop's slots are not counted.
    count += item && !item->price && !item->buy ? 1 : 0;
  }
  return count;
}

}  // namespace

QX_BEHAVIOUR(ShopMenuUI);
QX_FIELDS(ShopMenuUI, MenuBaseUI, _chestsContainer, _shopChestItemPrefab, _crystalsContainer,
          _crystalItemPrefab, _crystalsText, _crystalsBanner, _goldsContainer, _goldItemPrefab,
          _gearsContainer, _gearItemPrefab, _chestInfoPopup, _battlePass, _dailyItemsContainer,
          _dailyItemPrefab, _dailyItemsRefreshButton, _clanRefreshAds, _dailyItemsRefreshTimer,
          _offersSection, _offersUi, _emotionsShopUi, _clansContainer, _clanDailyPrefab,
          _fIrstBuyBonus, _deactivateObjects, _clanRefresh, _clanRefreshPrice, _goldSection,
          _crystalSection, _clanSection, _gearsSection);

Node& ShopMenuUI::goldSection() const {
  return *_goldSection;
}

Node& ShopMenuUI::crystalSection() const {
  return *_crystalSection;
}

Node& ShopMenuUI::clanSection() const {
  return *_clanSection;
}

Node& ShopMenuUI::gearsSection() const {
  return *_gearsSection;
}

void ShopMenuUI::OnCreate() {
  // OnEnable and OnDisable read the contexts, so they are set before Init can bring its own.
  _contexts = &Contexts::sharedInstance();
  _dailyItemsRefreshButton->onClick.Connect(this, &ShopMenuUI::OnDailyItemsRefresh);
  _clanRefresh->onClick.Connect(this, &ShopMenuUI::OnClanItemsRefresh);
  _clanRefreshAds->onClick.Connect(this, &ShopMenuUI::OnClanItemsAdRefresh);
}

void ShopMenuUI::OnEnable() {
  MenuBaseUI::OnEnable();
  ProfileContext& profile = _contexts->profile;
  // Listening is all or nothing: if either component is missing, no listener is added and
  // _listening stays false, which leaves OnDisable nothing to undo.
  if (!profile.hasShopDailyItemsRefresh() || !profile.hasFirstBuyBonus()) {
    return;
  }
  _listening = true;
  profile.shopDailyItemsRefreshEntity()->AddShopDailyItemsRefreshListener(this);
  // The current value is applied by hand, as it may have changed while the menu was not listening.
  RefreshShopDailyItemsRefreshButton(profile.shopDailyItemsRefresh().value);
  profile.firstBuyBonusEntity()->AddFirstBuyBonusListener(this);
  _fIrstBuyBonus->Init(*_contexts);
}

void ShopMenuUI::OnDisable() {
  MenuBaseUI::OnDisable();
  ProfileContext& profile = _contexts->profile;
  // Clears the flag as it reads it, so a second disable does not try to remove the listeners
  // again.
  if (!std::exchange(_listening, false)) {
    return;
  }
  // A relogin may have rebuilt the profile, and with it the lists of listeners.
  if (profile.hasShopDailyItemsRefresh() &&
      profile.shopDailyItemsRefreshEntity()->hasShopDailyItemsRefreshListener()) {
    profile.shopDailyItemsRefreshEntity()->RemoveShopDailyItemsRefreshListener(this);
  }
  if (profile.hasFirstBuyBonus() && profile.firstBuyBonusEntity()->hasFirstBuyBonusListener()) {
    profile.firstBuyBonusEntity()->RemoveFirstBuyBonusListener(this);
  }
}

// Building and refreshing

void ShopMenuUI::Init(Contexts& contexts) {
  // Containers are emptied before they are filled again, so a second Init replaces the rows
  // instead of adding to them.
  MenuBaseUI::Init(contexts);
  _contexts = &contexts;
  const LibShop& shop = *LibraryOf(contexts).shop;
  _emotionsShopUi->Init(contexts);

  _chestsContainer->DestroyChildren();
  for (int i = 0; i < shop.shopChests.count(); ++i) {
    // The chest's position in the library's list is its id, which OnChestItemTap passes on with
    // the purchase. The action captures the menu itself, hence the WhileAlive around it.
    _shopChestItemPrefab.Instantiate(*_chestsContainer)
        .Init(contexts, shop.shopChests[i], i,
              WhileAlive(
                  [this](const Ref<LibShopChest>& chest, int id) { OnChestItemTap(chest, id); }));
  }
  FillDailyItems(/*inPlace=*/false);
  // The views are kept in the library's order, because RefreshCrystals pairs the view at an index
  // with the pack at the same index.
  _crystalItems.clear();
  _crystalsContainer->DestroyChildren();
  for (const Ref<LibShopCrystal>& pack : shop.shopCrystals) {
    ShopCrystalItem& item = _crystalItemPrefab.Instantiate(*_crystalsContainer);
    item.Init(contexts, pack);
    _crystalItems.push_back(&item);
  }
  _goldsContainer->DestroyChildren();
  for (int i = 0; i < shop.shopGolds.count(); ++i) {
    _goldItemPrefab.Instantiate(*_goldsContainer).Init(contexts, shop.shopGolds[i], i);
  }
  _gearsContainer->DestroyChildren();
  for (int i = 0; i < shop.shopGears.count(); ++i) {
    _gearItemPrefab.Instantiate(*_gearsContainer).Init(contexts, shop.shopGears[i], i);
  }
  FillClanItems(/*inPlace=*/false);
  _battlePass->Init(contexts);
  _offersUi->Init(contexts);
  ShowOffersIfAny();
}

void ShopMenuUI::ShowOffersIfAny() {
  // Reads the list held by _offersUi, so it has to follow that object's Init or Refresh; called
  // earlier, it would go by the old offers.
  _offersSection->SetActive(!_offersUi->offers().empty());
}

void ShopMenuUI::FillDailyItems(bool inPlace) {
  // The action receives the tapped view and asks it for its slot at that moment, so a view
  // refilled in place is not tied to the record it was first built with.
  FillSlots(*_contexts, *_dailyItemsContainer, _dailyItemPrefab, _dailyItems,
            _contexts->profile.shopDailyItems().items,
            WhileAlive([this](ShopDailyItem& tapped) { OnDailyItemTap(tapped); }), inPlace);
}

void ShopMenuUI::FillClanItems(bool inPlace) {
  FillSlots(*_contexts, *_clansContainer, _clanDailyPrefab, _clanItems,
            _contexts->profile.clanDailyItems().items,
            WhileAlive([this](ShopClanDailyItem& tapped) { OnClanItemTap(tapped); }), inPlace);
}

void ShopMenuUI::Refresh() {
  // Takes the shared contexts again before anything is redrawn. Chests, gold and gear packs are
  // left alone, as their rows are filled only in Init.
  _contexts = &Contexts::sharedInstance();
  Contexts& contexts = *_contexts;
  _battlePass->Init(contexts);
  _offersUi->Refresh();
  ShowOffersIfAny();
  RefreshCrystals();

  FillDailyItems(/*inPlace=*/true);
  FillClanItems(/*inPlace=*/true);
  RefreshClanRefreshButtons();
  RefreshShopDailyItemsRefreshButton(contexts.profile.shopDailyItemsRefresh().value);
}

// The banner tells of a holiday, or of a pack whose first purchase is still doubled.
void ShopMenuUI::RefreshCrystals() {
  const ProfileContext& profile = _contexts->profile;
  const List<Ref<LibShopCrystal>>& packs = LibraryOf(*_contexts).shop->shopCrystals;
  const List<std::int32_t>& bought = profile.crystalBuy().value;
  bool firstPurchaseOpen = false;
  // Stops at the shorter list, since the library may hold another number of packs than the row was
  // built from. With six packs and five views, five are refilled and the sixth has no say in the
  // banner.
  for (int i = 0; i < std::min(packs.count(), _crystalItems.count()); ++i) {
    _crystalItems[i]->Init(*_contexts, packs[i]);
    // One pack whose id is missing from the bought list is enough to keep the promotion open.
    firstPurchaseOpen = firstPurchaseOpen || !bought.Contains(packs[i]->id);
  }
  const bool holiday = HolidaySystem::IsRunning(profile);
  _crystalsBanner->SetActive(holiday || firstPurchaseOpen);
  // The holiday's text wins when both reasons hold. With neither, the banner is hidden and its
  // text stays as it was.
  if (holiday) {
    _crystalsText->Set("str_shop_rubies_promo");
  } else if (firstPurchaseOpen) {
    _crystalsText->Set("str_shop_rubies_1st_buy");
  }
}

// Each refresh of a clan-shop period is paid as the list says, by a video or a price; past its end
// there are none.
void ShopMenuUI::RefreshClanRefreshButtons() {
  const int done = _contexts->profile.clanShopRefresh().value;
  const List<Ref<LibShopClanRefresh>>& prices = LibraryOf(*_contexts).shop->clanRefreshPricesList;
  // The number of refreshes done is also the index of the next one. With three entries, 0 takes
  // the first and 2 the last, while 3 gives null and so hides both buttons.
  const Ref<LibShopClanRefresh> next = done >= 0 && done < prices.count() ? prices[done] : nullptr;
  // An entry of type PRICE without a price does not count as paid. That hides the button and keeps
  // the label below from reading a null price.
  const bool paid = next && next->type == ShopClanRefreshType::PRICE && next->currencyPrice;
  _clanRefresh->node().SetActive(paid);
  _clanRefreshAds->node().SetActive(next && next->type == ShopClanRefreshType::ADD);
  if (paid) {
    _clanRefreshPrice->SetText(std::to_string(next->currencyPrice->value));
  }
}

// The timer and the button take turns, so exactly one of the two is switched on after a call.
void ShopMenuUI::RefreshShopDailyItemsRefreshButton(bool used) {
  _dailyItemsRefreshTimer->SetActive(used);
  _dailyItemsRefreshButton->node().SetActive(!used);
}

void ShopMenuUI::UpdateBadge(Contexts& contexts, BadgeView* badge, BadgeRefreshType type) {
  // Without a badge view, or for other badge types, the screen is not redrawn either.
  if (!badge || !HasFlag(type, BadgeRefreshType::ADS | BadgeRefreshType::SHOP)) {
    return;
  }
  Refresh();
  // Counted after the redraw, from the profile's daily slots, so a free slot taken a moment ago is
  // already left out.
  badge->Set(FreeUntakenSlots(contexts.profile));
}

void ShopMenuUI::OnActive(bool active) {
  MenuBaseUI::OnActive(active);
  for (const Handle<Node>& object : _deactivateObjects) {
    object->SetActive(active);
  }
}

void ShopMenuUI::OnShopDailyItemsRefresh(ProfileEntity&, bool value) {
  RefreshShopDailyItemsRefreshButton(value);
}

void ShopMenuUI::OnFirstBuyBonus(ProfileEntity&, bool) {
  // The value passed in is not used: the view is filled again from the contexts.
  _fIrstBuyBonus->Init(*_contexts);
}

// The slots

void ShopMenuUI::OnChestItemTap(const Ref<LibShopChest>& chest, int id) {
  // Sends the chest's library position as svalue together with the SHOP_CHEST source. Chests in
  // slots, opened by OpenChest, use OTHER and 0 instead.
  _chestInfoPopup->Init(*_contexts, chest->chestId, /*count=*/1, ChestSource::SHOP_CHEST,
                        chest->price, /*svalue=*/id, /*buttons=*/true, /*close=*/true);
}

void ShopMenuUI::OnDailyItemTap(ShopDailyItem& item) {
  // The slot is put together at the tap, from the view's present id and record, and is copied into
  // the callbacks that need it later.
  OnSlotTap({_contexts, &item.node(), item.SlotId(), item.Profile(), /*daily=*/true});
}

void ShopMenuUI::OnClanItemTap(ShopClanDailyItem& item) {
  OnSlotTap({_contexts, &item.node(), item.SlotId(), item.Profile(), /*daily=*/false});
}

void ShopMenuUI::OnSlotTap(const Slot& slot) {
  // The flows below read the product without testing it, so an empty slot has to end here.
  if (!slot.item || !slot.item->product) {
    return;
  }
  switch (FlowFor(slot.item->product->type, slot.daily)) {
    case SlotFlow::GOODS:
      return BuyGoods(slot);
    case SlotFlow::CHEST:
      return OpenChest(slot);
    case SlotFlow::NONE:
      return;
  }
}

void ShopMenuUI::BuyGoods(const Slot& slot) {
  const ShopDailyItemProfile& item = *slot.item;
  // The order of the tests matters: a taken slot ends first, then a free one leaves for its own
  // path, and only after that may the price be read.
  if (item.buy) {
    return;
  }
  if (!item.price) {
    return TakeFreeSlot(slot);
  }
  // The question is asked for the price's own currency, as a slot need not be sold for crystals.
  if (!ProfileExtension::EnoughCurrency(_contexts->profile, *item.price)) {
    return AskToBuyInShop(*_contexts, item.price->type);
  }
  // The slot is copied into both callbacks and neither uses the menu, so a purchase can finish
  // after the screen is gone.
  SharedUI().buy->Init(
      [slot] {
        Contexts& contexts = *slot.contexts;
        RestOf(contexts).ShopBuy(
            slot.item->price, slot.item->product, contexts.global.testTowers().value,
            [slot](const Ref<ShopBuyRes>& answer) {
              Contexts& contexts = *slot.contexts;
              // The balance of the price's currency is applied on a refusal too, and before the
              // test below, which then compares the price with the server's figure.
              ProfileExtension::UpdateCurrency(contexts, answer->priceCurrency);
              // Refused while the balance covers the price: the slot stays on sale, and the
              // player hears why.
              if (!answer->change) {
                // For a price of 100, a refusal that brings a balance of 80 ends without a
                // message, while one that brings 150 tells the player of the refusal.
                if (ProfileExtension::EnoughCurrency(contexts.profile, *slot.item->price)) {
                  TellRewardRefused();
                }
                return;
              }
              ProfileExtension::UpdateCurrency(contexts, answer->addData, slot.source());
              // Marked before the badge is raised, so that a redraw of the shop finds the slot
              // taken.
              slot.MarkTaken();
              RaiseShopBadge(contexts);
              // FlowFor lets towers through only in the daily shop, so a clan slot has none to
              // count.
              if (slot.daily && answer->addData) {
                CountObtainedTower(contexts, *answer->addData);
              }
              slot.LogPurchase();
            });
      },
      "str_buy", "str_buy_in_shop_body", *item.price, item.product);
}

// The slot is taken before the answer, so that a second tap cannot ask for it again, and asks
// once its save is in. The take is noted first, so that a game gone before the answer asks for it
// again at its next start.
void ShopMenuUI::TakeFreeSlot(const Slot& slot) {
  Contexts& contexts = *slot.contexts;
  // Holds what a later request needs without the view: the kind of shop, the slot's id, the source
  // built from that id, the product and the test value as it stands at the tap.
  const PendingTake take{
      .kind = slot.daily ? PendingTakeKind::SHOP_SLOT : PendingTakeKind::CLAN_SHOP_SLOT,
      .id = slot.id,
      // The clan shop's slots name themselves in the same way.
      .source = reward_source::kFreeShopSlot + std::to_string(slot.id),
      .reward = slot.item->product,
      .test = contexts.global.testTowers().value};
  // One take is handed over, so the first note returned belongs to it.
  const int note = PendingTakes::Note(contexts, {take}).front();
  // If the note was not kept, nothing has been marked or sent yet, and the slot can be tapped
  // again.
  if (!PendingTakes::Kept({note})) {
    return;
  }
  slot.item->buy = true;
  // The save's result is not looked at, so the request goes out either way. The callbacks carry
  // copies of the slot, the take and the note, because this method has returned by then.
  ProfileExtension::Save(contexts, [slot, take, note](bool) {
    PendingTakes::Ask(*slot.contexts, take, note, [slot](const Ref<CurrencyRes>& answer) {
      // Refused: the slot stays to be taken, and the player hears why.
      if (answer && !answer->change) {
        // Takes back the early mark. It has to be saved again, as the taken state was saved before
        // the request, and the badge is raised again because a free daily slot counts once more.
        slot.item->buy = false;
        ProfileExtension::Save(*slot.contexts);
        RaiseShopBadge(*slot.contexts);
        return TellRewardRefused();
      }
      // Only an answer that says no undoes the take: a null answer comes here as well and leaves
      // the slot taken.
      ProfileExtension::UpdateCurrency(*slot.contexts, answer, slot.source());
      RaiseShopBadge(*slot.contexts);
      slot.LogPurchase();
    });
  });
}

// A taken chest only shows what it holds; an open one opens for the slot's price, or free.
void ShopMenuUI::OpenChest(const Slot& slot) {
  // For a chest the product's id names the chest and its value is the number of chests, which both
  // calls below pass on.
  const LibCurrency& product = *slot.item->product;
  if (slot.item->buy) {
    _chestInfoPopup->Init(*_contexts, product.id, product.value, ChestSource::OTHER,
                          /*price=*/nullptr, /*svalue=*/0, /*buttons=*/false, /*close=*/true);
    return;
  }
  // The slot is marked by the callback handed to the popup, not before it. That callback holds a
  // copy of the slot and so does not need the menu. A free slot passes its null price on as it is.
  _chestInfoPopup->Init(*_contexts, product.id, product.value, ChestSource::OTHER, slot.item->price,
                        /*svalue=*/0, /*buttons=*/true, /*close=*/true, [slot] {
                          slot.MarkTaken();
                          RaiseShopBadge(*slot.contexts);
                          slot.LogPurchase();
                        });
}

// The refreshes

void ShopMenuUI::OnDailyItemsRefresh() {
  Contexts* const contexts = _contexts;
  AdsBootstrapExtension::ShowAdsAsync(
      BootstrapController::Instance(), AdsPlace::SHOP_REFRESH,
      [contexts](bool rewarded, Action confirm) {
        // An ad without a reward changes nothing: the slots, the button and the quest stay as they
        // are, and the reward is not confirmed.
        if (!rewarded) {
          return;
        }
        ShopExtension::RefreshShopDailyItems(*contexts);
        ProfileContext& profile = contexts->profile;
        // The change reaches OnShopDailyItemsRefresh while the menu listens, which swaps the
        // button for the timer.
        profile.ReplaceShopDailyItemsRefresh(true);
        // Counted from the server's time, not the device's clock: with refreshButtonHours at 4, a
        // refresh at 10:00 gives 14:00.
        profile.ReplaceShopDailyItemsRefreshDate(
            TimeUtils::ServerNow().AddHours(LibraryOf(*contexts).shop->refreshButtonHours));
        // The reward is confirmed from the save's callback, whatever the save's result, so the
        // confirmation does not run ahead of the save.
        ProfileExtension::Save(*contexts,
                               [confirm = std::move(confirm)](bool) { Invoke(confirm); });
        ContextsIdExtensions::AddQuestValue(*contexts, QuestValueType::WATCH_ADS, 1, kNoQuestItem);
      });
}

void ShopMenuUI::OnClanItemsRefresh() {
  const int done = _contexts->profile.clanShopRefresh().value;
  const List<Ref<LibShopClanRefresh>>& prices = LibraryOf(*_contexts).shop->clanRefreshPricesList;
  // The range is tested before the list is indexed, as the counter may have moved past the end
  // since the button was drawn. An entry without a price, such as one paid by a video, ends here
  // too.
  if (done < 0 || done >= prices.count() || !prices[done]->currencyPrice) {
    return;
  }
  // The price and the index are fixed at the tap and captured together, so the popup charges for
  // the refresh it showed even if the counter moves while it is open.
  const Ref<LibCurrency> price = prices[done]->currencyPrice;
  if (!ProfileExtension::EnoughCurrency(_contexts->profile, *price)) {
    return AskToBuyInShop(*_contexts, CurrencyType::CRYSTAL);
  }
  Contexts* const contexts = _contexts;
  const Handle<ShopMenuUI> self = this;
  SharedUI().buy->Init(
      [contexts, self, price, done] {
        // Noted before it is charged: a game gone before the new shelf is saved asks for the
        // same re-roll again at its next start, and the server charges it once.
        PendingTake take{.kind = PendingTakeKind::CLAN_SHOP_REROLL,
                         .id = done,
                         .source = reward_source::kClanReroll,
                         .reward = price,
                         .shelf = ShopExtension::ClanShelfText(contexts->profile)};
        // The note's number goes into the take, so that the answer can tell which note to drop.
        take.note = PendingTakes::Note(*contexts, {take}).front();
        // Without a kept note nothing is charged and the shelf stays as it is.
        if (!PendingTakes::Kept({take.note})) {
          return;
        }
        PendingTakes::ChargeReroll(
            *contexts, take, [contexts, self, take](bool success, const Ref<LibCurrency>& balance) {
              // Applied before the outcome is tested, so the shown balance follows the server
              // after a refused charge too.
              ProfileExtension::UpdateCurrency(*contexts, balance);
              if (!success) {
                // A charge that failed must not be asked for again at the next start, so its note
                // is dropped and the shelf is left alone.
                return PendingTakes::Forget(take.note);
              }
              // Works on the contexts alone, so a shelf that has been paid for is renewed even if
              // the menu has gone; only the redraw needs the menu.
              PendingTakes::TakeReroll(*contexts, take);
              if (self) {
                self->Refresh();
              }
            });
      },
      "str_buy", "str_buy_in_shop_body", *price, /*itemToBuy=*/nullptr);
}

// Unlike the daily refresh, it records no ad reward.
void ShopMenuUI::OnClanItemsAdRefresh() {
  Contexts* const contexts = _contexts;
  const Handle<ShopMenuUI> self = this;
  AdsBootstrapExtension::ShowAdsAsync(
      BootstrapController::Instance(), AdsPlace::SHOP_REFRESH,
      [contexts, self](bool rewarded, const Action&) {
        if (!rewarded) {
          return;
        }
        // Reads the counter when the ad ends, not when the button is tapped. The new shelf is in
        // the profile before the redraw, and the save below does not depend on the menu being
        // there.
        ShopExtension::RerollClanShop(*contexts, contexts->profile.clanShopRefresh().value);
        if (self) {
          self->Refresh();
        }
        ProfileExtension::Save(*contexts);
        ContextsIdExtensions::AddQuestValue(*contexts, QuestValueType::WATCH_ADS, 1, kNoQuestItem);
      });
}

}  // namespace qx
