// The detail card of one tower or chest award of an offer: the tower with its level and rarity, or
// the chest with what it holds at the player's rank.
#pragma once

#include "data/meta/lib_currency.h"
#include "ecs/global/global_context.h"
#include "engine/render/sprite.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/template.h"

namespace qx {

class ChestRewardItem;
class Image;
class Label;
class LocalizationText;
struct Contexts;
struct LibOffer;
enum class ChestRewardItemType : std::int32_t;

class OfferRewardInfo : public Behaviour, public ILanguageListener {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts, const LibOffer& offer, const LibCurrency& award);
  void CreateReward(Node& container, ChestRewardItemType type, int min, int max);

  const LibCurrency& award() const { return _award; }

  // A tower's class is worded again in the new language.
  void OnLanguage(GlobalEntity& entity, int value) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowTower(Contexts& contexts);
  void ShowChest(Contexts& contexts, const LibOffer& offer);

  Handle<Image> _chestIcon, _towerIcon;
  Handle<Label> _countValue;
  Handle<LocalizationText> _levelText;
  Handle<LocalizationText> _title, _description;
  List<Sprite> _raritySprites;
  Handle<LocalizationText> _rarityText;
  Handle<Image> _rarityImage;
  Prefab<ChestRewardItem> _chestRewardItemPrefab;
  Handle<Node> _guaranteedRewardsGrid;
  Handle<Node> _descriptionContainer;
  Handle<LocalizationText> _chestTitle;
  LibCurrency _award;
  Contexts* _contexts = nullptr;
};

}  // namespace qx
