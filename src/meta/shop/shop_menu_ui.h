// The page of the main menu's shop tab: the offers, the first-buy bonus, the daily and clan shops
// with their refreshes, the emotions, chests, crystal, gold and gear packs and the battle pass.
#pragma once

#include "ecs/contexts.h"
#include "ui/menu/menu_base_ui.h"

namespace qx {

class ShopChestItem;
class ShopClanDailyItem;
class ShopDailyItem;
struct LibShopChest;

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
  Contexts* _contexts = nullptr;
};

}  // namespace qx
