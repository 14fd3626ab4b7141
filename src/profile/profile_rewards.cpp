// What the server's answers give and take: balances, cosmetics, and the towers and defenders.
#include <algorithm>
#include <map>

#include "core/global_extension.h"
#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/meta/lib_chest.h"
#include "data/meta/lib_cosmetics.h"
#include "data/player/reward_profiles.h"
#include "data/player/tower_profile.h"
#include "data/rest/currency.h"
#include "engine/scene/stage.h"
#include "engine/storage/settings.h"
#include "engine/text/text.h"
#include "meta/rewards/quests_system.h"
#include "platform/analytics_manager.h"
#include "profile/pending_takes.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "ui/framework/particle_attractor.h"

namespace qx::ProfileExtension {
namespace {

using Attractors = ParticleAttractorsComponent;
using Badge = BadgeRefreshType;
using GlobalExtension::RefreshBadges;

// How many emojis of a single collection the player must own before that collection counts as
// animated.
constexpr int kEmojisToAnimate = 5;

// `counter` picks the attractor of one kind out of the component. This is only the effect: without
// a source, the component or that attractor nothing is played, and the callers store the balance
// or unit all the same.
void Burst(const Contexts& contexts, Handle<ParticleAttractorBhv> Attractors::* counter,
           const BurstSource& source) {
  if (source && contexts.global.hasParticleAttractors()) {
    if (const auto& attractor = contexts.global.particleAttractors().*counter) {
      attractor->Burst(*source);
    }
  }
}

template <class Unit>
Ref<Unit> FindUnit(const List<Ref<Unit>>& owned, int id) {
  // A unit without a library record is passed over, so it is never found by its id. The list
  // itself must hold no null entries.
  return owned.Find([id](const Ref<Unit>& unit) { return unit->lib && unit->lib->id == id; });
}

// The id decides, whatever the answer says of `isNew`. A unit that the library lacks takes a place
// only when it is new, as it cannot be found again.
template <class Unit, class Record>
void StoreUnit(List<Ref<Unit>>& owned, const Ref<Record>& record, bool isNew,
               const LibraryData& library) {
  const auto loaded = MakeRef<Unit>(record, library);
  // A held unit is overwritten in place, not swapped for the new one, so references kept elsewhere
  // see the new state too.
  if (const auto held = FindUnit(owned, record->id)) {
    *held = *loaded;
  } else if (loaded->lib || isNew) {
    owned.push_back(loaded);
  }
}

// These take the result of an add, or an entry of a chest.
template <class Result>
void StoreTower(Contexts& contexts, const Result& result) {
  // Changes the list in place and announces nothing. A caller that wants listeners told replaces
  // the component afterwards, as `UpdateChestOpen` does.
  StoreUnit(contexts.profile.towers().towers, result.tower, result.isNew, LibraryOf(contexts));
}

template <class Result>
void StoreDefender(Contexts& contexts, const Result& result) {
  StoreUnit(contexts.profile.defenders().defenders, result.defender, result.isNew,
            LibraryOf(contexts));
}

// False when the player has it already.
template <class Items>
bool Unlock(Items& items, int id, bool markAsNew = true) {
  // Keeps `unlocked` free of duplicates: taking id 7 twice adds it once and gives false the second
  // time, with `news` untouched.
  if (items.unlocked.Contains(id)) {
    return false;
  }
  items.unlocked.push_back(id);
  // An item that is put on as it is taken is not marked as new; `TakeAvatar` and `TakeAvatarFrame`
  // pass false for it.
  if (markAsNew) {
    items.news.push_back(id);
  }
  return true;
}

template <class Record>
bool EquipsOnTake(const Ref<Record>& record) {
  // An id that the library lacks has no record and is simply not put on.
  return record && record->equipOnTake;
}

// Tells the menus that the list of one kind of cosmetics has changed.
void Announce(Contexts& contexts, CurrencyType kind) {
  ProfileContext& profile = contexts.profile;
  if (kind == CurrencyType::EMOJI) {
    // `Unlock` has already changed the lists in place, so the same contents go back in here; the
    // replacing is what makes the change known.
    profile.ReplaceEmojis(profile.emojis().unlocked, profile.emojis().news);
    // Which emojis are animated depends on those owned, so this has to follow each change of the
    // list.
    UpdateAnimEmoji(profile, LibraryOf(contexts));
  } else if (kind == CurrencyType::AVATAR) {
    profile.ReplaceAvatars(profile.avatars().unlocked, profile.avatars().news);
  } else if (kind == CurrencyType::AVATAR_FRAME) {
    profile.ReplaceAvatarFrames(profile.avatarFrames().unlocked, profile.avatarFrames().news);
  } else {
    // Any other kind ends up here, so only the four kinds of cosmetics may be passed in.
    profile.ReplaceFlags(profile.flags().unlocked, profile.flags().news);
  }
  RefreshBadges(contexts.global,
                kind == CurrencyType::EMOJI ? Badge::EMOJI : Badge::PERSONALIZATION);
}

void ReportItem(ProfileContext& profile, const LibCurrency& item, QuestValueType obtained) {
  // Each item is reported twice, for quests that count a kind of currency and for quests that ask
  // for one particular item. An avatar with id 12 is reported once under the number of its kind
  // and once under 12.
  ReportToQuests(profile, QuestValueType::COLLECT_CURRENCY, 1, static_cast<int>(item.type));
  ReportToQuests(profile, obtained, 1, item.id);
}

// True when the player did not have it.
template <class Items>
bool TakeCosmetic(Contexts& contexts, Items& items, const LibCurrency& item,
                  QuestValueType obtained, bool markAsNew = true) {
  // A duplicate stops here, before the menus and the quests hear of it.
  if (!Unlock(items, item.id, markAsNew)) {
    return false;
  }
  Announce(contexts, item.type);
  ReportItem(contexts.profile, item, obtained);
  return true;
}

void TakeAvatar(Contexts& contexts, const LibCurrency& item) {
  ProfileContext& profile = contexts.profile;
  const bool equip = EquipsOnTake(LibraryOf(contexts).GetAvatar(item.id));
  // `TakeCosmetic` has to stand first in the condition: with `equip` in front, an avatar that is
  // not put on would never be taken. As it gives false for a duplicate, taking an avatar again
  // does not change the one being worn.
  if (TakeCosmetic(contexts, profile.avatars(), item, QuestValueType::OBTAIN_AVATAR_ID, !equip) &&
      equip) {
    profile.ReplaceCurrentAvatar(item.id);
  }
}

void TakeAvatarFrame(Contexts& contexts, const LibCurrency& item) {
  ProfileContext& profile = contexts.profile;
  const bool equip = EquipsOnTake(LibraryOf(contexts).GetAvatarFrame(item.id));
  // The order matters as in `TakeAvatar`: the frame is taken first, and put on only if it was not
  // owned before.
  if (TakeCosmetic(contexts, profile.avatarFrames(), item, QuestValueType::OBTAIN_AVATAR_FRAME_ID,
                   !equip) &&
      equip) {
    profile.ReplaceCurrentAvatarFrame(item.id);
  }
}

void TakeBoard(ProfileContext& profile, const LibCurrency& item) {
  List<int>& boards = profile.boards().value;
  // Boards have no list of new items, so `Unlock` does not fit them; the check for duplicates is
  // made here, and a second copy is not reported to the quests.
  if (!boards.Contains(item.id)) {
    boards.push_back(item.id);
    profile.ReplaceBoards(boards);
    ReportItem(profile, item, QuestValueType::OBTAIN_BOARD_ID);
  }
}

// `balance` is the new total, not the gain: with 500 gold and 50 won it is 550. Applying the same
// answer twice therefore does no harm to the balance.
void TakeGold(Contexts& contexts, int balance, const BurstSource& source) {
  Burst(contexts, &Attractors::gold, source);
  PSetGold(contexts.profile, balance);
}

void TakeTower(Contexts& contexts, const TowerAddRes& result, const BurstSource& source) {
  StoreTower(contexts, result);
  Burst(contexts, &Attractors::tower, source);
  ReportToQuests(contexts.profile, QuestValueType::OBTAIN_UNIT_ID, 1, result.tower->id);
  RefreshBadges(contexts.global, Badge::DECK);
  // The answer may carry a gold balance beside the tower, which then gets its own burst from the
  // same source.
  if (result.gold) {
    TakeGold(contexts, result.gold->value, source);
  }
}

void TakeDefender(Contexts& contexts, const DefenderAddRes& result, const BurstSource& source) {
  StoreDefender(contexts, result);
  Burst(contexts, &Attractors::defender, source);
  RefreshBadges(contexts.global, Badge::DECK);
}

void Apply(Contexts& contexts, const CurrencyRes& answer, const BurstSource& source) {
  ProfileContext& profile = contexts.profile;
  // `currency` must not be null; `UpdateCurrency` checks that. For balances `value` is the new
  // total, and for cosmetics and boards `id` names the item.
  const LibCurrency& currency = *answer.currency;
  switch (currency.type) {
    case CurrencyType::GOLD:
      TakeGold(contexts, currency.value, source);
      break;
    case CurrencyType::CRYSTAL:
      Burst(contexts, &Attractors::crystal, source);
      PSetCrystal(profile, currency.value);
      break;
    case CurrencyType::GEAR:
      Burst(contexts, &Attractors::gear, source);
      PSetGear(profile, currency.value);
      break;
    case CurrencyType::COOP_KEY:
      PSetCoopKeys(profile, currency.value);
      break;
    case CurrencyType::BP_POINTS:
      // The chest limit is not part of the answer, so the present one is handed back unchanged.
      PSetBattlePass(profile, currency.id, currency.value, profile.battlePassChestLimit().value);
      RefreshBadges(contexts.global, Badge::BATTLE_PASS);
      break;
    case CurrencyType::CHEST:
      // Chests, towers and defenders are described by their own results, not by the currency, so
      // without one there is nothing to store.
      if (answer.chestOpenResult) {
        UpdateChestOpen(contexts, *answer.chestOpenResult);
      }
      break;
    case CurrencyType::TOWER:
      if (answer.towerResult) {
        TakeTower(contexts, *answer.towerResult, source);
      }
      break;
    case CurrencyType::DEFENDER:
      if (answer.defenderResult) {
        TakeDefender(contexts, *answer.defenderResult, source);
      }
      break;
    case CurrencyType::EMOJI:
      TakeCosmetic(contexts, profile.emojis(), currency, QuestValueType::OBTAIN_EMOJI_ID);
      break;
    case CurrencyType::FLAG:
      TakeCosmetic(contexts, profile.flags(), currency, QuestValueType::OBTAIN_FLAG_ID);
      break;
    case CurrencyType::AVATAR:
      TakeAvatar(contexts, currency);
      break;
    case CurrencyType::AVATAR_FRAME:
      TakeAvatarFrame(contexts, currency);
      break;
    case CurrencyType::BOARD:
      TakeBoard(profile, currency);
      break;
    case CurrencyType::BUFF:
      break;
  }
}

template <class Items>
void TakeFromChest(Contexts& contexts, Items& items, CurrencyType kind, const List<int>& ids) {
  // Unlike `TakeCosmetic`, this does not report the items to the quests or put them on, and marks
  // each newly unlocked one as new.
  for (const int id : ids) {
    Unlock(items, id);
  }
  // One announcement serves the whole list. It is made even if the player had all of the items
  // already.
  if (!ids.empty()) {
    Announce(contexts, kind);
  }
}

void Tell(const Outcome& done, bool success) {
  if (done) {
    done(success);
  }
}

// The handler of a direct change of gold or crystals.
auto StoreBalance(Contexts& contexts, void (*set)(ProfileContext&, int, bool), Badge badge,
                  Outcome done) {
  // `contexts` is held by reference and must outlive the request. The balance is stored even when
  // `changed` is false, as it is the server's figure either way; only `done` learns of the
  // difference.
  return [&contexts, set, badge, done](bool changed, int balance) {
    set(contexts.profile, balance, /*init=*/false);
    RefreshBadges(contexts.global, badge);
    Tell(done, changed);
  };
}

void FinishAdd(Contexts& contexts, const std::function<void()>& done) {
  // Runs before the badge is refreshed, so that the refresh comes after whatever the callback
  // changes.
  if (done) {
    done();
  }
  RefreshBadges(contexts.global, Badge::DECK);
}

// False when the server refused, which leaves the answer without a record.
template <class Unit, class Record>
bool FinishUpgrade(Contexts& contexts, Unit& unit, const Ref<Record>& record, int gold,
                   std::string_view event, const Outcome& done) {
  if (!record) {
    Tell(done, false);
    return false;
  }
  // Has to come first: the badges, the critical damage and the logged level are all to reflect the
  // new level. An upgrade from 4 to 5 is logged as 5.
  unit.Load(record, LibraryOf(contexts));
  PSetGold(contexts.profile, gold);
  RefreshBadges(contexts.global, Badge::GOLD | Badge::DECK);
  RefreshCritDamage(contexts.profile, LibraryOf(contexts));
  // The caller hears of the success once unit, gold and critical damage agree with each other.
  Tell(done, true);
  AnalyticsManager::LogEvent(event, {{"Name", unit.lib->name},
                                     {"Id", unit.lib->id},
                                     {"Level", unit.level},
                                     {"Rarity", unit.lib->rarity}});
  return true;
}

const List<Ref<LibUpgradeTower>>& UpgradesOf(const LibTower& tower, const LibraryData& library) {
  // Rarity serves directly as the index, so the table needs an entry for each rarity, in the order
  // of the enum.
  return library.globals->upgradeTowers[static_cast<int>(tower.rarity)];
}

// A tower's upgrade is noted as it is asked for: "TOWER LEVEL" with the level that it asks for, and
// "QUEST:VALUE" for each quest that counts upgrades, as it stood. The note goes once the save that
// holds the upgrade's count in the quests is stored: a game left before, whose next start finds
// the tower at that level, the server having made it, and those quests where they stood, counts
// it then (`CountUpgradeLeft`); one whose loaded quests have moved on has it counted already. It is
// kept beside the notes of takes as well.
constexpr char kUpgradeSetting[] = "towerUpgradeAsked";
// Both mirroring and taking back use this list, so the key that is copied is also the one
// restored.
constexpr const char* kUpgradeNote[] = {kUpgradeSetting};

// These must stay the same two types that `CountUpgrade` reports. A type reported there but
// missing here would leave no trace in the note, and an upgrade already counted could be counted
// again.
bool CountsUpgrades(const QuestProfile& quest) {
  return quest.lib && (quest.lib->valueType == QuestValueType::TOWER_CLASS ||
                       quest.lib->valueType == QuestValueType::TOWER_CLASS_OF_RARITY);
}

template <class Visit>
void ForEachUpgradeQuest(const ProfileContext& profile, const Visit& visit) {
  // Callers check `hasQuests` first. Empty entries and quests without a library record are
  // skipped, so `visit` may read `lib` freely.
  const QuestsComponent& quests = profile.quests();
  for (const auto* list : {&quests.mainLineQuests, &quests.dailyQuests, &quests.battlePassQuests,
                           &quests.leaguesQuests}) {
    for (const Ref<QuestProfile>& quest : *list) {
      if (quest && CountsUpgrades(*quest)) {
        visit(*quest);
      }
    }
  }
}

void NoteUpgrade(const ProfileContext& profile, const TowerProfile& tower) {
  // Tower 7 at level 3, with quest 12 standing at 4, gives "7 4 12:4". Without quests only the
  // first two words are written.
  std::string note = fmt::format("{} {}", tower.lib->id, tower.level + 1);
  if (profile.hasQuests()) {
    ForEachUpgradeQuest(profile, [&](const QuestProfile& quest) {
      note += fmt::format(" {}:{}", quest.lib->id, quest.value);
    });
  }
  Settings& settings = Service<Settings>();
  settings.SetString(kUpgradeSetting, note);
  // Follows the write, so that the copy gets the new text.
  PendingTakesCopy::Mirror(settings, kUpgradeNote);
}

void ForgetUpgrade() {
  Settings& settings = Service<Settings>();
  if (settings.HasKey(kUpgradeSetting)) {
    settings.DeleteKey(kUpgradeSetting);
    // The removal is mirrored as well; otherwise the copy would keep a note that is already
    // settled.
    PendingTakesCopy::Mirror(settings, kUpgradeNote);
  }
}

// Counts it in the quests at once, and saves them; the note goes once that save is stored.
void CountUpgrade(Contexts& contexts, const LibTower& tower) {
  ReportToQuests(contexts.profile, QuestValueType::TOWER_CLASS);
  // The second report carries the rarity, for quests that ask for upgrades of one rarity only.
  ReportToQuests(contexts.profile, QuestValueType::TOWER_CLASS_OF_RARITY, 1,
                 static_cast<int>(tower.rarity));
  // Must come before `Save`, so that the save holds the new quest values. Otherwise the note could
  // go while the count was still missing from what is stored.
  QuestsSystem::CountWaiting(contexts);
  Save(contexts, [](bool stored) {
    // After a failed save the note stays, and `CountUpgradeLeft` can settle it later.
    if (stored) {
      ForgetUpgrade();
    }
  });
}

}  // namespace

void TakeUpgradeNoteFromCopy(Settings& settings, const Settings& copy) {
  // `CountUpgradeLeft` looks only in the settings, so a note that survives in the copy alone is
  // counted only if this has run before it.
  PendingTakesCopy::TakeBack(settings, copy, kUpgradeNote);
}

void UpdateCurrency(Contexts& contexts, const Ref<CurrencyRes>& answer, BurstSource source) {
  // An answer without a currency is ignored, which spares the callers the check.
  if (answer && answer->currency) {
    Apply(contexts, *answer, source);
  }
}

void UpdateCurrency(Contexts& contexts, const Ref<LibCurrency>& currency, BurstSource source) {
  // The wrapped answer has no chest, tower or defender result, so those three kinds change nothing
  // by this way. A null currency is caught by the other overload.
  UpdateCurrency(contexts, Share(CurrencyRes{.currency = currency}), source);
}

void UpdateChestOpen(Contexts& contexts, const ChestOpenResult& result) {
  ProfileContext& profile = contexts.profile;
  // `gold` and `crystal` are the balances after opening; the deltas further down serve analytics
  // alone.
  PSetGold(profile, result.gold);
  PSetCrystal(profile, result.crystal);
  for (const auto& entry : result.towers) {
    StoreTower(contexts, *entry);
    ReportToQuests(profile, QuestValueType::OBTAIN_UNIT_ID, 1, entry->tower->id);
  }
  // `StoreTower` worked on the list in place, so it is handed back once after the loop, giving one
  // notice for all towers instead of one for each.
  profile.ReplaceTowers(profile.towers().towers);
  for (const auto& entry : result.defenders) {
    // Defenders are not reported to the quests, here or in `TakeDefender`.
    StoreDefender(contexts, *entry);
  }
  profile.ReplaceDefenders(profile.defenders().defenders);
  RefreshBadges(contexts.global, Badge::DECK);

  TakeFromChest(contexts, profile.avatars(), CurrencyType::AVATAR, result.avatars);
  TakeFromChest(contexts, profile.avatarFrames(), CurrencyType::AVATAR_FRAME, result.avatarFrames);
  TakeFromChest(contexts, profile.flags(), CurrencyType::FLAG, result.flags);
  TakeFromChest(contexts, profile.emojis(), CurrencyType::EMOJI, result.emojis);

  // Opening three chests with id 8 at once adds 3 to the quests for chest 8.
  ReportToQuests(profile, QuestValueType::CHEST_OPEN, result.count, result.id);
  // The library may lack the chest; the event is then logged with an empty name.
  const auto chest = LibraryOf(contexts).GetChest(result.id);
  AnalyticsManager::LogEvent("Chest open", {{"Name", chest ? chest->name : String()},
                                            {"Id", result.id},
                                            {"Count", result.count},
                                            {"Gold", result.goldDelta},
                                            {"Crystal", result.crystalDelta}});
}

void UpdateAnimEmoji(ProfileContext& profile, const LibraryData& library) {
  const auto isOwned = [&](int id) { return profile.emojis().unlocked.Contains(id); };
  // Built anew on each call, so nothing of the earlier set has to be removed.
  std::vector<std::uint16_t> animated;
  for (const auto& collection : library.emojiCollections) {
    // Each collection is judged alone: four owned in each of two collections animate neither. With
    // five owned out of eight, all eight ids are added, including the three that the player lacks.
    if (Where(collection->emojis, isOwned).count() >= kEmojisToAnimate) {
      animated.insert(animated.end(), collection->emojis.begin(), collection->emojis.end());
    }
  }
  profile.ReplaceAnimatedEmojis(animated);
}

bool ExistCurrency(const ProfileContext& profile, const LibCurrency& currency) {
  switch (currency.type) {
    case CurrencyType::EMOJI:
      return profile.emojis().unlocked.Contains(currency.id);
    case CurrencyType::AVATAR:
      return profile.avatars().unlocked.Contains(currency.id);
    case CurrencyType::FLAG:
      return profile.flags().unlocked.Contains(currency.id);
    case CurrencyType::BOARD:
      return profile.boards().value.Contains(currency.id);
    default:
      return false;
  }
}

bool EnoughCurrency(const ProfileContext& profile, const LibCurrency& currency) {
  switch (currency.type) {
    case CurrencyType::GOLD:
      return EnoughGold(profile, currency.value);
    case CurrencyType::CRYSTAL:
      return EnoughCrystal(profile, currency.value);
    case CurrencyType::COOP_KEY:
      return profile.coopKeys().value >= currency.value;
    case CurrencyType::GEAR:
      return profile.gear().value >= currency.value;
    // Other kinds cannot be paid with, so a price in one of them is never affordable.
    default:
      return false;
  }
}

bool EnoughGold(const ProfileContext& profile, int amount) {
  // Exactly the price is enough: 100 gold pays for 100.
  return profile.gold().value >= amount;
}

bool EnoughCrystal(const ProfileContext& profile, int amount) {
  return profile.crystal().value >= amount;
}

void AddGold(Contexts& contexts, int amount, const std::string& source, Outcome done) {
  // `amount` may be negative, which is how `MinusGold` spends. The profile keeps its old balance
  // until the answer arrives.
  RestOf(contexts).ChangeGold(amount, source, StoreBalance(contexts, PSetGold, Badge::GOLD, done));
}

void MinusGold(Contexts& contexts, int amount, const std::string& source, Outcome done) {
  // Checked against the balance held here, so a purchase that is plainly too dear sends no
  // request. Spending 300 sends -300.
  if (EnoughGold(contexts.profile, amount)) {
    AddGold(contexts, -amount, source, done);
  } else {
    Tell(done, false);
  }
}

void AddCrystal(Contexts& contexts, int amount, const std::string& source, Outcome done) {
  RestOf(contexts).ChangeCrystal(amount, source,
                                 StoreBalance(contexts, PSetCrystal, Badge::CRYSTAL, done));
}

// Unlike `MinusGold`, it reports a lack of crystals by its return value and leaves `done`
// uncalled. True means only that the request was sent; whether the change was made is told to
// `done`.
bool MinusCrystal(Contexts& contexts, int amount, const std::string& source, Outcome done) {
  const bool affordable = EnoughCrystal(contexts.profile, amount);
  if (affordable) {
    AddCrystal(contexts, -amount, source, done);
  }
  return affordable;
}

Ref<TowerProfile> OwnedTower(const ProfileContext& profile, int id) {
  return FindUnit(profile.towers().towers, id);
}

List<Ref<TowerProfile>> KnownTowers(const ProfileContext& profile) {
  // Leaves out towers without a library record, so callers may read `lib` unchecked, as
  // `RefreshCritDamage` does.
  return Where(profile.towers().towers, [](const auto& tower) { return tower->lib != nullptr; });
}

void AddTower(Contexts& contexts, const LibTower& tower, int count, const std::string& source,
              std::function<void()> done) {
  RestOf(contexts).TowerAdd(tower.id, count, source, [&contexts, done](const auto& answer) {
    // Unlike `TakeTower`, this plays no burst and reports nothing to the quests.
    StoreTower(contexts, *answer);
    FinishAdd(contexts, done);
  });
}

void AddDefender(Contexts& contexts, const LibDefender& defender, int count,
                 const std::string& source, std::function<void()> done) {
  RestOf(contexts).DefenderAdd(defender.id, count, source, [&contexts, done](const auto& answer) {
    StoreDefender(contexts, *answer);
    FinishAdd(contexts, done);
  });
}

bool EnoughGold(const TowerProfile& tower, const ProfileContext& profile,
                const LibraryData& library) {
  const auto& upgrades = UpgradesOf(*tower.lib, library);
  // Costs are counted from the level at which the tower starts: with a start at 3 and the tower
  // now at 5, the step is 2, the third entry.
  const int step = tower.level - tower.lib->startLevel;
  // The index is checked before it is used, so a level beyond the table reads as not affordable.
  return !tower.IsMaxLevel() && upgrades.hasIndex(step) &&
         EnoughGold(profile, upgrades[step]->goldCost);
}

bool EnoughGold(const DefenderProfile& defender, const ProfileContext& profile,
                const LibraryData& library) {
  const auto& costs = library.globals->defenderUpgradeGoldCosts;
  // Defenders share one list of costs that begins at level 1, so level 4 reads index 3.
  const int step = defender.level - 1;
  return !defender.IsMaxLevel() && costs.hasIndex(step) && EnoughGold(profile, costs[step]);
}

bool CanUpgrade(const TowerProfile& tower, const ProfileContext& profile,
                const LibraryData& library) {
  return EnoughGold(tower, profile, library) && tower.EnoughPieces(library);
}

bool CanUpgrade(const DefenderProfile& defender, const ProfileContext& profile,
                const LibraryData& library) {
  return EnoughGold(defender, profile, library) && defender.EnoughPieces(library);
}

void Upgrade(Contexts& contexts, const Ref<TowerProfile>& tower, Outcome done) {
  // Must come before the request: the level asked for is worked out from the present one, and a
  // game left while waiting has to find the note.
  NoteUpgrade(contexts.profile, *tower);
  // The answer holds its own reference to the tower, which keeps it alive until then. Cost and
  // pieces are not checked here; callers have `CanUpgrade` for that.
  RestOf(contexts).TowerUpgrade(tower->lib->id, [&contexts, tower, done](const auto& answer) {
    if (FinishUpgrade(contexts, *tower, answer->tower, answer->gold, "Tower upgrade", done)) {
      CountUpgrade(contexts, *tower->lib);
    } else {
      // Refused, so there is no upgrade left to count.
      ForgetUpgrade();
    }
  });
}

// Needs towers and quests to be loaded, as it compares the note with both. Take "7 4 12:4": with
// tower 7 at level 4 and quest 12 still at 4, the upgrade is counted now. With quest 12 at 5 it
// was counted before, and with the tower still at 3 it was never made; in both cases the note is
// dropped.
void CountUpgradeLeft(Contexts& contexts) {
  ProfileContext& profile = contexts.profile;
  const Settings& settings = Service<Settings>();
  if (!settings.HasKey(kUpgradeSetting)) {
    return;
  }
  const std::vector<std::string> words = Text::Words(settings.GetString(kUpgradeSetting), " ");
  // A note with fewer than two words, or with words that are not numbers, leaves these empty. No
  // tower can match then, and the note is dropped.
  const std::optional<std::int32_t> id =
      words.size() >= 2 ? Text::ParseInt(words[0]) : std::nullopt;
  const std::optional<std::int32_t> level =
      words.size() >= 2 ? Text::ParseInt(words[1]) : std::nullopt;
  // The quests as they stood before it, by id: one that has moved on holds its count already.
  std::map<int, int> before;
  // The first two words are the tower and its level. A pair that cannot be read is skipped without
  // spoiling the others.
  for (std::size_t index = 2; index < words.size(); ++index) {
    const std::vector<std::string> pair = Text::Split(words[index], ':');
    const auto quest = pair.size() == 2 ? Text::ParseInt(pair[0]) : std::nullopt;
    const auto value = pair.size() == 2 ? Text::ParseInt(pair[1]) : std::nullopt;
    if (quest && value) {
      before[*quest] = *value;
    }
  }
  bool counted = false;
  if (profile.hasQuests()) {
    ForEachUpgradeQuest(profile, [&](const QuestProfile& quest) {
      const auto found = before.find(quest.lib->id);
      // One quest that has moved on is enough, since an upgrade is counted in all of them
      // together. A quest missing from the note, such as one begun since, says nothing either way.
      counted |= found != before.end() && quest.value > found->second;
    });
  }
  const auto made = [&](const Ref<TowerProfile>& tower) {
    // A level above the one noted matches as well, since the upgrade must have been made on the
    // way there.
    return id && level && tower && tower->lib && tower->lib->id == *id && tower->level >= *level;
  };
  const List<Ref<TowerProfile>> towers = KnownTowers(profile);
  const auto tower = std::ranges::find_if(towers, made);
  if (counted || tower == towers.end()) {
    ForgetUpgrade();
    return;
  }
  // Leaves the note in place until the save is stored, so a failed save gives it another chance.
  CountUpgrade(contexts, *(*tower)->lib);
}

void Upgrade(Contexts& contexts, const Ref<DefenderProfile>& defender, Outcome done) {
  RestOf(contexts).DefenderUpgrade(defender->lib->id, [&contexts, defender,
                                                       done](const auto& answer) {
    // Defender upgrades have no note and are not counted in the quests, so the result is not
    // needed.
    FinishUpgrade(contexts, *defender, answer->defender, answer->gold, "Defender upgrade", done);
  });
}

void RefreshCritDamage(ProfileContext& profile, const LibraryData& library) {
  // Worked out from the start value each time instead of being added to, so repeated calls give
  // the same figure.
  float crit = library.globals->startCritDamage;
  for (const auto& tower : KnownTowers(profile)) {
    // Each tower builds on the value reached so far.
    crit = library.globals->AddUpgradeCritDamage(crit, *tower->lib, tower->level);
  }
  PSetCritDamage(profile, crit);
}

}  // namespace qx::ProfileExtension
