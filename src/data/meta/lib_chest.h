// What each chest can give and how it looks. What it does give is rolled by the server. The lists
// named `...Rank` hold what is added at each player rank, from rank 1.
#pragma once

#include "data/battle/rarity_type.h"

namespace qx {

// One drop rule for towers or defenders.
struct LibChestItem {
  RarityType rarity{};
  std::int32_t typeMin = 0;
  std::int32_t typeMax = 0;  // how many different units share the pieces
  std::int32_t count = 0;
  float chance = 0;     // a fraction
  bool random = false;  // shown as a chance even at 1 or more
  List<std::int32_t> countRank;
  List<std::int32_t> fixedOnOpen;
};
QX_JSON(LibChestItem, rarity, typeMin, typeMax, count, chance, random, countRank, fixedOnOpen);

struct LibChest {
  std::int32_t id = 0;
  String name;
  String skin;
  std::int32_t icon = 0;
  std::int32_t iconFront = 0;
  std::int32_t title = 0;
  std::int32_t description = 0;
  bool clanPremiumBonus = false;
  List<Ref<LibChestItem>> towers;
  List<Ref<LibChestItem>> defenders;
  std::int32_t gold = 0;
  std::int32_t crystal = 0;
  std::int32_t avatars = 0;
  std::int32_t avatarFrames = 0;
  std::int32_t flags = 0;
  std::int32_t emojis = 0;
  List<std::int32_t> goldRank;
  List<std::int32_t> crystalRank;
  List<std::uint16_t> fixedTowers;     // empty: the towers unlocked at the rank
  List<std::uint16_t> fixedDefenders;  // empty: every defender
  List<std::uint16_t> avatarsPool;
  List<std::uint16_t> avatarFramesPool;
  List<std::uint16_t> flagsPool;
  List<std::uint16_t> emojisPool;

  // A copy with drop rules of its own.
  Ref<LibChest> Clone() const;
};
QX_JSON(LibChest, id, name, skin, icon, iconFront, title, description, clanPremiumBonus, towers,
        defenders, gold, crystal, avatars, avatarFrames, flags, emojis, goldRank, crystalRank,
        fixedTowers, fixedDefenders, avatarsPool, avatarFramesPool, flagsPool, emojisPool);

}  // namespace qx
