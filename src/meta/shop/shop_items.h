// The views of the shop's fixed catalogue: crystal packs for real money, gold and gear packs for
// crystals, chests, and the battle-pass offer. Each sends its own purchase and applies the answer.
#pragma once

#include <functional>

#include "ecs/contexts.h"
#include "engine/scene/behaviour.h"

namespace qx {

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
  Contexts* _contexts = nullptr;
  Ref<LibShopCrystal> _item;
  bool _x2bonus = false;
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
  Contexts* _contexts = nullptr;
};

}  // namespace qx
