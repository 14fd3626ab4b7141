/*
 * Builds the rows of a chest's drop chances and draws them. Rows is the data half: it turns the
 * chest's rules and pools into rows of kind, chance and ids, leaving out rules that give nothing
 * at the player's rank. Init is the drawing half: it makes one view per row and turns the ids back
 * into towers or defenders, as the kind tells. The kind carries the rarity too, so KindOf,
 * IsTower, IsDefender and RarityOf all rest on the order of ChestRewardItemType. Each view then
 * clears its icons, sets its heading and colour, and adds an icon per item.
 */
#include "meta/rewards/towers_drop_display.h"

#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_chest.h"
#include "data/meta/lib_cosmetics.h"
#include "engine/anim/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/sprites_asset.h"
#include "profile/profile_support.h"
#include "ui/framework/emoji_animation.h"
#include "ui/framework/format_utils.h"
#include "ui/framework/library_icons.h"
#include "ui/framework/localization_text.h"

namespace qx {
namespace {

// The pools are shown as certain.
constexpr float kPoolChance = 1;

// Indexed by the number of RarityType, so the order of the texts must match that of the enum.
constexpr const char* kRarityTexts[kRarityCount] = {"str_common_units", "str_rare_units",
                                                    "str_unique_units", "str_legendary_units"};

// Adds the rarity's number to the first kind of a group: TCOMMON plus 0 is TCOMMON itself, and
// DCOMMON plus 3 is DLEGENDARY. It holds only while each group lists its kinds without gaps, in
// the order of the rarities.
ChestRewardItemType KindOf(ChestRewardItemType first, RarityType rarity) {
  return static_cast<ChestRewardItemType>(static_cast<int>(first) + static_cast<int>(rarity));
}

// Unlike the contents list, a rank beyond the list adds nothing.
int PiecesAt(const LibChestItem& rule, int rank) {
  // Ranks count from 1 and the list from 0. With a count of 1 and a rank list of {0, 2}, rank 2
  // gives 1 + 2 = 3 pieces, while ranks 0 and 3 give just the 1.
  const bool listed = !rule.countRank.empty() && rule.countRank.count() >= rank && rank >= 1;
  return rule.count + (listed ? rule.countRank[rank - 1] : 0);
}

// Three sources in order of precedence: the chest's own fixed towers, whatever the player's rank;
// else the towers unlocked up to that rank; else the whole library. The rarity is not looked at
// here, as AddUnitRows sorts that out for each rule.
List<Ref<LibTower>> TowerCandidates(const LibraryData& library, const LibChest& chest, int rank) {
  List<Ref<LibTower>> towers = List<Ref<LibTower>>::Empty();
  const auto add = [&](std::int32_t id) {
    // An id that the library does not know is left out, so the list holds no null and AddUnitRows
    // can read its units directly.
    if (const Ref<LibTower> tower = library.GetTower(id)) {
      towers.push_back(tower);
    }
  };
  if (!chest.fixedTowers.empty()) {
    for (const std::uint16_t id : chest.fixedTowers) {
      add(id);
    }
  } else if (!library.globals->towerUnlocks.empty()) {
    for (const auto& unlock : library.globals->towerUnlocks) {
      // A tower unlocked at exactly the player's rank is included.
      if (unlock->rank <= rank) {
        add(unlock->id);
      }
    }
  } else {
    towers = library.towers;
  }
  return towers;
}

// Defenders have no unlock ranks here, so a chest without a fixed list draws on all of them.
List<Ref<LibDefender>> DefenderCandidates(const LibraryData& library, const LibChest& chest) {
  if (chest.fixedDefenders.empty()) {
    return library.defenders;
  }
  List<Ref<LibDefender>> defenders = List<Ref<LibDefender>>::Empty();
  for (const std::uint16_t id : chest.fixedDefenders) {
    if (const Ref<LibDefender> defender = library.GetDefender(id)) {
      defenders.push_back(defender);
    }
  }
  return defenders;
}

// Serves towers and defenders alike; `Unit` needs only an id, a rarity and the `show` flag.
// `first` is the common kind of the group, from which the row's kind is counted.
template <class Unit>
void AddUnitRows(std::vector<ChestDropRow>& rows, const List<Ref<LibChestItem>>& rules,
                 const List<Ref<Unit>>& candidates, ChestRewardItemType first, int rank) {
  for (int i = rules.count() - 1; i >= 0; --i) {
    const LibChestItem& rule = *rules[i];
    // A rule may give nothing at a low rank and something at a higher one, so it is judged by its
    // pieces at this rank and not by its chance. With a count of 0 and a rank list of {0, 1} it
    // has no row at rank 1 and one at rank 2.
    if (PiecesAt(rule, rank) == 0) {
      continue;
    }
    ChestDropRow row{.type = KindOf(first, rule.rarity),
                     .chance = rule.chance,
                     .ids = List<std::int32_t>::Empty()};
    for (const Ref<Unit>& unit : candidates) {
      // Units with `show` off are kept off the panel. If no candidate is left, the row is still
      // added with its chance and without icons.
      if (unit->rarity == rule.rarity && unit->show) {
        row.ids.push_back(unit->id);
      }
    }
    rows.push_back(std::move(row));
  }
}

void AddPoolRow(std::vector<ChestDropRow>& rows, const List<std::uint16_t>& pool,
                ChestRewardItemType type) {
  // An empty pool gets no row, as it would otherwise announce a certain drop of nothing.
  if (pool.empty()) {
    return;
  }
  ChestDropRow row{.type = type, .chance = kPoolChance, .ids = List<std::int32_t>::Empty()};
  for (const std::uint16_t id : pool) {
    row.ids.push_back(id);
  }
  rows.push_back(std::move(row));
}

// Has no lower bound, since the tower kinds are taken to open the enum. A kind placed before
// TCOMMON would be treated as a tower.
bool IsTower(ChestRewardItemType type) {
  return type <= ChestRewardItemType::TLEGENDARY;
}

bool IsDefender(ChestRewardItemType type) {
  return type >= ChestRewardItemType::DCOMMON && type <= ChestRewardItemType::DLEGENDARY;
}

// The reverse of KindOf. It is meaningful only for tower and defender kinds, because any other
// kind would be counted from DCOMMON and land beyond the rarities; Init checks the kind before it
// calls this.
RarityType RarityOf(ChestRewardItemType type) {
  const int first =
      static_cast<int>(IsTower(type) ? ChestRewardItemType::TCOMMON : ChestRewardItemType::DCOMMON);
  return static_cast<RarityType>(static_cast<int>(type) - first);
}

}  // namespace

QX_BEHAVIOUR(TowersDropDisplay);
QX_FIELDS(TowersDropDisplay, Widget, viewPrefab);
QX_BEHAVIOUR(RarityDropItemView);
QX_FIELDS(RarityDropItemView, Widget, image, skeletonGraphic);
QX_BEHAVIOUR(RarityTowersDropView);
QX_FIELDS(RarityTowersDropView, Widget, rarityText, chanceText, icons, imagePrefab, avatarPrefab,
          avatarFramePrefab, emojiPrefab, commonColor, rareColor, uniqueColor, legendaryColor);

// The panel

std::vector<ChestDropRow> TowersDropDisplay::Rows(const LibraryData& library, const LibChest& chest,
                                                  int rank) {
  std::vector<ChestDropRow> rows;
  // The rank bears on towers twice: it limits which towers are candidates, and it sets the pieces
  // of each rule. For defenders it does only the latter.
  AddUnitRows(rows, chest.towers, TowerCandidates(library, chest, rank),
              ChestRewardItemType::TCOMMON, rank);
  AddUnitRows(rows, chest.defenders, DefenderCandidates(library, chest),
              ChestRewardItemType::DCOMMON, rank);
  AddPoolRow(rows, chest.emojisPool, ChestRewardItemType::EMOJI);
  AddPoolRow(rows, chest.avatarsPool, ChestRewardItemType::AVATAR);
  return rows;
}

void TowersDropDisplay::Init(Contexts& contexts, const LibChest& chest) {
  // The rows are children of this node, so clearing it first lets the panel be filled again for
  // another chest.
  node().DestroyChildren();
  const LibraryData& library = LibraryOf(contexts);
  for (const ChestDropRow& row : Rows(library, chest, contexts.profile.rank().value)) {
    RarityTowersDropView& view = viewPrefab.Instantiate(node());
    if (IsTower(row.type)) {
      List<Ref<LibTower>> towers;
      // Rows keeps plain ids so that one row type fits every kind; the units are looked up again
      // here for their icons.
      for (const std::int32_t id : row.ids) {
        towers.push_back(library.GetTower(id));
      }
      view.Init(row.chance, RarityOf(row.type), towers);
    } else if (IsDefender(row.type)) {
      List<Ref<LibDefender>> defenders;
      for (const std::int32_t id : row.ids) {
        defenders.push_back(library.GetDefender(id));
      }
      view.Init(row.chance, RarityOf(row.type), defenders);
    } else {
      // Pool items have no rarity, so this overload takes the kind itself and picks the heading
      // from it.
      view.Init(contexts, row.chance, row.ids, row.type);
    }
  }
}

// One row

void RarityTowersDropView::Init(float chanceDrop, RarityType rarityType,
                                const List<Ref<LibTower>>& towers) {
  // Cleared first, so that a view filled twice shows only the latest icons.
  icons->DestroyChildren();
  FillTopText(chanceDrop, rarityType);
  for (const Ref<LibTower>& tower : towers) {
    AddIcon(tower->icon);
  }
}

void RarityTowersDropView::Init(float chanceDrop, RarityType rarityType,
                                const List<Ref<LibDefender>>& defenders) {
  icons->DestroyChildren();
  FillTopText(chanceDrop, rarityType);
  for (const Ref<LibDefender>& defender : defenders) {
    AddIcon(defender->icon);
  }
}

void RarityTowersDropView::Init(Contexts& contexts, float chanceDrop,
                                const List<std::int32_t>& listIds, ChestRewardItemType type) {
  icons->DestroyChildren();
  // Without a rarity to go by, the heading and the chance take the common colour.
  SetChance(chanceDrop, commonColor);
  const LibraryData& library = LibraryOf(contexts);
  const auto add = [&](const Prefab<RarityDropItemView>& prefab, Sprite sprite) {
    prefab.Instantiate(*icons).image->SetSprite(sprite);
  };
  switch (type) {
    case ChestRewardItemType::AVATAR_FRAME:
      rarityText->Set("str_avatar_frames");
      for (const std::int32_t id : listIds) {
        // Ids missing from the library are skipped, leaving no blank icon in the row.
        if (const auto frame = library.GetAvatarFrame(id)) {
          add(avatarFramePrefab, SpritesAsset::GetSprite(frame->icon));
        }
      }
      break;
    case ChestRewardItemType::AVATAR:
      rarityText->Set("str_avatars");
      for (const std::int32_t id : listIds) {
        if (const auto avatar = library.GetAvatar(id)) {
          add(avatarPrefab, SpritesAsset::GetSprite(avatar->icon));
        }
      }
      break;
    case ChestRewardItemType::EMOJI:
      rarityText->Set("str_emojis");
      for (const std::int32_t id : listIds) {
        if (const auto emoji = library.GetEmoji(id)) {
          // An emoji is an animation rather than a sprite, so it bypasses `add`. The image's node
          // in this prefab must carry an EmojiAnimation, since Require asks for one.
          PlayEmoji(emojiPrefab.Instantiate(*icons).image->node().Require<EmojiAnimation>(),
                    *emoji);
        }
      }
      break;
    default:
      break;
  }
}

void RarityTowersDropView::FillTopText(float chanceDrop, RarityType rarityType) {
  rarityText->Set(kRarityTexts[static_cast<int>(rarityType)]);
  // The rarity colours both the heading and the chance beside it.
  SetChance(chanceDrop, ColorOf(rarityType));
}

void RarityTowersDropView::SetChance(float chanceDrop, Color color) {
  rarityText->Component().SetColor(color);
  chanceText->SetColor(color);
  chanceText->SetText(Localize("str_chance_drop", FormatUtils::Percentage(chanceDrop)));
}

void RarityTowersDropView::AddIcon(std::int32_t icon) {
  imagePrefab.Instantiate(*icons).SetSprite(SpritesAsset::GetSprite(icon));
}

Color RarityTowersDropView::ColorOf(RarityType rarity) const {
  switch (rarity) {
    case RarityType::COMMON:
      return commonColor;
    case RarityType::RARE:
      return rareColor;
    case RarityType::UNIQUE:
      return uniqueColor;
    case RarityType::LEGENDARY:
      return legendaryColor;
  }
  // Reached only by a value outside the four rarities, which takes the common colour.
  return commonColor;
}

}  // namespace qx
