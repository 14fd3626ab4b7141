// The checks of chests, quests, the battle pass and the daily gifts.
#include <algorithm>
#include <optional>

#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/battle/rarity_type.h"
#include "data/meta/lib_battle_pass.h"
#include "data/meta/lib_chest.h"
#include "data/meta/lib_daily_rewards.h"
#include "data/meta/lib_leagues.h"
#include "data/meta/lib_quest.h"
#include "pack/meta_checks.h"

namespace qx {
namespace {

// The easing curves that a daily bonus can be rolled with.
constexpr int kFirstEase = 1;
constexpr int kLastEase = 31;

// An empty list means no addition by rank and is fine; one that has entries must cover the ranks.
void CheckByRank(const RecordCheck& check, std::string_view key,
                 const List<std::int32_t>& additions) {
  if (!additions.empty()) {
    check.HasEntries(key, additions.count(), RankCount(check), "pvp.maxRank");
  }
}

void CheckDropRule(const RecordCheck& check, const LibChestItem& rule) {
  check.AboveZero("chance", rule.chance);
  // Since typeMin starts at 1 and may not pass typeMax, a typeMax of 0 leaves no valid value and
  // is reported under typeMin.
  check.InRange("typeMin", rule.typeMin, 1, rule.typeMax);
  CheckByRank(check, "countRank", rule.countRank);
}

// The number drawn is how many different picks the chest wants from the pool. It is left at 0 for
// the fixed towers and defenders, where an empty list is allowed and makes AnyTowerAt and
// AnyDefender look at the library instead.
void CheckPool(const RecordCheck& check, std::string_view key, CurrencyType type,
               const List<std::uint16_t>& pool, int drawn = 0) {
  check.HasEntries(key, pool.count(), drawn, "the chest");
  for (const int id : pool) {
    CheckItem(check, key, type, id);
  }
}

// Whether a unit can be given: the chest's display lists the shown units, the server draws from
// those with a weight.
template <class Unit>
bool Drawable(const Unit& unit, RarityType rarity) {
  return unit.rarity == rarity && unit.show && unit.dropCoef > 0;
}

// Looks for a tower to draw in three places, in order. Fixed towers win and ignore the rank;
// without any unlocks in the globals, the whole library counts; otherwise a tower must be unlocked
// at this rank or below. With a single rare tower unlocked at rank 3, the answer for rare is false
// at rank 2 and true at rank 3.
bool AnyTowerAt(const LibraryData& library, const LibChest& chest, RarityType rarity, int rank) {
  // Ids without a record count as not drawable instead of stopping the search; they are reported
  // where the lists themselves are checked.
  const auto drawable = [&](int id) {
    const Ref<LibTower> tower = library.GetTower(id);
    return tower && Drawable(*tower, rarity);
  };
  if (!chest.fixedTowers.empty()) {
    return std::ranges::any_of(chest.fixedTowers, drawable);
  }
  if (library.globals->towerUnlocks.empty()) {
    return std::ranges::any_of(library.towers, [&](const auto& t) { return Drawable(*t, rarity); });
  }
  return std::ranges::any_of(library.globals->towerUnlocks, [&](const auto& unlock) {
    return unlock->rank <= rank && drawable(unlock->id);
  });
}

// Like AnyTowerAt but without a rank, as defenders are not looked up in any list of unlocks.
bool AnyDefender(const LibraryData& library, const LibChest& chest, RarityType rarity) {
  if (!chest.fixedDefenders.empty()) {
    return std::ranges::any_of(chest.fixedDefenders, [&](int id) {
      const Ref<LibDefender> defender = library.GetDefender(id);
      return defender && Drawable(*defender, rarity);
    });
  }
  return std::ranges::any_of(library.defenders,
                             [&](const auto& d) { return Drawable(*d, rarity); });
}

// A chest shows each drop rule that gives pieces at the player's rank, with the units it can be
// drawn from; a rule with nothing to draw would show pieces that never come.
void CheckDropsAtEachRank(const RecordCheck& check, const LibChest& chest) {
  const LibraryData& library = check.library();
  // Ranks count from 1 and the list from 0, so rank 3 reads entry 2: a count of 1 with countRank
  // {0, 0, 2} gives 3 pieces at rank 3. A list that ends before the rank adds nothing, which keeps
  // the index in range, as this runs before CheckDropRule has looked at the length.
  const auto pieces = [](const LibChestItem& rule, int rank) {
    return rule.count + (rule.countRank.count() >= rank ? rule.countRank[rank - 1] : 0);
  };
  for (int index = 0; index < chest.towers.count(); ++index) {
    const LibChestItem& rule = *chest.towers[index];
    for (int rank = 1; rank <= RankCount(check); ++rank) {
      if (pieces(rule, rank) > 0 && !AnyTowerAt(library, chest, rule.rarity, rank)) {
        check.Report(fmt::format("towers[{}]", index),
                     fmt::format("gives {} pieces at rank {}, where no {} tower is unlocked",
                                 pieces(rule, rank), rank, EnumName(rule.rarity)));
        // One finding for a rule is enough: a tower unlocked too late would otherwise be reported
        // for each rank up to its own.
        break;
      }
    }
  }
  for (int index = 0; index < chest.defenders.count(); ++index) {
    const LibChestItem& rule = *chest.defenders[index];
    check.Expect(
        pieces(rule, 1) <= 0 || AnyDefender(library, chest, rule.rarity),
        fmt::format("defenders[{}]", index),
        fmt::format("gives pieces of {} defenders, which it has none of", EnumName(rule.rarity)));
  }
}

void CheckChest(const RecordCheck& check, const LibChest& chest) {
  CheckDropsAtEachRank(check, chest);
  check.Sprite("skin", chest.skin);
  // The opened chest is a second sprite, named after the skin, so a new skin needs both.
  check.Sprite("skin", chest.skin + "_open");
  check.Each("towers", chest.towers, CheckDropRule);
  check.Each("defenders", chest.defenders, CheckDropRule);
  CheckByRank(check, "goldRank", chest.goldRank);
  CheckByRank(check, "crystalRank", chest.crystalRank);
  using enum CurrencyType;
  CheckPool(check, "fixedTowers", TOWER, chest.fixedTowers);
  CheckPool(check, "fixedDefenders", DEFENDER, chest.fixedDefenders);
  // The cosmetic pools pass the number of items drawn, so a chest that gives 2 avatars needs a
  // pool to match.
  CheckPool(check, "avatarsPool", AVATAR, chest.avatarsPool, chest.avatars);
  CheckPool(check, "avatarFramesPool", AVATAR_FRAME, chest.avatarFramesPool, chest.avatarFrames);
  CheckPool(check, "flagsPool", FLAG, chest.flagsPool, chest.flags);
  CheckPool(check, "emojisPool", EMOJI, chest.emojisPool, chest.emojis);
}

// The kind of item that the events of a quest type name, if it is one.
std::optional<CurrencyType> ItemOf(QuestValueType type) {
  using enum QuestValueType;
  switch (type) {
    case TOWER_USE:
    case OBTAIN_UNIT_ID:
      return CurrencyType::TOWER;
    case CHEST_OPEN:
      return CurrencyType::CHEST;
    case PLAY_WITH_FLAG:
    case OBTAIN_FLAG_ID:
      return CurrencyType::FLAG;
    case PLAY_WITH_AVATAR:
    case OBTAIN_AVATAR_ID:
      return CurrencyType::AVATAR;
    case PLAY_ON_BOARD:
    case OBTAIN_BOARD_ID:
      return CurrencyType::BOARD;
    case OBTAIN_EMOJI_ID:
      return CurrencyType::EMOJI;
    case OBTAIN_AVATAR_FRAME_ID:
      return CurrencyType::AVATAR_FRAME;
    default:
      return std::nullopt;
  }
}

// A quest whose `valueId` no event carries could never be completed.
void CheckValueId(const RecordCheck& check, QuestValueType type, int id) {
  using enum QuestValueType;
  if (const auto item = ItemOf(type)) {
    CheckItem(check, "valueId", *item, id);
  } else if (type == KILL_BOSS_TYPE) {
    check.Names("valueId", "monster", id, check.library().GetMonster(id));
  } else if (type == COLLECT_CURRENCY || type == SPENT_CURRENCY) {
    // Here valueId is the number of a currency type. AVATAR_FRAME serves as the upper end, so a
    // type numbered after it is refused until this line changes.
    check.InRange("valueId", id, 0, static_cast<int>(CurrencyType::AVATAR_FRAME));
  } else if (type == OBTAIN_UNIT || type == TOWER_CLASS_OF_RARITY) {
    // Here valueId is a rarity, counted from 0, hence the last valid one is kRarityCount - 1.
    check.InRange("valueId", id, 0, kRarityCount - 1);
  } else if (type == TOWER_TIER_FOR_N || type == TOWER_GRADE_FOR_N) {
    check.AboveZero("valueId", id);
  } else {
    // The remaining types have no item to tell apart, so a leftover id is a mistake.
    check.Expect(id == kNoQuestItem, "valueId",
                 fmt::format("must be {} for {}", kNoQuestItem, EnumName(type)));
  }
}

void CheckTask(const RecordCheck& check, const LibQuest& quest) {
  check.AboveZero("value", quest.value);
  check.Expect(quest.text != 0, "text", "is missing");
  CheckRewards(check, "rewards", quest.rewards);
  CheckValueId(check, quest.valueType, quest.valueId);
  // For these two types the value is not an amount but a rank or a league. CheckRank accepts 0,
  // but AboveZero above has ruled it out, so a rank quest needs 1 to pvp.maxRank.
  if (quest.valueType == QuestValueType::PLAYER_RANK) {
    CheckRank(check, "value", quest.value);
  } else if (quest.valueType == QuestValueType::PLAYER_LEAGUE) {
    check.Names("value", "league", quest.value, check.library().GetLeague(quest.value));
  }
}

void CheckQuest(const RecordCheck& check, const LibQuest& quest) {
  // The lookup by id gives one quest, so when two share an id, at least one of them gets back a
  // different object than itself. Comparing addresses also catches repeats between trees, which a
  // check of one list of children cannot see.
  const auto first = check.library().quests->GetQuestWithId(quest.id);
  check.Expect(first.get() == &quest, "id", "must be unique across all quest trees");
  check.AboveZero("slotsCount", quest.slotsCount);
  if (quest.isGroup()) {
    CheckNotEmpty(check, "children", quest.children.count());
  }
  // Decided by the children and not by isGroup: a quest with children has its value, text and
  // rewards left unchecked, and the walk goes on below. A group without children gets the finding
  // above and is checked as a task too.
  if (quest.children.empty()) {
    CheckTask(check, quest);
  }
  check.EachById("children", "quest", quest.children, CheckQuest);
}

// Silent when the library has no quests, so the battle pass and the leagues can still be checked
// then without reading a null record.
void CheckQuestGroupId(const RecordCheck& check, std::string_view key, int id) {
  if (const auto& quests = check.library().quests) {
    check.Names(key, "quest", id, quests->GetQuestWithId(id));
  }
}

void CheckQuests(const RecordCheck& check, const LibQuests& quests) {
  CheckQuestGroupId(check, "achievementsGroupId", quests.achievementsGroupId);
  CheckQuestGroupId(check, "dailyQuestsGroupId", quests.dailyQuestsGroupId);
  // An id of 0 or less is skipped. Others must be at the root of a tree, which is why this asks
  // the library rather than GetQuestWithId, which CheckQuest relies on to find children too.
  if (const int id = quests.adsChestId; id > 0) {
    check.Names("adsChestId", "root quest", id, check.library().GetQuest(id));
  }
  check.EachById("quests", "quest", quests.quests, CheckQuest);
}

void CheckSeason(const RecordCheck& check, const LibBattlePassSeason& season) {
  CheckCron(check, "endCron", season.endCron);
  CheckSkuId(check, "skuId", season.skuId);
  CheckSkuId(check, "plusSkuId", season.plusSkuId);
  CheckQuestGroupId(check, "questsGroup", season.questsGroup);
  check.Member("plusClanReward", season.plusClanReward, CheckReward);
  // An emoji is optional, with 0 for none; the endless reward below is likewise checked only when
  // switched on.
  if (season.emojiId != 0) {
    CheckItem(check, "emojiId", CurrencyType::EMOJI, season.emojiId);
  }
  if (season.infinityReward) {
    CheckItem(check, "infinityChest", CurrencyType::CHEST, season.infinityChest);
    check.AboveZero("infinityChestPrice", season.infinityChestPrice);
  }
  // One more than plusLevels, so that a level is left after those the plus pass skips: with
  // plusLevels 5 the season needs 6 rewards.
  check.HasEntries("rewards", season.rewards.count(), season.plusLevels + 1, "plusLevels");
  check.Each("rewards", season.rewards,
             [](const RecordCheck& inner, const LibBattlePassReward& level) {
               inner.AboveZero("points", level.points);
               inner.AboveZero("price", level.price);
               inner.Member("free", level.free, CheckReward);
               inner.Member("payed", level.payed, CheckReward);
             });
}

void CheckBattlePass(const RecordCheck& check, const LibBattlePass& pass) {
  CheckCron(check, "questsRefreshCron", pass.questsRefreshCron);
  CheckNotEmpty(check, "seasons", pass.seasons.count());
  check.EachById("seasons", "season", pass.seasons, CheckSeason);
}

void CheckDailyGifts(const RecordCheck& check, const LibDailyRewards& gifts) {
  CheckRewards(check, "rewards", gifts.rewards);
  check.EachById("bonuses", "daily bonus", gifts.bonuses,
                 [](const RecordCheck& inner, const LibDailyBonus& bonus) {
                   // Requires 1 <= minCount <= maxCount, so a bonus cannot be rolled to nothing.
                   inner.InRange("minCount", bonus.minCount, 1, bonus.maxCount);
                   inner.InRange("rewardEase", bonus.rewardEase, kFirstEase, kLastEase);
                   CheckNotEmpty(inner, "priceVideo", bonus.priceVideo.count());
                   inner.Member("reward", bonus.reward, CheckReward);
                 });
}

}  // namespace

void CheckRewardRecords(const RecordCheck& root) {
  const LibraryData& library = root.library();
  root.EachById("chests", "chest", library.chests, CheckChest);
  root.Member("quests", library.quests, CheckQuests);
  root.Member("battlePass", library.battlePass, CheckBattlePass);
  root.Member("dailyRewards", library.dailyRewards, CheckDailyGifts);
  // The leagues are read directly here, hence the null test, and the full path stands in the key
  // because the check is the root.
  if (library.leagues) {
    CheckQuestGroupId(root, "leagues.questsGroup", library.leagues->questsGroup);
  }
}

}  // namespace qx
