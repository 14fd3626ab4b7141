// The shared checks, and those of cosmetics, tutorials, news and the battle records' meta members.
#include "pack/meta_checks.h"

#include "data/battle/library_records.h"
#include "engine/time/cron.h"

namespace qx {
namespace {

using Ids = List<std::uint16_t>;

// Ties two members together: the owned ids are looked up in the library, while the worn ones only
// have to be among the owned, so a worn id that passes has had its lookup already. With
// unlockedAvatars {1, 2} and defaultAvatar 3, the finding is that defaultAvatar names 3, which is
// not in unlockedAvatars. An empty worn list passes.
void CheckStartItems(const RecordCheck& check, CurrencyType type, std::string_view ownedKey,
                     const Ids& owned, std::string_view wornKey, const Ids& worn) {
  for (const int id : owned) {
    CheckItem(check, ownedKey, type, id);
  }
  for (const auto id : worn) {
    check.Expect(owned.Contains(id), wornKey,
                 fmt::format("names {}, which is not in {}", id, ownedKey));
  }
}

// Covers the meta members of the globals. The function of the same name in mode_checks.cpp covers
// the battle members of the same record; both sit in unnamed namespaces, so the names do not
// clash.
void CheckGlobals(const RecordCheck& check, const LibGlobals& globals) {
  using enum CurrencyType;
  // A single default is wrapped in braces as a list of one, to share the check with defaultEmojis,
  // which is a list already.
  CheckStartItems(check, AVATAR, "unlockedAvatars", globals.unlockedAvatars, "defaultAvatar",
                  {globals.defaultAvatar});
  CheckStartItems(check, AVATAR_FRAME, "unlockedAvatarFrames", globals.unlockedAvatarFrames,
                  "defaultAvatarFrame", {globals.defaultAvatarFrame});
  CheckStartItems(check, FLAG, "unlockedFlags", globals.unlockedFlags, "defaultFlag",
                  {globals.defaultFlag});
  CheckStartItems(check, EMOJI, "unlockedEmojis", globals.unlockedEmojis, "defaultEmojis",
                  globals.defaultEmojis);
  CheckItem(check, "supportChest", CHEST, globals.supportChest);
  CheckCron(check, "dayRefreshCron", globals.dayRefreshCron);
  CheckRank(check, "ratingsUnlockRank", globals.ratingsUnlockRank);
  check.Member("tutorialMailReward", globals.tutorialMailReward, CheckReward);
  check.Each("holidays", globals.holidays, [](const RecordCheck& inner, const LibHoliday& holiday) {
    CheckCron(inner, "start", holiday.start);
    CheckCron(inner, "end", holiday.end);
  });
}

void CheckRankTrack(const RecordCheck& check, const LibPvP& pvp) {
  CheckNotEmpty(check, "pointsRewards", pvp.pointsRewards.count());
  // Starts below 0 so that a first step at 0 points passes.
  int points = -1;
  check.Each("pointsRewards", pvp.pointsRewards,
             [&](const RecordCheck& inner, const LibPvPPointsReward& step) {
               // std::exchange hands back the previous step's points and stores this one's, so
               // equal neighbours fail too: for 0, 100, 100 the comparisons are -1 < 0, 0 < 100
               // and 100 < 100. A failing value is stored as well, so in 0, 100, 50, 60 just the
               // 50 is reported.
               inner.Expect(std::exchange(points, step.points) < step.points, "points",
                            "must rise");
               inner.Member("reward", step.reward, CheckReward);
               inner.Member("payedReward", step.payedReward, CheckReward);
             });
  // The empty test has to come first, because the first step is then read by index. A negative
  // result of PassOfPoints counts as no pass for those points.
  check.Expect(pvp.pointsRewards.empty() || pvp.PassOfPoints(pvp.pointsRewards[0]->points) >= 0,
               "pvpPasses", "must begin at or below the first step of pointsRewards");
  // Without this reset the first pass would be compared with the last step of pointsRewards.
  points = -1;
  check.Each("pvpPasses", pvp.pvpPasses, [&](const RecordCheck& inner, const LibPvPPass& pass) {
    inner.Expect(std::exchange(points, pass.fromPoints) < pass.fromPoints, "fromPoints",
                 "must rise");
    CheckSkuId(inner, "skuId", pass.skuId);
  });
}

// One template serves avatars and avatar frames, which both have a forBot member. The flag gathers
// over the whole list, so a single entry with forBot is enough, and an empty list fails.
template <class Cosmetic>
void CheckWearables(const RecordCheck& root, std::string_view key, std::string_view kind,
                    const List<Ref<Cosmetic>>& items) {
  bool forBots = false;
  root.EachById(key, kind, items,
                [&](const RecordCheck&, const Cosmetic& item) { forBots |= item.forBot; });
  root.Expect(forBots, key, "needs an entry with forBot");
}

void CheckEmojis(const RecordCheck& root) {
  const LibraryData& library = root.library();
  // A multiset, since the number of times an id is collected matters: 0 means in no collection,
  // and 2 means in two collections or twice in one. It has to be filled before the emojis are
  // visited, as their callback reads it.
  std::multiset<int> collected;
  root.EachById("emojiCollections", "emoji collection", library.emojiCollections,
                [&](const RecordCheck& check, const LibEmojiCollection& collection) {
                  for (const int id : collection.emojis) {
                    CheckItem(check, "emojis", CurrencyType::EMOJI, id);
                    collected.insert(id);
                  }
                });
  int place = 0;
  root.EachById(
      "emojis", "emoji", library.emojis, [&](const RecordCheck& check, const LibEmoji& emoji) {
        ++place;
        // Ids must run 1, 2, 3 and so on in list order. An emoji inserted in the middle therefore
        // needs the ids after it renumbered, along with the collections and rewards that name
        // them.
        check.Expect(emoji.id == place, "id",
                     fmt::format("must be {}, its place in the list", place));
        check.Expect(collected.count(emoji.id) == 1, "id", "must be in exactly one collection");
        check.Sprite("animName", emoji.animName);
        // The emoji's animation loops: its art has a second frame at least. Until its collection
        // is complete, the emotions page shows its still clip instead.
        if (!emoji.animName.isBlank()) {
          // Inside the blank test because a blank name with a suffix would send the check looking
          // for art called "_1" and "_i".
          check.Sprite("animName", String(emoji.animName + "_1"));
          check.Sprite("animName", String(emoji.animName + "_i"));
        }
      });
}

// How many parameters a condition of this type needs; CheckCondition holds the list to it. A type
// without a case here falls to 0, so a new one that reads parameters has to be added or their
// absence goes unreported.
int ParametersOf(ConditionType type) {
  using enum ConditionType;
  switch (type) {
    case SCENE:
    case TUTORIAL_COMPLETED:
    case MAIN_MENU_TAB:
    case PVP_REWARD_TAKED:
    case BATTLE_START:
    case GAME_STATE:
      return 1;
    case BATTLE_VP:
    case MERGE_WAIT:
    case TOWER_COUNT:
    case PVP_BATTLE_NUM:
    case COOP_BATTLE_NUM:
    case WAVE_NUM:
    case TOWER_CAN_UPGRADE:
    case POPUP_COUNT:
    case PLAYER_RANK:
    case PLAYER_HEALTH:
    case ENEMY_HEALTH:
      return 2;
    case PLAYER_MONSTER_KILL:
    case ENEMY_MONSTER_KILL:
      return 3;
    default:
      return 0;
  }
}

// Calls itself for the nested conditions, so a tree of them is checked to its leaves, where the
// list is empty.
void CheckCondition(const RecordCheck& check, const LibCondition& condition) {
  check.HasEntries("parameters", condition.parameters.count(), ParametersOf(condition.type),
                   EnumName(condition.type));
  check.Each("conditions", condition.conditions, CheckCondition);
}

// Shared by a tutorial and its steps, which have the same two members. The skip condition is
// optional and looked at only when set, while the main condition is handed to Member without a
// test.
template <class Script>
void CheckConditions(const RecordCheck& check, const Script& script) {
  check.Member("condition", script.condition, CheckCondition);
  if (script.skipCondition) {
    check.Member("skipCondition", script.skipCondition, CheckCondition);
  }
}

void CheckTutorial(const RecordCheck& check, const LibTutorial& tutorial) {
  CheckConditions(check, tutorial);
  check.Each("steps", tutorial.steps, CheckConditions<LibTutorialStep>);
}

void CheckNewsBlock(const RecordCheck& check, const LibUpdateBlockInfo& block) {
  // Runs before the return below, so these entries are checked whatever the type of the block.
  check.Each("itemsRaw", block.itemsRaw,
             [](const RecordCheck& inner, const UpdateInfoImage& entry) {
               if (entry.type == UpdateInfoBlockImageType::ITEM) {
                 inner.Member("item", entry.item, CheckReward);
               }
             });
  // The picture members matter for these two block types alone; in the others they may hold
  // anything.
  if (block.type != UpdateInfoBlockType::IMAGE &&
      block.type != UpdateInfoBlockType::TITLE_TEXT_IMAGE) {
    return;
  }
  // The same number names a league or a monster, depending on imageType.
  const int id = block.contentId;
  switch (block.imageType) {
    case UpdateInfoBlockImageType::ITEM:
      check.Member("item", block.item, CheckReward);
      break;
    case UpdateInfoBlockImageType::UPDATES_IMAGES:
      check.Expect(block.image != 0, "image", "is missing");
      break;
    case UpdateInfoBlockImageType::LEAGUE:
      check.Names("contentId", "league", id, check.library().GetLeague(id));
      break;
    case UpdateInfoBlockImageType::MONSTER:
      check.Names("contentId", "monster", id, check.library().GetMonster(id));
      break;
  }
}

void CheckNews(const RecordCheck& check, const LibUpdateInfo& news) {
  check.Each("pages", news.pages, [](const RecordCheck& inner, const LibUpdatePage& page) {
    inner.Each("blocks", page.blocks, CheckNewsBlock);
  });
}

}  // namespace

// Gives back what Names found, so that a caller can stop at an id without a record. Types without
// a case pass with any id; a new type that stands for a record needs a case here, or its ids go
// unchecked in rewards, pools and shop goods alike.
bool CheckItem(const RecordCheck& check, std::string_view key, CurrencyType type, int id) {
  const LibraryData& library = check.library();
  switch (type) {
    case CurrencyType::CHEST:
      return check.Names(key, "chest", id, library.GetChest(id));
    case CurrencyType::EMOJI:
      return check.Names(key, "emoji", id, library.GetEmoji(id));
    case CurrencyType::BOARD:
      return check.Names(key, "board", id, library.GetBoard(id));
    case CurrencyType::TOWER:
      return check.Names(key, "tower", id, library.GetTower(id));
    case CurrencyType::AVATAR:
      return check.Names(key, "avatar", id, library.GetAvatar(id));
    case CurrencyType::FLAG:
      return check.Names(key, "flag", id, library.GetFlag(id));
    case CurrencyType::DEFENDER:
      return check.Names(key, "defender", id, library.GetDefender(id));
    case CurrencyType::BUFF:
      return check.Names(key, "buff", id, library.GetBuff(id));
    case CurrencyType::AVATAR_FRAME:
      return check.Names(key, "avatar frame", id, library.GetAvatarFrame(id));
    default:
      return true;
  }
}

void CheckReward(const RecordCheck& check, const LibCurrency& reward) {
  CheckItem(check, "id", reward.type, reward.id);
  check.AboveZero("value", reward.value);
}

void CheckRewards(const RecordCheck& check, std::string_view key, const Amounts& rewards) {
  CheckNotEmpty(check, key, rewards.count());
  check.Each(key, rewards, CheckReward);
}

// Unlike a reward, a price may be 0, but its type is still tested then: a free item priced in
// CHEST is reported.
void CheckPrice(const RecordCheck& check, const LibCurrency& price) {
  check.Expect(price.type == CurrencyType::GOLD || price.type == CurrencyType::CRYSTAL, "type",
               "must be GOLD or CRYSTAL");
  check.Expect(price.value >= 0, "value", "must not be negative");
}

void CheckSkuId(const RecordCheck& check, std::string_view key, int id) {
  check.Names(key, "sku", id, check.library().GetSku(id));
}

// The text is quoted in the finding, so an empty expression shows up as "".
void CheckCron(const RecordCheck& check, std::string_view key, const String& expression) {
  check.Expect(
      Cron::Parse(expression).has_value(), key,
      fmt::format("must be a cron expression of five fields, but is \"{}\"", expression.c_str()));
}

// Rank 0 is accepted beside 1 to pvp.maxRank. Members that must not be 0 need a check of their
// own, as towerUnlocks has.
void CheckRank(const RecordCheck& check, std::string_view key, int rank) {
  check.InRange(key, rank, 0, RankCount(check));
}

void CheckNotEmpty(const RecordCheck& check, std::string_view key, int count) {
  check.Expect(count > 0, key, "must not be empty");
}

void CheckMetaRecords(const RecordCheck& root) {
  const LibraryData& library = root.library();
  root.Member("globals", library.globals, CheckGlobals);
  root.Member("pvp", library.pvp, CheckRankTrack);
  // Tested for null because the chest is read here directly; the rest of the co-op record is
  // checked in CheckModeRecords. The key is written out in full since the check passed on is the
  // root.
  if (library.coop) {
    CheckItem(root, "coop.chest", CurrencyType::CHEST, library.coop->chest);
  }
  root.Each("boards", library.boards, [](const RecordCheck& check, const LibBoard& board) {
    check.Member("price", board.price, CheckPrice);
  });
  CheckWearables(root, "avatars", "avatar", library.avatars);
  CheckWearables(root, "avatarFrames", "avatar frame", library.avatarFrames);
  // Flags have nothing to check beyond what EachById does by itself, hence the empty callback.
  root.EachById("flags", "flag", library.flags, [](const RecordCheck&, const LibFlag&) {});
  CheckEmojis(root);
  root.EachById("tutorials", "tutorial", library.tutorials, CheckTutorial);
  root.Member("updateInfo", library.updateInfo, CheckNews);
  CheckShopRecords(root);
  CheckRewardRecords(root);
  CheckSocialRecords(root);
}

}  // namespace qx
