#include "local_server/rules/refresh.h"

#include "data/battle/lib_globals.h"
#include "data/battle/lib_modes.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_battle_pass.h"
#include "data/meta/lib_leagues.h"
#include "data/meta/lib_shop.h"
#include "engine/time/cron.h"
#include "local_server/rules/fire_boost.h"
#include "local_server/rules/league_seasons.h"
#include "local_server/rules/offer_slots.h"
#include "local_server/rules/points_storage.h"
#include "local_server/rules/ratings.h"
#include "local_server/rules/reward_takes.h"

namespace qx::local::Refresh {
namespace {

// Seasons end at one moment for everybody; the other dates follow the player's own time zone.
constexpr int kUtc = 0;
constexpr std::int64_t kADay = 24LL * 60 * 60 * 1000;  // in milliseconds
// Our client answers a renewal's packet within a moment; a check that comes meanwhile leaves the
// packet's order to it. What is neither read nor confirmed after a while has gone unheard.
constexpr std::int64_t kAnswering = 30LL * 1000;
constexpr std::int64_t kUnheardAfter = 2LL * 60 * 1000;

// The renewals that have packets of their own, each the whole order.
constexpr std::int32_t kPushedOrders = kShop | kClanShop | kBattlePass;
constexpr std::pair<Order, TcpPacketType> kPackets[] = {
    {kShop, TcpPacketType::SHOP_REFRESH},
    {kClanShop, TcpPacketType::CLAN_SHOP_REFRESH},
    {kBattlePass, TcpPacketType::BATTLE_PASS_END}};

// The seasons follow each other in the library's order, round and round.
void StartNextSeason(const Call& call, SaveBattlePass& pass) {
  const auto& seasons = call.library.battlePass->seasons;
  const int current =
      seasons.FindIndex([&](const auto& season) { return season->id == pass.season; });
  const LibBattlePassSeason& next = *seasons[current + 1 < seasons.count() ? current + 1 : 0];
  pass = {.season = next.id,
          .endDate = NextDate(call, next.endCron, kUtc),
          .rewardsFree = List<std::int32_t>::Empty(),
          .rewardsPayed = List<std::int32_t>::Empty()};
}

// A player's time zone may change at each sign-in. A renewal that follows it never comes sooner
// than a day after the last one, so that a zone further east cannot renew a day twice; in the same
// zone the next date lies that far ahead anyway.
std::int32_t MoveDatesOn(Call& call, Account& account) {
  std::int32_t due = 0;
  const auto moveOn = [&](std::int64_t& date, const String& cron, int offset, Order order) {
    if (date <= call.now) {
      date = NextDate(call, cron, offset, date + kADay - 1);
      due |= order;
    }
  };
  const LibraryData& library = call.library;
  const int local = account.info->offset;
  RefreshData& dates = *account.refresh;
  moveOn(dates.dayRefresh, library.globals->dayRefreshCron, local, kDay);
  moveOn(dates.shopRefresh, library.shop->refreshCron, local, kShop);
  moveOn(dates.clanShopRefresh, library.shop->clanRefreshCron, local, kClanShop);
  moveOn(dates.battlePassQuestsRefresh, library.battlePass->questsRefreshCron, local,
         kBattlePassQuests);
  SaveLeagues& leagues = *account.leagues;
  for (const bool grand : {false, true}) {
    std::int64_t& end = grand ? leagues.grandSeasonEndDate : leagues.seasonEndDate;
    // A new account has had no season yet.
    if (end != 0 && end <= call.now) {
      LeagueSeasons::End(call, account, grand, end);
    }
    moveOn(end, grand ? library.leagues->grandSeasonCron : library.leagues->seasonCron, kUtc,
           kLeagues);
  }
  Ratings::MoveOn(call, account);
  if (account.battlePass->endDate <= call.now) {
    account.endedBattlePass = Share(SaveBattlePass(*account.battlePass));
    StartNextSeason(call, *account.battlePass);
    due |= kBattlePass | kBattlePassQuests;
  }
  return due;
}

}  // namespace

std::int64_t NextDate(const Call& call, const String& expression, int offsetHours,
                      std::int64_t after) {
  const std::optional<Cron> cron = Cron::Parse(expression);
  const DateTime now =
      DateTime::FromUnixMilliseconds(std::max(call.now, after)).AddHours(offsetHours);
  const std::optional<DateTime> next = cron ? cron->NextAfter(now) : std::nullopt;
  Check(next.has_value(), "the schedule \"{}\" has no next date", expression);
  return next->AddHours(-offsetHours).ToUnixMilliseconds();
}

void Start(Call& call, Account& account) {
  account.refresh = MakeRef<RefreshData>();
  account.battlePass = MakeRef<SaveBattlePass>();
  MoveDatesOn(call, account);
}

void OrderDue(Call& call, Account& account) {
  const LibCoop& coop = *call.library.coop;
  PointsStorage::RefillDue(account.coop->keysTake, account.coopStorageDate, call.now,
                           {.hours = coop.restoreHours, .count = coop.restoreCount});
  const ClientPeriods before = RewardTakes::Periods(account);
  const std::int32_t due = MoveDatesOn(call, account);
  RewardTakes::Hold(account, before, due);
  account.refreshOrders |= due;
  account.refreshOrdersAnnounced &= ~due;
  account.refreshOrdersRead &= ~due;
  account.refreshOrdersPushed &= ~due;
  OfferSlots::StartRolls(account);
}

void Announce(Call& call, Account& account) {
  // Our client asks for its check as soon as it hears VALUES_CHECK, and confirms a renewal's packet
  // as soon as its save is answered: what it has done neither for after a while went into a
  // connection that no longer hears, as one that is half-open does, and is told again.
  if (call.now - account.refreshAnnouncedDate >= kUnheardAfter) {
    const std::int32_t untold = account.refreshOrders & ~account.refreshOrdersRead;
    account.refreshOrdersAnnounced &= ~untold;
    account.refreshOrdersPushed &= ~untold;
  }
  const std::int32_t unheard = account.refreshOrders & ~account.refreshOrdersAnnounced;
  if (unheard == 0) {
    return;
  }
  if (unheard & ~kPushedOrders) {
    call.Push(account.userId(), TcpPacketType::VALUES_CHECK);
  }
  // A shop's renewal and a new season have packets of their own, each the whole order: a check
  // that follows at once must not renew the shop a second time. The order stands until the client
  // confirms it, since whoever claims the player's id hears the packet. The seasonal quests of a
  // new season stay an order of the check, whose profile load gives them the new season's group.
  for (const auto& [order, packet] : kPackets) {
    if (unheard & order) {
      call.Push(account.userId(), packet);
      account.refreshOrdersPushed |= order;
    }
  }
  account.refreshOrdersAnnounced = account.refreshOrders;
  account.refreshAnnouncedDate = call.now;
}

std::int32_t Read(const Call& call, Account& account) {
  // A packet pushed a moment ago is the client's to answer; one left unanswered for longer went
  // unheard, and the check carries it with every other standing order.
  const bool answering = call.now - account.refreshAnnouncedDate < kAnswering;
  const std::int32_t carried =
      account.refreshOrders & ~(answering ? account.refreshOrdersPushed : 0);
  account.refreshOrdersAnnounced = account.refreshOrders;
  if (carried != 0) {
    account.refreshOrdersRead = carried;
    account.refreshOrdersPushed &= ~carried;
  }
  return carried;
}

void Confirm(Account& account) {
  // Each check and each renewal's packet has one confirmation. One that follows a check ends what
  // that check carried, a packet pushed since then waiting for its own; else it ends the packets.
  std::int32_t& answered =
      account.refreshOrdersRead != 0 ? account.refreshOrdersRead : account.refreshOrdersPushed;
  const std::int32_t ended = account.refreshOrders & std::exchange(answered, 0);
  account.refreshOrders &= ~ended;
  // The client gives the fire boosts their videos back when it renews its day.
  if (ended & kDay) {
    FireBoost::ResetVideos(account);
  }
  // It rolls the offer slots anew when it renews the shop.
  if (ended & kShop) {
    OfferSlots::FollowShopRenewal(account);
  }
}

void Reannounce(Account& account) {
  account.refreshOrdersRead = 0;
  account.refreshOrdersPushed = 0;
  account.refreshOrdersAnnounced = 0;
}

SaveBattlePass* ClientPass(Account& account, std::int32_t season) {
  if (account.battlePass->season == season) {
    return account.battlePass.get();
  }
  const Ref<SaveBattlePass>& ended = account.endedBattlePass;
  const bool unconfirmed = (account.refreshOrders & kBattlePass) != 0;
  return unconfirmed && ended && ended->season == season ? ended.get() : nullptr;
}

const SaveBattlePass& QuestSeasonPass(const Account& account) {
  // The periods are named by their ends: one that ends by the season's end lies within it.
  const Ref<SaveBattlePass>& ended = account.endedBattlePass;
  const std::int64_t period = RewardTakes::QuestSeason(account);
  return ended && period != RewardTakes::kOnceEver && period <= ended->endDate
             ? *ended
             : *account.battlePass;
}

}  // namespace qx::local::Refresh
