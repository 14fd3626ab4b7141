// All that the server keeps of one player, stored as one JSON document. A new member needs no
// change of the schema: older accounts read it as its default.
#pragma once

#include "data/meta/lib_holiday.h"
#include "data/rest/clan_war_info.h"
#include "data/rest/currency.h"
#include "data/rest/inbox.h"
#include "data/rest/leagues.h"
#include "data/rest/player_state.h"
#include "data/rest/profile.h"

namespace qx::local {

// A member's part in the clan war of the member's clan.
struct ClanWarEntry {
  std::int64_t startDate = 0;  // Unix milliseconds: when the member was first counted in
  std::int32_t fuel = 0;       // used on the war day `fuelDay` of the war `warId`
  std::int32_t warId = 0;
  std::int32_t fuelDay = 0;
  bool enlisted = false;  // by the cheat, whatever the rank and the join date
  // The airship that the member's accepted attack is on, and the besieged member.
  String targetClanId;
  String targetUserId;
};
QX_JSON(ClanWarEntry, startDate, fuel, warId, fuelDay, enlisted, targetClanId, targetUserId);

// A player's part in the period of one rating.
struct RatingPeriod {
  std::int32_t id = 0;
  std::int64_t endTime = 0;  // Unix milliseconds
  std::int32_t start = 0;    // what the rating counted when the period began
  std::int32_t prevPlace = 0;
  std::int32_t prevValue = 0;
};
QX_JSON(RatingPeriod, id, endTime, start, prevPlace, prevValue);

// The awards of an offer that has been paid for, credited with the payment and told once.
struct PaidOffer {
  std::int32_t offerId = 0;
  List<Ref<CurrencyRes>> awards;  // in the offer's order
};
QX_JSON(PaidOffer, offerId, awards);

// How often a reward that the client decides, or goods of a renewed slot, have been taken in the
// period of their renewal.
struct RewardTake {
  String key;               // the source, and the reward within it
  std::int64_t period = 0;  // the end of the renewal period that it counts in; 0 for once ever
  std::int32_t count = 0;
};
QX_JSON(RewardTake, key, period, count);

// The periods of the account's calendar that the client was in when their renewals came due, each
// named by its end. Until the client confirms a renewal, what it takes counts in the period before
// it; 0 names the period that runs.
struct ClientPeriods {
  std::int64_t day = 0;
  std::int64_t shop = 0;
  std::int64_t clanShop = 0;
  std::int64_t questSeason = 0;
  std::int64_t leagueSeason = 0;
};
QX_JSON(ClientPeriods, day, shop, clanShop, questSeason, leagueSeason);

// The roll of the special offer slot that the client has made last: it rolls the slot anew at each
// renewal of the shop, whenever the player's rank changes, and when a profile load finds another
// holiday running.
struct SpecialOfferRoll {
  std::int32_t number = 0;  // counts the rolls
  std::int32_t rank = 0;
  HolidayType holiday{};
};
QX_JSON(SpecialOfferRoll, number, rank, holiday);

// What the player was when the client last rolled one of the ordinary offer slots: the slot keeps
// what that roll put in it until its next roll, whatever the player has become since.
struct OfferSlotRoll {
  std::int32_t rank = 0;
  List<Ref<UserTowerInfo>> towers = List<Ref<UserTowerInfo>>::Empty();  // owned, at their levels
  List<std::int32_t> deck = List<std::int32_t>::Empty();                // the towers' ids
  List<std::int32_t> offersBought = List<std::int32_t>::Empty();
};
QX_JSON(OfferSlotRoll, rank, towers, deck, offersBought);

// What the profile load answers, and then what only the server knows. `towers` only ever grows at
// its end, because the client's saved decks are positions in it.
struct Account : SaveGetRes {
  const String& userId() const { return info->userId; }

  String accountId;
  String name;
  String sessionDigest;
  std::int32_t saveRequestId = 0;  // of this session's newest save
  List<Ref<UserTowerInfo>> deck = List<Ref<UserTowerInfo>>::Empty();
  List<Ref<InboxItem>> inbox = List<Ref<InboxItem>>::Empty();

  // Sets of `Refresh::Order`: those not yet confirmed, which of them the client has heard of, read
  // in a check, and been pushed.
  std::int32_t refreshOrders = 0;
  std::int32_t refreshOrdersAnnounced = 0;
  std::int32_t refreshOrdersRead = 0;
  std::int32_t refreshOrdersPushed = 0;
  std::int64_t refreshAnnouncedDate = 0;  // Unix milliseconds: when the last orders were announced
  Ref<ClientPeriods> clientPeriods = MakeRef<ClientPeriods>();

