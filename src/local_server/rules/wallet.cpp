/*
 * Adds goods to an account and takes payment from it. Credit hands the amount to Gain, which
 * chooses by its type what to change; a chest is rolled there, and its drops come back through the
 * same helpers, units summed up first. Charge takes only from the balances that BalanceOf knows.
 * Credit, Charge and Refusal all answer through Outcome, which reads the account as it stands, so
 * the change has to come before it.
 */
#include "local_server/rules/wallet.h"

#include "data/battle/lib_board.h"
#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_battle_pass.h"
#include "data/meta/lib_cosmetics.h"
#include "engine/time/date_time.h"
#include "local_server/backend.h"
#include "local_server/rules/chest_roll.h"

namespace qx::local::Wallet {
namespace {

using enum CurrencyType;

// Bounds the work of one request.
constexpr int kMostChestsAtOnce = 1000;

// Adds in 64 bits and stops at the top of the 32-bit range, so a full balance stays full instead
// of turning negative: 2,147,483,000 plus 1,000 gives 2,147,483,647.
void Raise(std::int32_t& total, std::int64_t amount) {
  total = static_cast<std::int32_t>(std::min<std::int64_t>(total + amount, INT32_MAX));
}

// Null for a kind that has no balance.
std::int32_t* BalanceOf(Account& account, CurrencyType type) {
  // The pointer leads into the account itself, so writing through it changes the balance. A kind
  // added here can also be charged and shows its total in answers, but Gain needs a case for it as
  // well.
  switch (type) {
    case GOLD:
      return &account.currency->gold;
    case CRYSTAL:
      return &account.currency->crystal;
    case GEAR:
      return &account.currency->gear;
    case COOP_KEY:
      return &account.coop->keys;
    default:
      return nullptr;
  }
}

// Towers and defenders. The first piece is the unit itself, and at the highest level pieces turn
// into gold, so much for each by its rarity.
template <class Result, class Unit, class Lib>
Ref<Result> AddPieces(Account& account, List<Ref<Unit>>& owned, const Lib& lib, int pieces,
                      const List<std::int32_t>& compensation) {
  Ref<Unit> unit = owned.Find([&](const Ref<Unit>& each) { return each->id == lib.id; });
  const bool isNew = !unit;
  if (isNew) {
    unit = Share(Unit{.id = lib.id, .level = lib.startLevel});
    owned.push_back(unit);
    // The callers let through no amount below 1, so this reaches 0 at the least. Five pieces of a
    // new tower give the tower and 4 pieces.
    --pieces;
  }
  const int rarity = static_cast<int>(lib.rarity);
  // At the highest level, 3 pieces at 50 gold each give 150 gold. A rarity for which the list has
  // no entry goes on collecting pieces instead.
  if (unit->level >= lib.maxLevel && compensation.hasIndex(rarity)) {
    Raise(account.currency->gold, std::int64_t{compensation[rarity]} * pieces);
  } else {
    Raise(unit->pieces, pieces);
  }
  // The answer holds a copy of the unit, so later changes to the account do not alter it.
  return Share(Result{isNew, Share(*unit)});
}

Ref<TowerAddRes> AddTower(const LibraryData& library, Account& account, const LibCurrency& amount) {
  const Ref<LibTower> lib = library.GetTower(amount.id);
  if (!lib || amount.value < 1) {
    return nullptr;
  }
  // AddPieces does not tell whether it paid gold, so the balance is compared before and after. The
  // answer then names the new balance, not the gain, and no gold at all if the balance was already
  // full.
  const int goldBefore = account.currency->gold;
  const auto result = AddPieces<TowerAddRes>(account, account.towers, *lib, amount.value,
                                             library.globals->towerPieceCompensation);
  if (account.currency->gold != goldBefore) {
    result->gold = MakeCurrency(GOLD, account.currency->gold);
  }
  return result;
}

Ref<DefenderAddRes> AddDefender(const LibraryData& library, Account& account,
                                const LibCurrency& amount) {
  const Ref<LibDefender> lib = library.GetDefender(amount.id);
  if (!lib || amount.value < 1) {
    return nullptr;
  }
  return AddPieces<DefenderAddRes>(account, account.defenders, *lib, amount.value,
                                   library.globals->defenderPieceCompensation);
}

// `worn` is given where the item may be one that is put on at once.
template <class Owned, class Lib>
bool Unlock(Owned& owned, const Ref<Lib>& lib, [[maybe_unused]] std::int32_t* worn = nullptr) {
  // An unknown item and one already owned both count as no gain, so no id is listed twice.
  if (!lib || owned.unlocked.Contains(lib->id)) {
    return false;
  }
  owned.unlocked.push_back(lib->id);
  // Decided at compile time, so that one template serves kinds with and without this field.
  if constexpr (requires { lib->equipOnTake; }) {
    if (worn && lib->equipOnTake) {
      *worn = lib->id;
      // An item that is put on at once returns here and is not listed among the news.
      return true;
    }
  }
  if constexpr (requires { owned.news; }) {
    owned.news.push_back(lib->id);
  }
  return true;
}

// Beyond the last level the points pile up, for the infinity chests.
void AddPassPoints(const LibraryData& library, SaveBattlePass& pass, int points) {
  const auto& levels = library.battlePass->GetSeason(pass.season)->rewards;
  Raise(pass.points, points);
  // `pass.level` is also the index of the next level to reach. With levels of 100 and 150 points,
  // 270 points at level 0 lead to level 2 with 20 left, where the loop ends for want of a further
  // level.
  while (levels.hasIndex(pass.level) && pass.points >= levels[pass.level]->points) {
    pass.points -= levels[pass.level++]->points;
  }
}

// The client puts on nothing that comes out of a chest, so neither does this.
void CreditDrop(Call& call, Account& account, const LibCurrency& drop, ChestOpenResult& result) {
  const LibraryData& library = call.library;
  // Only ids that were newly unlocked are listed; a drop that the player already had is left out.
  const auto note = [&](bool unlocked, List<std::int32_t>& ids) {
    if (unlocked) {
      ids.push_back(drop.id);
    }
  };
  // Avatars and frames are unlocked directly, without `worn`, because Credit would put them on.
  // Flags and emojis have nothing to put on and can go through Credit.
  switch (drop.type) {
    case AVATAR:
      return note(Unlock(*account.avatars, library.GetAvatar(drop.id)), result.avatars);
    case AVATAR_FRAME:
      return note(Unlock(*account.avatarFrames, library.GetAvatarFrame(drop.id)),
                  result.avatarFrames);
    case FLAG:
      return note(Credit(call, account, drop).change, result.flags);
    case EMOJI:
      return note(Credit(call, account, drop).change, result.emojis);
    default:
      Credit(call, account, drop);
  }
}

// Credits each unit once, with its pieces from all the chests.
void CreditUnits(const LibraryData& library, Account& account,
                 const std::map<std::pair<CurrencyType, int>, int>& units,
                 ChestOpenResult& result) {
  // As each unit comes once, it is reported as new at most once and gives up only one piece for
  // the unit itself: 3 and 4 pieces of a new tower from two chests give the tower and 6 pieces,
  // while the answer lists 7.
  for (const auto& [unit, pieces] : units) {
    const LibCurrency amount{.value = pieces, .type = unit.first, .id = unit.second};
    if (amount.type == TOWER) {
      const Ref<TowerAddRes> added = AddTower(library, account, amount);
      result.pieces.push_back(Share(ChestOpenTowerPiece{amount.id, pieces}));
      result.towers.push_back(Share(ChestOpenTower{added->isNew, added->tower}));
    } else {
      const Ref<DefenderAddRes> added = AddDefender(library, account, amount);
      result.dpieces.push_back(Share(ChestOpenDefenderPiece{amount.id, pieces}));
      result.defenders.push_back(Share(ChestOpenDefender{added->isNew, added->defender}));
    }
  }
}

// The fold clears every list that it is given. A further list of the result that should be treated
// alike has to be added to the call.
ChestOpenResult NothingOpened() {
  ChestOpenResult result;
  const auto makePresent = [](auto&... lists) { (lists.clear(), ...); };
  makePresent(result.pieces, result.towers, result.dpieces, result.defenders, result.avatars,
              result.avatarFrames, result.flags, result.emojis);
  return result;
}

Ref<ChestOpenResult> OpenChests(Call& call, Account& account, const LibCurrency& amount,
                                bool test) {
  const Ref<LibChest> chest = call.library.GetChest(amount.id);
  // Refused before anything changes: 1,000 chests are opened, while 1,001 open none.
  if (!chest || amount.value > kMostChestsAtOnce) {
    return nullptr;
  }
  // A copy and not a reference, or the differences below would always be 0.
  const SaveCurrency before = *account.currency;
  ChestOpenResult result = NothingOpened();
  result.id = amount.id;
  // An amount of 0 still opens one chest.
  result.count = std::max(amount.value, 1);
  std::map<std::pair<CurrencyType, int>, int> units;
  for (int opened = 0; opened < result.count; ++opened) {
    for (const LibCurrency& drop : RollChest(call.library, call.random, account, *chest, test)) {
      if (drop.type == TOWER || drop.type == DEFENDER) {
        Raise(units[{drop.type, drop.id}], drop.value);
      } else {
        // Credited at once, so the next roll sees it in the account, whereas units are added only
        // after the last roll.
        CreditDrop(call, account, drop, result);
      }
    }
  }
  // Has to come before the totals are read, since pieces of units at their highest level turn into
  // gold.
  CreditUnits(call.library, account, units, result);
  result.gold = account.currency->gold;
  result.crystal = account.currency->crystal;
  result.goldDelta = result.gold - before.gold;
  result.crystalDelta = result.crystal - before.crystal;
  return Share(std::move(result));
}

// Fills in what `result` tells beyond the amount itself. False when nothing was gained.
// A clan-war buff of the game data for `value` hours, added to what is left of the same one.
bool AddBuff(const Call& call, Account& account, const LibCurrency& amount) {
  if (!call.library.GetBuff(amount.id) || amount.value <= 0) {
    return false;
  }
  Ref<ClanWarBuff> buff = account.clanWarBuffs.Find(
      [&](const Ref<ClanWarBuff>& held) { return held && held->id == amount.id; });
  if (!buff) {
    buff = Share(ClanWarBuff{.id = amount.id});
    account.clanWarBuffs.push_back(buff);
  }
  // Time left is extended and an expired buff starts from now: 2 hours left and 3 more end in 5
  // hours.
  buff->endDate = std::max(buff->endDate, call.now) + amount.value * kMillisecondsPerHour;
  return true;
}

// Tells whether the amount took effect. For chests and units the stored reference is the answer as
// well, null when nothing was added. A plain balance answers true even for an amount of 0 or when
// it is already full. `test` matters only to the rolling of chests.
bool Gain(Call& call, Account& account, const LibCurrency& amount, bool test, CurrencyRes& result) {
  const LibraryData& library = call.library;
  switch (amount.type) {
    case GOLD:
    case CRYSTAL:
    case GEAR:
    case COOP_KEY:
      Raise(*BalanceOf(account, amount.type), amount.value);
      return true;
    case BP_POINTS:
      AddPassPoints(library, *account.battlePass, amount.value);
      return true;
    case CHEST:
      return bool(result.chestOpenResult = OpenChests(call, account, amount, test));
    case TOWER:
      return bool(result.towerResult = AddTower(library, account, amount));
    case DEFENDER:
      return bool(result.defenderResult = AddDefender(library, account, amount));
    case AVATAR:
      return Unlock(*account.avatars, library.GetAvatar(amount.id), &account.info->avatar);
    case AVATAR_FRAME:
      return Unlock(*account.avatarFrames, library.GetAvatarFrame(amount.id),
                    &account.info->avatarFrame);
    case FLAG:
      return Unlock(*account.flags, library.GetFlag(amount.id));
    case EMOJI:
      return Unlock(*account.emojis, library.GetEmoji(amount.id));
    case BOARD:
      return Unlock(*account.boards, library.GetBoard(amount.id));
    case BUFF:
      return AddBuff(call, account, amount);
  }
  return false;
}

// The client takes an item that is named here for owned, so one that was not gained is left out.
Ref<LibCurrency> Outcome(Account& account, const LibCurrency& amount, bool gained) {
  // Balances are told as totals, gained or not: 100 gold credited to 400 answers 500, and a
  // refused charge answers what is still there.
  if (const std::int32_t* balance = BalanceOf(account, amount.type)) {
    return MakeCurrency(amount.type, *balance);
  }
  if (amount.type == BP_POINTS) {
    return MakeCurrency(BP_POINTS, account.battlePass->points, account.battlePass->level);
  }
  return gained ? Share(amount) : nullptr;
}

}  // namespace

CurrencyRes Credit(Call& call, Account& account, const LibCurrency& amount, bool test) {
  CurrencyRes result;
  // Units still being tested are for the developer tools, which only the cheats serve.
  const bool testUnits = test && call.backend.cheats;
  // A negative amount stops before Gain, so Credit cannot be used to take something away.
  result.change = amount.value >= 0 && Gain(call, account, amount, testUnits, result);
  result.currency = Outcome(account, amount, result.change);
  return result;
}

CurrencyRes Charge(Account& account, const LibCurrency& price) {
  std::int32_t* balance = BalanceOf(account, price.type);
  // A price equal to the balance is covered and leaves 0. A negative price is refused because
  // subtracting it would add to the balance, and a kind without a balance cannot pay.
  const bool covered = balance && price.value >= 0 && price.value <= *balance;
  if (covered) {
    *balance -= price.value;
  }
  return {.change = covered, .currency = Outcome(account, price, false)};
}

CurrencyRes Refusal(Account& account, const LibCurrency& amount) {
  return {.change = false, .currency = Outcome(account, amount, false)};
}

// Unlike Outcome, this gives null for battle pass points too, as they have no plain balance.
Ref<LibCurrency> Balance(Account& account, CurrencyType type) {
  const std::int32_t* balance = BalanceOf(account, type);
  return balance ? MakeCurrency(type, *balance) : nullptr;
}

}  // namespace qx::local::Wallet
