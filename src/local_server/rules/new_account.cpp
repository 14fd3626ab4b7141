#include "local_server/rules/new_account.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/battle/lib_ab.h"
#include "data/battle/lib_board.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "local_server/rules/refresh.h"
#include "local_server/rules/reward_mail.h"

namespace qx::local {
namespace {

constexpr char kNoSaveVersion[] = "---";
constexpr char kWelcomeMailId[] = "welcome";
constexpr std::int32_t kWelcomeGold = 500;

using Ids = List<std::int32_t>;

Ids Widen(const List<std::uint16_t>& ids) {
  return std::vector<std::int32_t>(ids.begin(), ids.end());
}

void GiveCosmetics(const LibGlobals& globals, Account& account) {
  account.info->avatar = globals.defaultAvatar;
  account.info->avatarFrame = globals.defaultAvatarFrame;
  account.info->flag = globals.defaultFlag;
  account.avatars = Share(SaveAvatars{Widen(globals.unlockedAvatars), Ids::Empty()});
  account.avatarFrames = Share(SaveAvatarFrames{Widen(globals.unlockedAvatarFrames), Ids::Empty()});
  account.flags = Share(SaveFlags{Widen(globals.unlockedFlags), Ids::Empty()});
  account.boards = Share(SaveBoards{globals.defaultBoard, Widen(globals.unlockedBoards)});
  account.emojis =
      Share(SaveEmojis{Widen(globals.defaultEmojis), Widen(globals.unlockedEmojis), Ids::Empty()});
}

// Time enough for a draw that a network error held up to be sent again by the player's retry.
constexpr std::int64_t kDrawAfterFirstSave = 10LL * 60 * 1000;

// The board that a drawn value names: its whole part.
std::int32_t BoardOf(float value) {
  return static_cast<std::int32_t>(std::trunc(value));
}

// Whether the start-board group can give the board: its default, or a value that can be drawn.
bool StartBoardGroupGives(const LibraryData& library, std::int32_t boardId) {
  if (!library.ab) {
    return false;
  }
  return std::ranges::any_of(library.ab->groups, [&](const Ref<LibAbGroup>& group) {
    return group && group->type == ABType::START_BOARD &&
           (BoardOf(group->defaultValue) == boardId ||
            (group->active && std::ranges::any_of(group->values, [&](const Ref<LibAbValue>& each) {
               return each && each->weight > 0 && BoardOf(each->value) == boardId;
             })));
  });
}

void GiveCollection(const LibraryData& library, Account& account) {
  for (const int id : library.globals->defaultDeck) {
    const int level = library.GetTower(id)->startLevel;
    account.towers.push_back(Share(SaveTower{.id = id, .level = level}));
    account.deck.push_back(Share(UserTowerInfo{.id = id, .level = level}));
  }
  account.defenders.clear();
}

// Greets a new player with a gift, which the inbox hands out once.
Ref<InboxItem> WelcomeMail(std::int64_t now) {
  return Share(
      InboxItem{.id = kWelcomeMailId,
                .title = InEnglish("str_inbox_welcome_title"),
                .body = InEnglish("str_inbox_welcome_body"),
                .reward = Share(LibCurrency{.value = kWelcomeGold, .type = CurrencyType::GOLD}),
                .values = List<String>{String(std::to_string(kWelcomeGold))},
                .date = now,
                .type = InboxItemType::MAILS});
}

// What other accounts and the clans hold of this one as well: a fresh start keeps it, or the
// other side would name a member or a friend who knows nothing of them.
void KeepTies(const Account& from, Account& to) {
  to.clanId = from.clanId;
  to.clanJoinWait = from.clanJoinWait;
  to.clanRequests = from.clanRequests;
  to.leftClanId = from.leftClanId;
  to.leftClanDate = from.leftClanDate;
  to.clanWar = from.clanWar;
  to.friends = from.friends;
  to.friendInvites = from.friendInvites;
  to.friendRequests = from.friendRequests;
}

}  // namespace

bool GiveStartBoard(const Call& call, Account& account, std::int32_t boardId) {
  List<std::int32_t>& unlocked = account.boards->unlocked;
  // The client sends its draw and its first save together, and either may come first: after the
  // save the draw is still taken while the player has none, but no longer replaced, and only as
  // long after that save as a retry of the draw may take. A player of long standing draws nothing.
  const bool drawOpen =
      account.data.isNull() ||
      (account.startBoard == 0 && call.now - account.firstSaveDate < kDrawAfterFirstSave);
  if (!drawOpen || !call.library.GetBoard(boardId) ||
      !StartBoardGroupGives(call.library, boardId)) {
    return false;
  }
  if (!unlocked.Contains(boardId)) {
    const std::int32_t earlier = std::exchange(account.startBoard, boardId);
    unlocked.RemoveAll([earlier](std::int32_t each) { return earlier != 0 && each == earlier; });
    unlocked.push_back(boardId);
  }
  return true;
}

void StartProgress(Call& call, Account& account) {
  const LibGlobals& globals = *call.library.globals;
  Account fresh{{.info = account.info},
                account.accountId,
                account.name,
                account.sessionDigest,
                account.saveRequestId};
  KeepTies(account, fresh);
  account = std::move(fresh);
  GiveCosmetics(globals, account);
  GiveCollection(call.library, account);
  account.currency =
      Share(SaveCurrency{.gold = globals.startGold, .crystal = globals.startCrystal});
  account.pvp = Share(
      SavePvp{.rank = 1, .bestRank = 1, .rewards = Ids::Empty(), .rewardsPayed = Ids::Empty()});
  account.leagues = Share(SaveLeagues{.league = 1, .bestLeague = 1});
  account.coop = MakeRef<SaveCoop>();
  account.dailyRewards = Share(SaveDailyRewards{.taked = Ids::Empty()});
  account.clanPremium = MakeRef<SaveClanPremium>();
  account.shop = MakeRef<SaveShop>();
  account.dataVersion = kNoSaveVersion;
  account.inbox.push_back(WelcomeMail(call.now));
  Refresh::Start(call, account);
}

}  // namespace qx::local
