// The operations of the battle modes, the ratings and the clan wars.
#include "core/global_extension.h"
#include "data/player/player_info.h"
#include "data/rest/clan_war.h"
#include "data/rest/coop.h"
#include "data/rest/leagues.h"
#include "data/rest/pvp.h"
#include "data/rest/ratings.h"
#include "ecs/contexts.h"
#include "engine/base/log.h"
#include "server/rest_post.h"
#include "ui/menu/tutorial_system.h"

namespace qx {
namespace {

// `ClanWarSetDefenders` posts a defence only when it has exactly this many ids: five are sent,
// while four or six end with null and no request.
constexpr int kDefenderSlots = 5;

}  // namespace

// Both players are turned into their PvP form before the method returns. The tutorial flag is not
// the caller's to give: it is read from `TutorialSystem` at the moment of the call. The underscore
// in `friend_` is there because `friend` is a C++ keyword.
void RestController::PvpBattleStart(const PlayerInfo& u1, const PlayerInfo& u2, bool friend_,
                                    bool noReward, Answer<BattleStartRes> done) {
  PostData<endpoint::PvpBattleStart>({.users = {u1.ToPUI(), u2.ToPUI()},
                                      .friend_ = friend_,
                                      .noReward = noReward,
                                      .tutorial = TutorialSystem::IsTutorial()},
                                     done);
}

// The response type needs its `qx::` here, because inside the class the plain name means this
// method.
void RestController::PvpBattleResult(String battleId, Answer<qx::PvpBattleResult> done,
                                     Refusal refused) {
  // `PostData` has no place for a refusal, so the battle results go through `Post` with the
  // decoder spelled out. A caller waiting on a result can then end its wait when the server
  // refuses, instead of hanging on `done`.
  Post<endpoint::PvpBattleResult>({.battleId = battleId},
                                  DataDecoder<endpoint::PvpBattleResult>(std::move(done)),
                                  std::move(refused));
}

void RestController::PvpFireActivate(Callback<bool> done) {
  PostData<endpoint::PvpFireActivate>({}, Pass(done, &PvpFireActivateRes::result));
}

void RestController::PvpTakeReward(int index, bool payed, bool test,
                                   Answer<PvpTakeRewardRes> done) {
  PostData<endpoint::PvpTakeReward>({.index = index, .payed = payed, .test = test}, done);
}

void RestController::PvpSetPoints(int points, Answer<PvpSetPontsRes> done) {
  PostData<endpoint::PvpSetPoints>({.points = points}, done);
}

void RestController::PvpActivatePass(int pass, Answer<PvpActivatePassRes> done) {
  PostData<endpoint::PvpActivatePass>({.pass = pass}, done);
}

// The callback gets the bare `bpPointsTake` number from the answer, not the record.
void RestController::PvpAddBpPointsTake(int count, Callback<int> done) {
  PostData<endpoint::PvpAddBpPointsTake>({.count = count},
                                         Pass(done, &PvpAddBpPointsTakeRes::bpPointsTake));
}

// Co-op sends the players in the form that `ToCUI` makes, which differs from the one for PvP and
// leagues, and it has no `noReward` field.
void RestController::CoopBattleStart(const PlayerInfo& u1, const PlayerInfo& u2, bool friend_,
                                     Answer<BattleStartRes> done) {
  PostData<endpoint::CoopBattleStart>({.users = {u1.ToCUI(), u2.ToCUI()},
                                       .friend_ = friend_,
                                       .tutorial = TutorialSystem::IsTutorial()},
                                      done);
}

void RestController::CoopBattleResult(String battleId, Answer<qx::CoopBattleResult> done,
                                      Refusal refused) {
  // Either `done` or `refused` ends the call; the latter's flag says whether the player already
  // knows the reason.
  Post<endpoint::CoopBattleResult>({.battleId = battleId},
                                   DataDecoder<endpoint::CoopBattleResult>(std::move(done)),
                                   std::move(refused));
}

// The number handed on is the answer's `battleCount`.
void RestController::CoopResetBattleTry(Callback<int> done) {
  PostData<endpoint::CoopResetBattleTry>({}, Pass(done, &CoopResetBattleTryRes::battleCount));
}

void RestController::CoopOpenChest(bool all, bool test, Answer<CoopOpenChestRes> done) {
  PostData<endpoint::CoopOpenChest>({.all = all, .test = test}, done);
}

void RestController::CoopAddKeys(int count, Callback<int> done) {
  PostData<endpoint::CoopAddKeys>({.count = count}, Pass(done, &CoopAddKeysRes::keys));
}

// This reads `keysTake`, while `CoopAddKeys` reads `keys`. The two are separate fields of separate
// answers, so one callback's number must not be stored as the other's.
void RestController::CoopAddKeysTake(int count, Callback<int> done) {
  PostData<endpoint::CoopAddKeysTake>({.count = count}, Pass(done, &CoopAddKeysTakeRes::keysTake));
}

void RestController::CoopFireActivate(Callback<bool> done) {
  PostData<endpoint::CoopFireActivate>({}, Pass(done, &CoopFireActivateRes::result));
}

// Leagues share the player form and the four request fields with `PvpBattleStart`, so a change in
// `ToPUI` reaches both modes.
void RestController::LeaguesBattleStart(const PlayerInfo& u1, const PlayerInfo& u2, bool friend_,
                                        bool noReward, Answer<BattleStartRes> done) {
  PostData<endpoint::LeaguesBattleStart>({.users = {u1.ToPUI(), u2.ToPUI()},
                                          .friend_ = friend_,
                                          .noReward = noReward,
                                          .tutorial = TutorialSystem::IsTutorial()},
                                         done);
}

void RestController::LeaguesBattleResult(String battleId, Answer<qx::LeaguesBattleResult> done,
                                         Refusal refused) {
  // Both callbacks are by-value parameters with no further use here, so they are moved into the
  // call.
  Post<endpoint::LeaguesBattleResult>({.battleId = battleId},
                                      DataDecoder<endpoint::LeaguesBattleResult>(std::move(done)),
                                      std::move(refused));
}

void RestController::LeaguesLeaderboardGet(bool grand, Answer<LeaguesLeaderboardGetRes> done) {
  PostData<endpoint::LeaguesLeaderboardGet>({.grand = grand}, done);
}

void RestController::LeaguesHallOfFameGet(Answer<LeaguesHallOfFameGetRes> done) {
  PostData<endpoint::LeaguesHallOfFameGet>({}, done);
}

// The callback gets a reference to the list inside the answer. A caller that needs the list later
// stores it, rather than the reference.
void RestController::RatingsList(Callback<const List<Ref<RatingItem>>&> done) {
  PostData<endpoint::RatingsList>({}, Pass(done, &RatingsListRes::ratings));
}

void RestController::RatingsGet(int ratingId, Answer<RatingsGetRes> done) {
  PostData<endpoint::RatingsGet>({.ratingId = ratingId}, done);
}

void RestController::RatingsCheatPeriod(Action done) {
  PostUnread<endpoint::RatingsCheatPeriod>({}, done);
}

void RestController::RatingsCheatUpdate(Action done) {
  PostUnread<endpoint::RatingsCheatUpdate>({}, done);
}

// The clan is the caller's choice and need not be the player's own; `ClanWarGetInfoAsync` is the
// one that passes the current clan.
void RestController::ClanWarGetInfo(String clanId, Answer<ClanWarGetInfoRes> done) {
  PostData<endpoint::ClanWarGetInfo>({.clanId = clanId}, done);
}

// A duel sends its two players in the clan war form, in the order given, without the friend,
// reward and tutorial flags of the other modes.
void RestController::ClanWarDuelBattleStart(const PlayerInfo& a, const PlayerInfo& b,
                                            Answer<BattleStartRes> done) {
  PostData<endpoint::ClanWarDuelBattleStart>({.users = {a.ToCWUI(), b.ToCWUI()}}, done);
}

void RestController::ClanWarDuelBattleResult(String battleId,
                                             Answer<qx::ClanWarDuelBattleResult> done,
                                             Refusal refused) {
  Post<endpoint::ClanWarDuelBattleResult>(
      {.battleId = battleId}, DataDecoder<endpoint::ClanWarDuelBattleResult>(std::move(done)),
      std::move(refused));
}

// A siege has one attacking player, so the request carries a single `user` where a duel carries a
// list of two.
void RestController::ClanWarSiegeBattleStart(const PlayerInfo& user, Answer<BattleStartRes> done) {
  PostData<endpoint::ClanWarSiegeBattleStart>({.user = user.ToCWUI()}, done);
}

void RestController::ClanWarSiegeBattleResult(String battleId,
                                              Answer<qx::ClanWarSiegeBattleResult> done,
                                              Refusal refused) {
  Post<endpoint::ClanWarSiegeBattleResult>(
      {.battleId = battleId}, DataDecoder<endpoint::ClanWarSiegeBattleResult>(std::move(done)),
      std::move(refused));
}

// The clan is read from the player's current one at the time of the call, so the caller gives only
// the index.
void RestController::ClanWarRemoveDefenders(int index, Answer<ClanWarRemoveDefendersRes> done) {
  PostData<endpoint::ClanWarRemoveDefenders>({.clanId = currentClanId(), .index = index}, done);
}

void RestController::ClanWarResetFuel(Answer<ClanWarResetFuelRes> done) {
  PostData<endpoint::ClanWarResetFuel>({}, done);
}

// Only the attacked clan is named here, whereas `ClanWarSiegeTryAttack` sends the player's own
// clan as well.
void RestController::ClanWarSiegeUnattack(String attackedClanId,
                                          Answer<ClanWarSiegeUnattackRes> done) {
  PostData<endpoint::ClanWarSiegeUnattack>({.attackedClanId = attackedClanId}, done);
}

void RestController::ClanWarRepairByFuel(String clanId, Answer<ClanWarRepairByFuelRes> done) {
  PostData<endpoint::ClanWarRepairByFuel>({.clanId = clanId}, done);
}

void RestController::ClanWarRepairByGear(String clanId, Answer<ClanWarRepairByGearRes> done) {
  PostData<endpoint::ClanWarRepairByGear>({.clanId = clanId}, done);
}

void RestController::ClanWarActivateBuff(int buffId, int hours,
                                         Answer<ClanWarActivateBuffRes> done) {
  PostData<endpoint::ClanWarActivateBuff>({.buffId = buffId, .hours = hours}, done);
}

void RestController::ClanWarGenDataCheat(Answer<ClanWarGenDataCheatRes> done) {
  PostData<endpoint::ClanWarGenDataCheat>({}, done);
}

void RestController::ClanWarDestroyDefenders(Answer<ClanWarDestroyDefendersRes> done) {
  PostData<endpoint::ClanWarDestroyDefenders>({.clanId = currentClanId()}, done);
}

void RestController::ClanWarSetDefenders(List<int> defenderIds,
                                         Answer<ClanWarSetDefendersRes> done) {
  // Null from here means that nothing was sent. The callback then runs inside this call, before it
  // returns, so the caller must have its state ready beforehand and must test the record, which
  // for most operations is never null.
  if (currentClanId().isNull() || defenderIds.count() != kDefenderSlots) {
    return Invoke(done, nullptr);
  }
  PostData<endpoint::ClanWarSetDefenders>({.clanId = currentClanId(), .defenderIds = defenderIds},
                                          done);
}

void RestController::ClanWarAddPoints(int points, Answer<ClanWarAddPointsRes> done) {
  // The same early end as in `ClanWarSetDefenders`: a request without a clan id is not posted, and
  // the caller is told at once instead of being left to wait.
  if (currentClanId().isNull()) {
    return Invoke(done, nullptr);
  }
  PostData<endpoint::ClanWarAddPoints>({.clanId = currentClanId(), .points = points}, done);
}

void RestController::ClanWarSiegeTryAttack(String attackedClanId,
                                           Answer<ClanWarSiegeTryAttackRes> done) {
  // Only the player's own clan is tested; `attackedClanId` goes to the server as it was given.
  if (currentClanId().isNull()) {
    return Invoke(done, nullptr);
  }
  PostData<endpoint::ClanWarSiegeTryAttack>(
      {.clanId = currentClanId(), .attackedClanId = attackedClanId}, done);
}

Routine RestController::ClanWarGetInfoAsync(Action done) {
  if (currentClanId().isNull()) {
    // A player without a clan has no war, so a record left from an earlier clan is cleared. There
    // is nothing to wait for on this path.
    _contexts->profile.ReplaceClanWarInfo(nullptr);
  } else {
    const Latch stored;
    // The latch is copied into the callback, and `this` is captured bare, so the controller has to
    // live until the answer comes.
    ClanWarGetInfo(currentClanId(), [=, this](const Ref<ClanWarGetInfoRes>& res) {
      // An answer that decodes to no record stores none, and still ends the wait.
      _contexts->profile.ReplaceClanWarInfo(res ? res->info : nullptr);
      // The badges follow the stored record, and the latch comes after both, so whoever awaits
      // this routine sees the new war and its badge together.
      GlobalExtension::RefreshBadges(_contexts->global, BadgeRefreshType::CLAN_WAR);
      stored();
    });
    co_await stored;
  }
  // Both paths meet here, so `done` runs with or without a clan.
  Invoke(done);
}

void RestController::DuplicateRequest() {
  // The call is built once and kept. The first use creates it with its id and body, and a second
  // use posts that same object, so the server sees one id twice.
  if (!_testRequest) {
    CoopAddKeysReq request{.count = 1};
    // `Encode` takes the request by a reference it may write to, so `requestId` is read from it
    // only afterwards. That keeps the id in the call equal to the one in the JSON.
    const std::string json = Encode(request);
    // The decoder has two stages, as `Decoder` asks: it reads the number while the bytes are at
    // hand, and returns an action that holds just that number and logs it.
    const auto decode = [](const Bytes& answer) -> Action {
      return [keys = Json::Read<CoopAddKeysRes>(answer)->keys] { Log::Debug("Keys: {}", keys); };
    };
    _testRequest = MakeRef<RestCall>(
        RestCall{request.requestId, std::string(endpoint::CoopAddKeys::kPath), json, decode});
  }
  _transport->Post(*_testRequest);
}

}  // namespace qx