  // Rewarded videos that have switched on a fire boost since the client last renewed its day.
  std::int32_t pvpFireVideos = 0;
  std::int32_t coopFireVideos = 0;
  // Unix milliseconds: the start of the co-op key storage's refill period.
  std::int64_t coopStorageDate = 0;
  // Unix milliseconds: the start of the pass-points storage's refill period, which the client's
  // refills may not outrun.
  std::int64_t pvpStorageDate = 0;
  // Co-op results paid, which a save that forgets them cannot undo.
  std::int32_t coopBattles = 0;
  // Rewarded PvP defeats since the last free support chest, which they earn.
  std::int32_t supportChestDefeats = 0;

  // The clan in which the player holds a seat (see `rules/clans.h`); the clan-war cheat gives a
  // clanless player a war clan of the player's own, which the clan store does not hold.
  String clanId;
  std::int64_t clanJoinWait = 0;  // Unix milliseconds: until then the player joins no clan
  List<String> clanRequests = List<String>::Empty();  // the clans asked to join
  String leftClanId;              // the clan that the player left or was excluded from last
  std::int64_t leftClanDate = 0;  // Unix milliseconds: when
  std::int64_t activeDate = 0;    // Unix milliseconds: when the player last came or went
  Ref<ClanWarEntry> clanWar;      // null until the member first fights in a war
  List<Ref<ClanWarBuff>> clanWarBuffs = List<Ref<ClanWarBuff>>::Empty();  // bought or won

  // The crystal packs bought for real money at least once, whose next purchase is not doubled.
  List<std::int32_t> crystalPacksBought = List<std::int32_t>::Empty();
  List<Ref<PaidOffer>> paidOffers = List<Ref<PaidOffer>>::Empty();
  List<std::int32_t> offersBought = List<std::int32_t>::Empty();  // each offer once, ever
  List<String> promoCodes = List<String>::Empty();                // activated
  List<Ref<RewardTake>> rewardTakes = List<Ref<RewardTake>>::Empty();
  Ref<SpecialOfferRoll> specialOfferRoll = MakeRef<SpecialOfferRoll>();
  // The rank that the client of the newest session was last told; 0 until its first profile load.
  std::int32_t clientRank = 0;
  // The last rolls of the tower slot, at each renewal of the shop and each change of rank, and of
  // the second slot, at each renewal of the shop; null until the server first sees the player.
  Ref<OfferSlotRoll> towerSlotRoll;
  Ref<OfferSlotRoll> secondSlotRoll;
  // The battle pass as it stood when its season ended, which the client keeps offering until it
  // confirms the new season; null until a season has ended.
  Ref<SaveBattlePass> endedBattlePass;
  // A board that the player's start-board group gave, which a later draw of the same player before
  // the first save replaces; 0 for none.
  std::int32_t startBoard = 0;
  std::int64_t firstSaveDate = 0;  // Unix milliseconds: when the first save was stored
  // The time zone's offset, in hours, at the last take of the daily rewards' calendar.
  std::int32_t dailyRewardsOffset = 0;

  // User ids: the player's friends, the players who invited the player, and those whom the player
  // invited. Each friendship and invitation is written on both accounts.
  List<String> friends = List<String>::Empty();
  List<String> friendInvites = List<String>::Empty();
  List<String> friendRequests = List<String>::Empty();

  // The decks of this league season's battles, and the periods of the ratings.
  List<Ref<LeaguesDeckUse>> leagueDecks = List<Ref<LeaguesDeckUse>>::Empty();
  List<Ref<RatingPeriod>> ratings = List<Ref<RatingPeriod>>::Empty();
};
QX_JSON(Account, refresh, info, currency, towers, defenders, pvp, coop, battlePass, avatars,
        avatarFrames, flags, boards, emojis, dailyRewards, clanPremium, shop, leagues, dataVersion,
        data, accountId, name, sessionDigest, saveRequestId, deck, inbox, refreshOrders,
        refreshOrdersAnnounced, refreshOrdersRead, refreshOrdersPushed, refreshAnnouncedDate,
        clientPeriods, pvpFireVideos, coopFireVideos, coopStorageDate, pvpStorageDate, coopBattles,
        supportChestDefeats, clanId, clanJoinWait, clanRequests, leftClanId, leftClanDate,
        activeDate, clanWar, clanWarBuffs, crystalPacksBought, paidOffers, offersBought, promoCodes,
        rewardTakes, specialOfferRoll, clientRank, towerSlotRoll, secondSlotRoll, endedBattlePass,
        startBoard, firstSaveDate, dailyRewardsOffset, friends, friendInvites, friendRequests,
        leagueDecks, ratings);

}  // namespace qx::local
