/*
 * Builds sample battle results and opens the shared battle-end popup on them, with one button for
 * each case. `OnCreate` prepares what the results do not carry: the profile's leagues and clan,
 * the player's own info and a `RestController` that gives the user id. A tap then sets the battle,
 * stores a newly made result in the progress context and calls `InitAfterBattle`. That call gets
 * only the contexts and whether the battle was won, so the rest must be in place before it.
 */
#include "battle/view/result/battle_end_ui.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_globals.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_cosmetics.h"
#include "data/player/player_info.h"
#include "data/rest/clan_role.h"
#include "data/rest/clan_war.h"
#include "data/rest/clan_war_info.h"
#include "data/rest/coop.h"
#include "data/rest/leagues.h"
#include "ecs/contexts.h"
#include "engine/scene/stage.h"
#include "engine/time/date_time.h"
#include "engine/ui/button.h"
#include "launch/chest_open_sample.h"
#include "server/rest_controller.h"

namespace qx {
namespace {

// The results, the player info and the `RestController` share this id, so that they agree on which
// side is the player's own.
constexpr char kOwnId[] = "gallery-own";
constexpr char kOtherId[] = "gallery-other";

// A player with the library's first cosmetics and a deck of its first towers.
template <class Info>
Ref<Info> SampleUser(const LibraryData& library, const char* userId, const char* name, int shift) {
  auto user = MakeRef<Info>();
  user->userId = userId;
  user->name = name;
  // `shift` sets the sample players apart: 0 gives level 14, rank 6 and 1240 points, and 1 gives
  // level 17, rank 8 and 1335 points.
  user->level = 14 + shift * 3;
  user->rank = 6 + shift * 2;
  user->points = 1240 + shift * 95;
  user->critDamage = 0.375f + shift * 0.1f;
  user->winRate = 0.56f - shift * 0.04f;
  // The remainder wraps round when the library has fewer records than `shift` asks for. The lists
  // must not be empty, as their length is the divisor.
  user->avatar = library.avatars[shift % std::ssize(library.avatars)]->id;
  user->avatarFrame = library.avatarFrames[shift % std::ssize(library.avatarFrames)]->id;
  user->league = 3;
  user->leaguePoints = 40 + shift * 25;
  // Only the player with shift 0 has a clan, so a result shows a side with one and a side without.
  // The id is the one that `OnCreate` puts in the profile.
  if (shift == 0) {
    user->clan = Share(ClanShortInfo{.clanId = "7", .name = "Lantern Keepers"});
  }
  for (int i = 0; i < 5; ++i) {
    // Decks start three towers apart: shift 0 takes towers 0 to 4 at levels 5, 6, 7, 8, 5, and
    // shift 1 takes 3 to 7 at levels 6, 7, 8, 5, 6. A short library repeats towers.
    const auto& tower = library.towers[(i + shift * 3) % std::ssize(library.towers)];
    user->towers.push_back(Share(TowerInfo{.id = tower->id, .level = 5 + (i + shift) % 4}));
  }
  return user;
}

Ref<UserStatistic> SampleStatistic(const char* userId, float scale) {
  auto statistic = MakeRef<UserStatistic>();
  statistic->userId = userId;
  // Five values, one for each tower of the deck in `SampleUser`. They add up to the total below,
  // 42,590 at scale 1, so a change to one of them needs a change there too.
  statistic->damages = {3200 * scale, 18750 * scale, 940 * scale, 7600 * scale, 12100 * scale};
  statistic->damage = 42590 * scale;
  return statistic;
}

template <class Result>
void AddStatistics(Result& result) {
  // Fits only results whose two players have these ids.
  result.userStatistics = {SampleStatistic(kOwnId, 1), SampleStatistic(kOtherId, 0.7f)};
}

Ref<PvpBattleResult> SamplePvp(const LibraryData& library) {
  auto result = MakeRef<PvpBattleResult>();
  result->libBattleId = 1;
  result->winner = SampleUser<PvpUserInfo>(library, kOwnId, "Maple", 0);
  result->looser = SampleUser<PvpUserInfo>(library, kOtherId, "Cobalt", 1);
  // Both the gains and the losses are filled in, because the win and the loss button store this
  // same result and differ only in the flag that they return.
  result->win = Share(PvpBattleResultWin{.streak = 3,
                                         .pointsDelta = 24,
                                         .goldDelta = 60,
                                         .bpPointsDelta = 15,
                                         .streakPointsDelta = 6,
                                         .streakGoldDelta = 20,
                                         .fireGoldDelta = 30,
                                         .fireCrystalDelta = 2});
  result->loose = Share(PvpBattleResultLoose{.pointsDelta = -18});
  AddStatistics(*result);
  return result;
}

Ref<LeaguesBattleResult> SampleLeagues(const LibraryData& library) {
  auto result = MakeRef<LeaguesBattleResult>();
  result->libBattleId = 5;
  result->winner = SampleUser<PvpUserInfo>(library, kOwnId, "Maple", 0);
  result->looser = SampleUser<PvpUserInfo>(library, kOtherId, "Cobalt", 1);
  result->win = MakeRef<LeaguesBattleResultWin>();
  result->win->pointsDelta = 20;
  result->win->goldDelta = 80;
  result->win->bpPointsDelta = 15;
  // Present but left at its defaults, since the one leagues button shows a win.
  result->loose = MakeRef<LeaguesBattleResultLoose>();
  AddStatistics(*result);
  return result;
}

Ref<CoopBattleResult> SampleCoop(const LibraryData& library) {
  auto result = MakeRef<CoopBattleResult>();
  result->libBattleId = 2;
  result->wave = 23;
  auto own = SampleUser<CoopUserInfo>(library, kOwnId, "Maple", 0);
  own->goldWaveDelta = 115;
  own->goldClanBonusDelta = 12;
  // The sum of the two parts above, 115 from the waves and 12 from the clan bonus.
  own->goldDelta = 127;
  own->bpPointsDelta = 20;
  result->users = {own, SampleUser<CoopUserInfo>(library, kOtherId, "Juniper", 2)};
  AddStatistics(*result);
  return result;
}

Ref<ClanWarSiegeBattleResult> SampleSiege(const LibraryData& library) {
  auto result = MakeRef<ClanWarSiegeBattleResult>();
  result->libBattleId = 7;
  result->user = SampleUser<ClanWarBattleUserInfo>(library, kOwnId, "Maple", 0);
  result->attackedUser = SampleUser<ClanWarBattleUserInfo>(library, kOtherId, "Thistle", 1);
  result->points = 35;
  // Covers the three states of a place: two defenders dead, one alive, and a last entry left at
  // its defaults.
  result->defenders = {Share(ClanWarDefender{.id = 101, .death = true}),
                       Share(ClanWarDefender{.id = 102, .death = true}),
                       Share(ClanWarDefender{.id = 103, .death = false}), Share(ClanWarDefender{})};
  // A siege has statistics for the attacking player alone, so `AddStatistics` does not fit here.
  result->userStatistics = {SampleStatistic(kOwnId, 1)};
  return result;
}

}  // namespace

// Opens the battle-end popup on made-up results of each kind, to look at: as after a battle of
// that kind, with its reward page.
class ResultGallery : public Behaviour {
 protected:
  void OnCreate() override {
    Contexts& contexts = Contexts::sharedInstance();
    // Points at the library without owning it. It is set before any button is connected, as their
    // actions read it.
    _library = &EnsureLibrary(contexts);
    // Together these tell of a rise from league 2 with 70 points to league 3 with 45.
    contexts.profile.ReplaceLeague(3);
    contexts.profile.ReplaceLeaguePoints(45);
    contexts.profile.ReplaceLeaguePrev(2);
    contexts.profile.ReplaceLeaguePointsPrev(70);
    // A clan member may share the result.
    contexts.profile.ReplaceClanCurrent("7", ClanRoleType{}, DateTime());
    auto own = MakeRef<PlayerInfo>();
    own->userId = kOwnId;
    contexts.progress.ReplacePlayerInfo(own);
    // Only for the co-op page's own user id; kept inactive, so that it never signs in.
    Node& holder = node().CreateChild("rest");
    // Must come before the controller is added; on an active node it could start its work at once.
    holder.SetActive(false);
    auto& rest = holder.Add<RestController>();
    rest.UserId = kOwnId;
    // The context gets a plain pointer, while the controller belongs to the child node.
    contexts.network.ReplaceRestController(&rest);
    Offer("pvpWin", 1, [this](ProgressContext& progress) {
      progress.ReplacePvpBattleResult(SamplePvp(*_library));
      return true;
    });
    Offer("pvpLoss", 1, [this](ProgressContext& progress) {
      progress.ReplacePvpBattleResult(SamplePvp(*_library));
      return false;
    });
    Offer("leagues", 5, [this](ProgressContext& progress) {
      progress.ReplaceLeaguesBattleResult(SampleLeagues(*_library));
      return true;
    });
    Offer("coop", 2, [this](ProgressContext& progress) {
      progress.ReplaceCoopBattleResult(SampleCoop(*_library));
      return false;
    });
    Offer("siege", 7, [this](ProgressContext& progress) {
      progress.ReplaceClanWarSiegeBattleResult(SampleSiege(*_library));
      return false;
    });
  }

 private:
  // `storeResult` puts a result in the context and returns whether the battle counts as won.
  // `battleId` should match the `libBattleId` of that result, as 5 does for the leagues.
  void Offer(std::string_view button, int battleId,
             std::function<bool(ProgressContext&)> storeResult) {
    node().Find(button)->Require<Button>().onClick.Connect(this, [this, battleId, storeResult] {
      Contexts& contexts = Contexts::sharedInstance();
      // Needs at least one board in the library. The battle and the result are both replaced
      // before the popup is opened, so nothing of the previous tap's battle is shown.
      contexts.game.ReplaceBattle(_library->GetBattle(battleId), _library->boards[0]);
      const bool win = storeResult(contexts.progress);
      SharedUI().battleEnd->InitAfterBattle(contexts, win);
    });
  }

  const LibraryData* _library = nullptr;
};

QX_BEHAVIOUR(ResultGallery);

}  // namespace qx
