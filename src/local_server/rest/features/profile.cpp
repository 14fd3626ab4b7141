#include "data/rest/profile.h"

#include <algorithm>

#include "data/rest/account.h"
#include "local_server/rest/features.h"
#include "local_server/rest/routes.h"
#include "local_server/rules/clans.h"
#include "local_server/rules/client_rewards.h"
#include "local_server/rules/collection.h"
#include "local_server/rules/new_account.h"
#include "local_server/rules/offer_slots.h"
#include "local_server/rules/player_name.h"
#include "local_server/rules/save_bound.h"

namespace qx::local {
namespace {

// A name that does not fit is answered with false, and the old one stays.
ChangeNameRes ChangeName(Call&, Account& account, const ChangeNameReq& request) {
  if (!PlayerName::Fits(request.name)) {
    return {.change = false};
  }
  account.name = request.name;
  return {.change = true};
}

SaveGetRes GetSave(Call& call, Account& account, const SaveGetReq&) {
  OfferSlots::FollowClientRank(account, account.pvp->rank);
  OfferSlots::FollowHoliday(call, account);
  SaveGetRes save = account;
  save.data = ClientRewards::RestoredSave(call, account);
  return save;
}

CommandRes SetSave(Call& call, Account& account, const SaveSetDataReq& request) {
  Require(!request.data.empty() && !request.dataVersion.empty() &&
          !request.deck.Contains(nullptr) && SaveBound::Fits(call.library, request) &&
          Collection::HoldsDeck(account, call.library, request.deck));
  // A save that was overtaken on its way is done: the newer one holds all that it had.
  if (request.requestId > account.saveRequestId) {
    if (account.data.isNull()) {
      account.firstSaveDate = call.now;
    }
    account.saveRequestId = request.requestId;
    ClientRewards::FollowSave(account, request.data);
    account.dataVersion = request.dataVersion;
    account.data = request.data;
    account.deck = request.deck.items();
  }
  return kDone;
}

CommandRes ResetProgress(Call& call, Account& account, const ResetProgressReq& request) {
  StartProgress(call, account);
  account.saveRequestId = std::max(account.saveRequestId, request.requestId);
  return kDone;
}

// The client's word that its player has no tutorial left. Which ones are done, and what a
// beginner's battles are, the server reads from the save, so nothing more is kept.
TutorialCompleteRes TutorialComplete(Call&, Account&, const TutorialCompleteReq&) {
  return {};
}

GetRefreshDataRes GetRefreshData(Call&, Account& account, const GetRefreshDataReq&) {
  return {account.refresh};
}

// The card that a seeded clan keeps of a member without an account.
Ref<ClanMember> SeededCard(Call& call, const std::string& userId) {
  const std::optional<std::string> clanId = Clans::ClanIdOf(call, userId);
  std::optional<Clan> clan = clanId ? Clans::Find(call, *clanId) : std::nullopt;
  const ClanSeat* seat = clan ? Clans::Seat(*clan, userId) : nullptr;
  return seat ? seat->card : nullptr;
}

// Another player's card: looks, records and deck, and nothing of the wallet, the save or the
// progress. An unknown player is answered with an empty card.
GetUserInfoRes GetUserInfo(Call& call, Account&, const GetUserInfoReq& request) {
  GetUserInfoRes card{.userId = request.getUserId, .deck = List<Ref<UserTowerInfo>>::Empty()};
  if (const Account* other = call.FindAccount(request.getUserId)) {
    const SavePvp& pvp = *other->pvp;
    card.info = other->info;
    card.pvp = Share(SavePvp{.rank = pvp.rank,
                             .points = pvp.points,
                             .bestRank = pvp.bestRank,
                             .bestPoints = pvp.bestPoints,
                             .wins = pvp.wins,
                             .defeats = pvp.defeats});
    card.coop =
        Share(SaveCoop{.battleCount = other->coop->battleCount, .bestWave = other->coop->bestWave});
    card.deck = other->deck;
    card.towersCount = other->towers.count();
  } else if (const Ref<ClanMember> seeded = SeededCard(call, request.getUserId)) {
    card.info = Share(SaveUserInfo{.userId = seeded->userId,
                                   .avatar = seeded->avatar,
                                   .avatarFrame = seeded->avatarFrame,
                                   .flag = seeded->flag});
    card.pvp = Share(SavePvp{.rank = seeded->pvpRank,
                             .points = seeded->pvpRankPoints,
                             .bestRank = seeded->pvpRank,
                             .bestPoints = seeded->pvpRankPoints});
  }
  return card;
}

}  // namespace

void AddProfileRoutes(Routes& routes) {
  routes.Add<endpoint::ChangeName>(ChangeName);
  routes.Add<endpoint::GetSave>(GetSave);
  routes.Add<endpoint::SetSaveData>(SetSave);
  routes.Add<endpoint::ResetProgress>(ResetProgress, Access::CheatsOnly);
  routes.Add<endpoint::GetRefreshData>(GetRefreshData);
  routes.Add<endpoint::TutorialComplete>(TutorialComplete);
  routes.Add<endpoint::GetUserInfo>(GetUserInfo);
}

}  // namespace qx::local
