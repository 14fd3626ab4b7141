// The views of the shop's rolled goods: a slot of the daily shop, locked below its rank, and a slot
// of the clan shop. They show the slot and hand a tap to the shop screen, which sells it.
#pragma once

#include <functional>

#include "ecs/contexts.h"
#include "engine/scene/behaviour.h"

namespace qx {

class Button;
class Image;
class Label;
class LocalizationText;
class ProgressView;
struct LibCurrency;
struct LibDefender;
struct LibTower;
struct ShopDailyItemProfile;

class ShopDailyItem : public Behaviour {
 public:
  using TapAction = std::function<void(ShopDailyItem& item)>;

  void BindFields(FieldBinder& fields) override;

  // `id` is the slot's position in the profile's list plus 1.
  void Init(Contexts& contexts, int id, Ref<ShopDailyItemProfile> dailyItem, TapAction onTap);
  void RefreshProgress(const LibTower& tower);
  void OnTap();

  // The record is the shop state's own, so marking it taken marks the slot.
  const Ref<ShopDailyItemProfile>& Profile() const { return _dailyItem; }
  int SlotId() const { return _id; }

 protected:
  void OnCreate() override;

 private:
  void ShowGoods(const LibCurrency& product);

  Handle<Button> _button;
  Handle<Node> _goldIcon, _crystalIcon;
  Handle<Image> _chestIcon, _towerIcon;
  Handle<LocalizationText> _nameText;
  Handle<Label> _priceText, _countText, _towerCountText;
  Handle<Node> _priceGoldIcon, _priceCrystalIcon, _badge, _buyObject, _lockObject;
  Handle<Image> _lockRankImage;
  Handle<ProgressView> _progress;

  Contexts* _contexts = nullptr;
  int _id = 0;
  Ref<ShopDailyItemProfile> _dailyItem;
  TapAction _onTap;
  bool _lock = false;
};

class ShopClanDailyItem : public Behaviour {
 public:
  using TapAction = std::function<void(ShopClanDailyItem& item)>;

  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts, int id, Ref<ShopDailyItemProfile> dailyItem, TapAction onTap);
  void RefreshProgress(const LibDefender& defender);
  // Hides every part that shows goods.
  void SetAllOff();
  void OnTap();

  const Ref<ShopDailyItemProfile>& Profile() const { return _dailyItem; }
  int SlotId() const { return _id; }

 protected:
  void OnCreate() override;

 private:
  void ShowGoods(const LibCurrency& product);

  Handle<Button> _button;
  Handle<Image> _buffIcon, _defenderIcon, _defenderRound;
  Handle<Label> _defenderClass;
  Handle<LocalizationText> _nameText;
  Handle<Label> _priceText, _curencyCountText, _countText, _defenderCountText;
  Handle<Node> _priceGoldIcon, _priceCrystalIcon, _badge, _buyObject;
  Handle<ProgressView> _progress;
  Handle<Node> _goldIcon, _gearIcon, _crystalIcon;
  Handle<Image> _chestIcon;

  Contexts* _contexts = nullptr;
  int _id = 0;
  Ref<ShopDailyItemProfile> _dailyItem;
  TapAction _onTap;
  // Clan slots have no rank gate, so this stays false.
  bool _lock = false;
};

}  // namespace qx
