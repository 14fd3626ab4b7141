// The page of the main menu's shop tab: the offers, the first-buy bonus, the daily and clan shops
// with their refreshes, the emotions, chests, crystal, gold and gear packs and the battle pass.
#pragma once

#include "ecs/contexts.h"
#include "engine/scene/template.h"
#include "ui/menu/menu_base_ui.h"

namespace qx {

class Button;
class ChestInfoPopup;
class EmotionsShopUi;
class Label;
class LocalizationText;
class OffersUi;
class ShopBattlePass;
class ShopChestItem;
class ShopClanDailyItem;
class ShopCrystalItem;
class ShopDailyItem;
class ShopFIrstBuyBonus;
class ShopGearItem;
class ShopGoldItem;
struct LibShopChest;
struct ShopDailyItemProfile;

class ShopMenuUI : public MenuBaseUI,
                   public IShopDailyItemsRefreshListener,
                   public IFirstBuyBonusListener {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts) override;
  void Refresh() override;
  void UpdateBadge(Contexts& contexts, BadgeView* badge, BadgeRefreshType type) override;
  void OnActive(bool active) override;
  void OnShopDailyItemsRefresh(ProfileEntity& entity, bool value) override;
  void OnFirstBuyBonus(ProfileEntity& entity, bool value) override;

  void OnChestItemTap(const Ref<LibShopChest>& chest, int id);
  void OnDailyItemTap(ShopDailyItem& item);
  void OnClanItemTap(ShopClanDailyItem& item);
  void OnDailyItemsRefresh();
  void OnClanItemsRefresh();
  void OnClanItemsAdRefresh();
  // The timer while the refresh for a video is used up, else the button.
  void RefreshShopDailyItemsRefreshButton(bool used);

  // The sections that other screens send the player to; the main menu centres them.
  Node& goldSection() const;
  Node& crystalSection() const;
  Node& clanSection() const;
  Node& gearsSection() const;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // A slot of either shop, as the purchase flows need it after the view may have gone.
  struct Slot;

  // In place, or built anew when the counts differ.
  void FillDailyItems(bool inPlace);
  void FillClanItems(bool inPlace);
  void RefreshCrystals();
  void RefreshClanRefreshButtons();
  void ShowOffersIfAny();
  void OnSlotTap(const Slot& slot);
  void BuyGoods(const Slot& slot);
  static void TakeFreeSlot(const Slot& slot);
  void OpenChest(const Slot& slot);

  Handle<Node> _chestsContainer;
  Prefab<ShopChestItem> _shopChestItemPrefab;
  Handle<Node> _crystalsContainer;
  Prefab<ShopCrystalItem> _crystalItemPrefab;
  Handle<LocalizationText> _crystalsText;
  // What the banner's text stands on, hidden with it.
  Handle<Node> _crystalsBanner;
  Handle<Node> _goldsContainer;
  Prefab<ShopGoldItem> _goldItemPrefab;
  Handle<Node> _gearsContainer;
  Prefab<ShopGearItem> _gearItemPrefab;
  Handle<ChestInfoPopup> _chestInfoPopup;
  Handle<ShopBattlePass> _battlePass;
  Handle<Node> _dailyItemsContainer;
  Prefab<ShopDailyItem> _dailyItemPrefab;
  Handle<Button> _dailyItemsRefreshButton;
  Handle<Button> _clanRefreshAds;
  Handle<Node> _dailyItemsRefreshTimer;
  Handle<OffersUi> _offersUi;
  // Its title and row, hidden while no slot holds an offer.
  Handle<Node> _offersSection;
  Handle<EmotionsShopUi> _emotionsShopUi;
  Handle<Node> _clansContainer;
  Prefab<ShopClanDailyItem> _clanDailyPrefab;
  Handle<ShopFIrstBuyBonus> _fIrstBuyBonus;
  List<Handle<Node>> _deactivateObjects;
  Handle<Button> _clanRefresh;
  Handle<Label> _clanRefreshPrice;
  // The sections that `goldSection()` and its kin give.
  Handle<Node> _goldSection, _crystalSection, _clanSection, _gearsSection;

  List<Handle<ShopCrystalItem>> _crystalItems;
  List<Handle<ShopDailyItem>> _dailyItems;
  List<Handle<ShopClanDailyItem>> _clanItems;
  Contexts* _contexts = nullptr;
  bool _listening = false;
};

}  // namespace qx
