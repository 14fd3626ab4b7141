// The drop-chance panel of the chest popup: for each drop rule of the chest, its chance and the
// towers or defenders that it may give, and the pools of emojis and avatars.
#pragma once

#include <vector>

#include "data/battle/rarity_type.h"
#include "engine/scene/template.h"
#include "engine/ui/widget.h"
#include "meta/rewards/chest_source.h"

namespace qx {

class Animator;
class Image;
class Label;
class LocalizationText;
class RarityTowersDropView;
struct Contexts;
struct LibChest;
struct LibDefender;
struct LibTower;
struct LibraryData;

// One row of the panel. `ids` are towers for the tower kinds, defenders for the defender kinds,
// else the pool's items.
struct ChestDropRow {
  ChestRewardItemType type{};
  float chance = 0;
  List<std::int32_t> ids;
};

class TowersDropDisplay : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts, const LibChest& chest);

  // Towers and defenders, each from the chest's last rule to its first, then the emojis' and the
  // avatars' pools.
  static std::vector<ChestDropRow> Rows(const LibraryData& library, const LibChest& chest,
                                        int rank);

  Prefab<RarityTowersDropView> viewPrefab;
};

// The icon of one item of a pool.
class RarityDropItemView : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;

  Handle<Image> image;
  OptionalHandle<Animator> skeletonGraphic;  // plays while it is shown
};

class RarityTowersDropView : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(float chanceDrop, RarityType rarityType, const List<Ref<LibTower>>& towers);
  void Init(float chanceDrop, RarityType rarityType, const List<Ref<LibDefender>>& defenders);
  // AVATAR, AVATAR_FRAME and EMOJI show their items; any other kind shows only the chance.
  void Init(Contexts& contexts, float chanceDrop, const List<std::int32_t>& listIds,
            ChestRewardItemType type);

  Handle<LocalizationText> rarityText;
  Handle<Label> chanceText;
  Handle<Node> icons;
  Prefab<Image> imagePrefab;
  Prefab<RarityDropItemView> avatarPrefab, avatarFramePrefab, emojiPrefab;
  Color commonColor, rareColor, uniqueColor, legendaryColor;

 private:
  void FillTopText(float chanceDrop, RarityType rarityType);
  void SetChance(float chanceDrop, Color color);
  void AddIcon(std::int32_t icon);
  Color ColorOf(RarityType rarity) const;
};

}  // namespace qx
