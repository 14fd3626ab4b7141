// Clans on the server: the store, the rights of each role, limits, cooldowns, names, prices, the
// owner's hand-over and the pushes that tell the members.
#include "data/rest/clan.h"

#include <gmock/gmock.h>

#include "data/battle/library_manager.h"
#include "data/push/tcp_packet.h"
#include "data/rest/chat.h"
#include "data/rest/currency.h"
#include "data/rest/profile.h"
#include "data/rest/pvp.h"
#include "data/rest/shop.h"
#include "engine/net/framing.h"
#include "engine/net/tcp.h"
#include "local_server/backend.h"
#include "local_server/call.h"
#include "local_server/rules/clans.h"
#include "local_server/store/database.h"
#include "push_listener.h"
#include "server_test.h"
#include "support/packed_content.h"

namespace qx::local {
namespace {

using enum ClanRoleType;
using namespace endpoint;

// The limit of members and the cooldown must agree with the values that ClanTest() writes into the
// game data; the prices and the delay below must agree with the packed data as it is.
constexpr int kMaxPlayers = 6;
constexpr int kCooldownHours = 26;
constexpr int kCreateGold = 1000;
constexpr int kRenameCrystals = 200;
// Seven days: 7 * 24 * 60.
constexpr int kRenameDelayMinutes = 10080;

// Changes the first match only and fails when there is none, so that no test runs with limits
// other than those it counts on.
void Replace(std::string& document, std::string_view from, std::string_view to) {
  const std::size_t at = document.find(from);
  Check(at != document.npos, "{} is not in the game data", from);
  document.replace(at, from.size(), to);
}

// With room for six members, two moderators and a wait of 26 hours after leaving a clan.
class ClanTest : public ServerTest {
 protected:
  ClanTest() {
    std::string document = ReadPackedFile("library.json");
    Replace(document, R"("maxPlayers":30)", R"("maxPlayers":6)");
    Replace(document, R"("maxModerators":4)", R"("maxModerators":2)");
    Replace(document, R"("joinCooldownHours":0)", R"("joinCooldownHours":26)");
    // The edited library goes into a folder of the test's own, under the name by which the library
    // manager looks for it; the packed file stays as it is.
    Files::Write(LibraryManager::PackedFile(content.path(), LibraryManager::kLibraryResource),
                 ByteView(document));
    // The base class has already started a server with other content. The folder and the setting
    // have to be in place before Restart, which brings up a server that uses them.
    contentFolder = content.path();
    config.cheats = true;
    Restart();
  }

  // The counter gives each call a new sign-in name, and so a new account. The points are set by a
  // request, as rank points decide which clans take the player.
  Player NewPlayer(int points = 0) {
    Player player = SignIn(fmt::format("player-{}", ++_players));
    Ask<PvpSetPoints>(player, {.points = points});
    return player;
  }

  void Give(Player& player, CurrencyType type, int value) {
    Grant(player, MakeCurrency(type, value));
  }

  // Does not see to the price: the owner needs kCreateGold beforehand, or the answer comes back
  // with created false.
  ClanCreateRes Create(Player& owner, const std::string& name, bool closed = false) {
    return Ask<ClanCreate>(owner, {.name = name,
                                   .description = "ours",
                                   .emblem = Share(ClanEmblem{.back = 1, .middle = 2, .front = 3}),
                                   .languages = {10},
                                   .closed = closed});
  }

  // Pays for the clan and numbers its name in the order of creation. Tests rely on these names:
  // the first clan of a test is "Clan number 1", the second "Clan number 2".
  std::string NewClan(Player& owner, bool closed = false) {
    Give(owner, CurrencyType::GOLD, kCreateGold);
    const ClanCreateRes created = Create(owner, fmt::format("Clan number {}", ++_clans), closed);
    Check(created.created, "the clan was not created");
    return created.clanId;
  }

  // The player asks for himself. In a closed clan, or during the wait after leaving one, this is
  // not the way in; the answer's added tells.
  ClanAddUserRes Join(Player& player, const std::string& clanId) {
    return Ask<ClanAddUser>(player, {.clanId = clanId, .memberId = player.userId, .role = MEMBER});
  }

  bool SetRole(Player& actor, const std::string& clanId, const Player& member, ClanRoleType role) {
    return Ask<ClanSetRole>(actor, {.clanId = clanId, .memberId = member.userId, .role = role})
        .setted;
  }

  // With the same player as actor and member this is leaving the clan; with two different players
  // it is an exclusion.
  bool Remove(Player& actor, const std::string& clanId, const Player& member) {
    return Ask<ClanRemoveUser>(actor, {.clanId = clanId, .memberId = member.userId}).removed;
  }

  ClanGetMyClanFullInfoRes Mine(Player& player) { return Ask<ClanGetMyClanFullInfo>(player); }

  // Asks as an outsider, through the same account each time, so the answer is what any player
  // reads and the sign-in touches none of the players under test. The clan must exist, as its info
  // is used at once; a player who is not in it has the role NONE.
  ClanRoleType RoleOf(const std::string& clanId, const Player& member) {
    Player asker = SignIn("asker");
    const ClanFullInfo info = *Ask<ClanGetClanFullInfo>(asker, {.clanId = clanId}).clanFullInfo;
    const Ref<ClanMember> found = info.members.Find(
        [&](const Ref<ClanMember>& each) { return each->userId == member.userId; });
    return found ? found->role : NONE;
  }

  // An owner, a deputy, a moderator and two members.
  struct Crew {
    std::string clanId;
    std::map<std::string, Player> players;
  };
  Crew NewCrew() {
    Crew crew;
    // References into a std::map stay valid while more entries are added, so owner can still be
    // used after the loop below.
    Player& owner = crew.players["owner"] = NewPlayer();
    crew.clanId = NewClan(owner);
    for (const char* name : {"deputy", "moderator", "member", "member2"}) {
      Player& player = crew.players[name] = NewPlayer();
      Check(Join(player, crew.clanId).added, "{} did not join", name);
    }
    // Roles can only be given to members, so the promotions come after everyone has joined.
    Check(SetRole(owner, crew.clanId, crew.players["deputy"], DEPUTY), "no deputy");
    Check(SetRole(owner, crew.clanId, crew.players["moderator"], MODERATOR), "no moderator");
    // Five of the six places are taken now: one more player fits in.
    return crew;
  }

  TemporaryFolder content;

 private:
  int _players = 0;
  int _clans = 0;
};

TEST_F(ClanTest, AFreshServerHoldsOpenAndClosedClansWithMembers) {
  Player player = NewPlayer();
  const auto clans = Ask<ClanSearch>(player, {.search = ""}).clans;
  ASSERT_GE(clans.count(), 4);
  // Find gives null when no clan matches, and null is not in the list, so this holds only if there
  // is a closed clan.
  EXPECT_TRUE(clans.Contains(clans.Find([](const Ref<ClanInfo>& info) { return info->closed; })));
  EXPECT_TRUE(clans.Contains(clans.Find([](const Ref<ClanInfo>& info) { return !info->closed; })));
  for (const Ref<ClanInfo>& info : clans) {
    // Each entry of the listing is compared with the clan's own page: the number of members and
    // the sum of their points must agree.
    const ClanFullInfo full =
        *Ask<ClanGetClanFullInfo>(player, {.clanId = info->clanId}).clanFullInfo;
    EXPECT_EQ(full.members.count(), info->members);
    EXPECT_GE(full.members.count(), 2) << info->name;
    int owners = 0;
    int points = 0;
    for (const Ref<ClanMember>& member : full.members) {
      EXPECT_FALSE(member->name.empty());
      EXPECT_GT(member->avatar, 0);
      owners += member->role == OWNER;
      points += member->pvpRankPoints;
    }
    EXPECT_EQ(owners, 1) << info->name;
    EXPECT_EQ(info->pvpPoints, points);
  }
  // The search matches any part of the name, whatever the case; the recommended clans are those
  // that would take a player of no points.
  EXPECT_EQ(Ask<ClanSearch>(player, {.search = "WARDEN"}).clans.count(), 1);
  const auto recommended = Ask<ClanGetRandomClans>(player, {.language = 10}).clans;
  ASSERT_FALSE(recommended.empty());
  for (const Ref<ClanInfo>& info : recommended) {
    // The asking player has no points, so a clan with any minimum would not take him.
    EXPECT_EQ(info->minPoints, 0) << info->name;
  }
}

// The card that a member's row opens: records and deck, and nothing of the player's progress.
TEST_F(ClanTest, APlayersCardTellsRecordsAndDeckAndASeededMemberItsRank) {
  Player player = NewPlayer(420);
  Ask<SetSaveData>(
      player,
      {.dataVersion = "1.0", .data = {1}, .deck = {Share(UserTowerInfo{.id = 3, .level = 1})}});
  Player asker = NewPlayer();
  const GetUserInfoRes card = Ask<GetUserInfo>(asker, {.getUserId = player.userId});
  EXPECT_EQ(card.userId, player.userId);
  ASSERT_TRUE(card.pvp && card.coop && card.info);
  EXPECT_EQ(card.pvp->points, 420);
  // Only the points were set; the rank follows from them.
  EXPECT_GT(card.pvp->rank, 1);
  // The player's own progress is blanked on the card, the rewards as an empty list and the pass as
  // 0.
  EXPECT_TRUE(card.pvp->rewards.empty());
  EXPECT_EQ(card.pvp->pass, 0);
  ASSERT_EQ(card.deck.count(), 1);
  EXPECT_EQ(card.deck[0]->id, 3);
  EXPECT_GT(card.towersCount, 0);

  const ClanFullInfo wardens =
      *Ask<ClanGetClanFullInfo>(asker, {.clanId = "seed-wardens"}).clanFullInfo;
  const ClanMember& seeded = *wardens.members[0];
  const GetUserInfoRes seededCard = Ask<GetUserInfo>(asker, {.getUserId = seeded.userId});
  ASSERT_TRUE(seededCard.pvp && seededCard.info);
  // A seeded member's card has to agree with his row in the member list, in points and in avatar;
  // it just shows no deck.
  EXPECT_EQ(seededCard.pvp->points, seeded.pvpRankPoints);
  EXPECT_EQ(seededCard.info->avatar, seeded.avatar);
  EXPECT_TRUE(seededCard.deck.empty());

  // An unknown id is no error: the answer comes, with nothing in it.
  const GetUserInfoRes unknown = Ask<GetUserInfo>(asker, {.getUserId = "nobody"});
  EXPECT_FALSE(unknown.info);
  EXPECT_TRUE(unknown.deck.empty());
}

TEST_F(ClanTest, NamesCountCharactersAndMustBeFree) {
  Player player = NewPlayer();
  const auto check = [&](const std::string& name) {
    return Ask<ClanCheckName>(player, {.name = name}).ok;
  };
  struct Case {
    std::string name;
    bool ok;
  };
  // Spaces do not count towards the least length, so three letters with spaces fail and four pass.
  // The most is 16 characters and not bytes, and a taken name is taken in whatever case it is
  // written.
  const Case cases[] = {
      {"Wolves", true},
      {"a b c", false},  // three beside the spaces
      {"a b c d", true},
      {"Жжжжжжжжжжжжжжжж", true},    // 16 characters, 32 bytes
      {"Жжжжжжжжжжжжжжжжж", false},  // 17
      {"Iron Wardens", false},       // a seeded clan's
      {"iron WARDENS", false},
      {"Line\nbreak", false},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(check(each.name), each.ok) << each.name;
  }
  Give(player, CurrencyType::GOLD, kCreateGold);
  // Creating applies the same rule as the check, so a client that skips the check gains nothing.
  EXPECT_FALSE(Create(player, "IRON WARDENS").created);
  // The refusal above took no gold, so the price can still be paid.
  EXPECT_TRUE(Create(player, "Жжжжжжжжжжжжжжжж").created);
  // Differs from the clan just made only in the case of its first letter: the comparison has to
  // know the case of Cyrillic letters too, not just of ASCII.
  EXPECT_FALSE(check("жжжжжжжжжжжжжжжж"));
}

// What others read of a clan is bounded as the clan's form bounds it, in characters.
TEST_F(ClanTest, ADescriptionIsNoLongerThanTheFormLets) {
  Player owner = NewPlayer();
  const std::string clanId = NewClan(owner);
  std::string longest;
  for (int i = 0; i < Clans::kLongestDescription; ++i) {
    // The letter takes two bytes, so the longest text is twice kLongestDescription in bytes, and a
    // limit counted in bytes would refuse it.
    longest += "Ж";
  }
  const auto settle = [&](const std::string& description) {
    return Send<ClanSetSettings>(owner,
                                 {.clanId = clanId,
                                  .description = description,
                                  .emblem = Share(ClanEmblem{.back = 1, .middle = 2, .front = 3}),
                                  .languages = {10}})
        .status;
  };
  EXPECT_EQ(settle(longest), 200);
  EXPECT_EQ(settle(longest + "Ж"), 400);
  // The byte ff never occurs in UTF-8, so this is short enough but not valid text.
  EXPECT_EQ(settle("broken \xff text"), 400);
  // The two refused texts have left the accepted one in place.
  EXPECT_EQ(Mine(owner).clanFullInfo->info->description, longest);
}

TEST_F(ClanTest, CreatingChargesItsPriceAndMakesTheCreatorOwner) {
  Player poor = NewPlayer();
  const int gold = Load(poor).currency->gold;
  // The test needs a new player who cannot afford a clan; if the starting gold grew to the price,
  // the refusal below would not happen.
  ASSERT_LT(gold, kCreateGold);
  const ClanCreateRes refused = Create(poor, "Poor Clan");
  EXPECT_FALSE(refused.created);
  // A refusal tells the balance as it stands.
  EXPECT_EQ(refused.currency->value, gold);
  EXPECT_TRUE(Mine(poor).clanId.isNull());

  Give(poor, CurrencyType::GOLD, kCreateGold);
  const ClanCreateRes created = Create(poor, "Rich Clan");
  ASSERT_TRUE(created.created);
  // The gift and the price cancel out, so the player is back at the starting gold.
  EXPECT_EQ(*created.currency, *MakeCurrency(CurrencyType::GOLD, gold));
  EXPECT_EQ(Load(poor).currency->gold, gold);
  const ClanGetMyClanFullInfoRes mine = Mine(poor);
  EXPECT_EQ(mine.clanId, created.clanId);
  EXPECT_EQ(mine.role, OWNER);
  EXPECT_EQ(mine.clanFullInfo->info->name, "Rich Clan");
  EXPECT_EQ(mine.clanFullInfo->members.count(), 1);

  // One clan at a time.
  Give(poor, CurrencyType::GOLD, kCreateGold);
  EXPECT_FALSE(Create(poor, "Second Clan").created);
  // Refused for the clan he already has, although he could pay, and nothing is charged.
  EXPECT_EQ(Load(poor).currency->gold, gold + kCreateGold);
}

TEST_F(ClanTest, EachRoleMayDoOnlyWhatItsRightsAllow) {
  enum class Action { SetMember, SetModerator, SetDeputy, SetOwner, Exclude };
  struct Case {
    const char* actor;
    Action action;
    const char* target;
    bool allowed;
  };
  using enum Action;
  // Where actor and target are the same, the case is about oneself: a moderator may leave and a
  // deputy may step down to moderator, but the owner may not step down that way. Nor can an owner
  // simply name another owner; the hand-over takes two calls, which have tests of their own below.
  const Case cases[] = {
      {"member", SetModerator, "member2", false},   {"member", Exclude, "member2", false},
      {"moderator", SetModerator, "member", false}, {"moderator", Exclude, "member", true},
      {"moderator", Exclude, "deputy", false},      {"moderator", Exclude, "moderator", true},
      {"deputy", SetModerator, "member", true},     {"deputy", SetDeputy, "member", false},
      {"deputy", SetMember, "moderator", true},     {"deputy", SetMember, "owner", false},
      {"deputy", SetModerator, "deputy", true},     {"deputy", Exclude, "moderator", true},
      {"deputy", Exclude, "owner", false},          {"owner", SetDeputy, "member", false},
      {"owner", SetModerator, "deputy", true},      {"owner", SetOwner, "deputy", false},
      {"owner", SetMember, "deputy", true},         {"owner", Exclude, "deputy", true},
      {"owner", SetModerator, "owner", false},
  };
  for (const Case& each : cases) {
    // A new crew for each case, since an allowed action changes the roles that the next case
    // starts from.
    Crew crew = NewCrew();
    Player& actor = crew.players[each.actor];
    Player& target = crew.players[each.target];
    const ClanRoleType before = RoleOf(crew.clanId, target);
    // An exclusion falls through to OWNER here, but Remove is then called and the value goes
    // unused.
    const ClanRoleType wanted = each.action == SetMember      ? MEMBER
                                : each.action == SetModerator ? MODERATOR
                                : each.action == SetDeputy    ? DEPUTY
                                                              : OWNER;
    const bool done = each.action == Exclude ? Remove(actor, crew.clanId, target)
                                             : SetRole(actor, crew.clanId, target, wanted);
    const ClanRoleType after = RoleOf(crew.clanId, target);
    // A refused action has to leave the target's role as it was; an exclusion leaves none.
    const ClanRoleType expected = !each.allowed ? before : each.action == Exclude ? NONE : wanted;
    EXPECT_EQ(done, each.allowed) << each.actor << " " << static_cast<int>(each.action) << " "
                                  << each.target;
    EXPECT_EQ(after, expected) << each.actor << " " << static_cast<int>(each.action) << " "
                               << each.target;
  }
}

TEST_F(ClanTest, OnlyLeadersAnswerRequestsAndOnlyTheOwnerChangesSettings) {
  Crew crew = NewCrew();
  // Without nameChange the name sent along is passed over: nothing is charged, so the answer holds
  // no currency, and the clan keeps its name, as checked below.
  ASSERT_TRUE(Ask<ClanSetSettings>(crew.players["owner"], {.clanId = crew.clanId,
                                                           .name = "ignored",
                                                           .emblem = Share(ClanEmblem{.back = 2}),
                                                           .languages = {10},
                                                           .minPoints = 0,
                                                           .closed = true})
                  .currency == nullptr);
  for (const char* name : {"deputy", "member"}) {
    EXPECT_EQ(Send<ClanSetSettings>(
                  crew.players[name],
                  {.clanId = crew.clanId, .emblem = Share(ClanEmblem{}), .closed = false})
                  .status,
              400)
        << name;
  }
  const ClanInfo info = *Mine(crew.players["member"]).clanFullInfo->info;
  // Still closed: the attempts of the deputy and the member to open it changed nothing.
  EXPECT_TRUE(info.closed);
  EXPECT_EQ(info.emblem->back, 2);
  EXPECT_EQ(info.name, "Clan number 1");

  Player candidate = NewPlayer();
  Player other = NewPlayer();
  // Only one place is free, yet both requests are taken, as a request does not hold a place.
  ASSERT_TRUE(Ask<endpoint::ClanRequest>(candidate, {.clanId = crew.clanId}).sended);
  ASSERT_TRUE(Ask<endpoint::ClanRequest>(other, {.clanId = crew.clanId}).sended);
  EXPECT_EQ(Mine(crew.players["owner"]).clanFullInfo->requests.count(), 2);
  // The requests are told to those who may answer them, and kept from the other readers.
  const auto requestsSeenBy = [&](Player& reader) {
    // Reads the clan's public page, which anyone may ask for; what it holds depends on who asks.
    const auto mine = Ask<ClanGetClanFullInfo>(reader, {.clanId = crew.clanId}).clanFullInfo;
    return mine->requests.count();
  };
  for (const char* name : {"owner", "deputy", "moderator"}) {
    EXPECT_EQ(requestsSeenBy(crew.players[name]), 2) << name;
  }
  EXPECT_EQ(requestsSeenBy(crew.players["member"]), 0);
  EXPECT_EQ(requestsSeenBy(candidate), 0);
  // The page of one's own clan keeps to the same rule as the public one.
  EXPECT_TRUE(Mine(crew.players["member"]).clanFullInfo->requests.empty());
  EXPECT_EQ(Mine(crew.players["moderator"]).clanFullInfo->requests.count(), 2);
  EXPECT_EQ(Send<ClanAcceptRequest>(crew.players["member"],
                                    {.clanId = crew.clanId, .candidateId = candidate.userId})
                .status,
            400);
  EXPECT_EQ(Send<ClanRejectRequest>(crew.players["member"],
                                    {.clanId = crew.clanId, .candidateId = other.userId})
                .status,
            400);
  // Takes the sixth and last place.
  EXPECT_TRUE(Ask<ClanAcceptRequest>(crew.players["moderator"],
                                     {.clanId = crew.clanId, .candidateId = candidate.userId})
                  .accepted);
  EXPECT_TRUE(Ask<ClanRejectRequest>(crew.players["moderator"],
                                     {.clanId = crew.clanId, .candidateId = other.userId})
                  .holder);
  EXPECT_EQ(Mine(candidate).clanId, crew.clanId);
  EXPECT_EQ(Mine(candidate).role, MEMBER);
  EXPECT_TRUE(Mine(other).clanId.isNull());
  // Both requests are settled, one accepted and one rejected, so neither is still waiting.
  EXPECT_TRUE(Mine(crew.players["owner"]).clanFullInfo->requests.empty());
  // The clan is now full (six), so a request is refused.
  Player late = NewPlayer();
  EXPECT_FALSE(Ask<endpoint::ClanRequest>(late, {.clanId = crew.clanId}).sended);
}

TEST_F(ClanTest, AFullClanAndTooFewPointsKeepAPlayerOut) {
  Player owner = NewPlayer();
  const std::string clanId = NewClan(owner);
  // Starts at 1 because the owner already holds one of the six places.
  for (int i = 1; i < kMaxPlayers; ++i) {
    Player player = NewPlayer();
    ASSERT_TRUE(Join(player, clanId).added);
  }
  Player extra = NewPlayer();
  const ClanAddUserRes full = Join(extra, clanId);
  EXPECT_FALSE(full.added);
  // The flag limit tells a full clan, or too few points as below, from the wait after leaving,
  // where it is false and a date is given instead.
  EXPECT_TRUE(full.limit);
  EXPECT_EQ(Mine(owner).clanFullInfo->members.count(), kMaxPlayers);

  // "Ember Keep" asks for 300 points.
  const std::string keep = Ask<ClanSearch>(extra, {.search = "Ember"}).clans[0]->clanId;
  const ClanAddUserRes few = Join(extra, keep);
  EXPECT_FALSE(few.added);
  EXPECT_TRUE(few.limit);
  Ask<PvpSetPoints>(extra, {.points = 300});
  // Exactly the 300 points asked for are enough.
  EXPECT_TRUE(Join(extra, keep).added);
  // Only the player himself joins, and only as a member.
  Player other = NewPlayer(500);
  EXPECT_EQ(Send<ClanAddUser>(extra, {.clanId = keep, .memberId = other.userId}).status, 400);
  Player climber = NewPlayer(500);
  ASSERT_TRUE(
      Ask<ClanAddUser>(climber, {.clanId = keep, .memberId = climber.userId, .role = OWNER}).added);
  // The request asked for OWNER; the join goes through, but the role in it is not used.
  EXPECT_EQ(Mine(climber).role, MEMBER);
}

TEST_F(ClanTest, LeavingStartsTheWaitBeforeJoiningAgain) {
  Player opener = NewPlayer();
  const std::string clanId = NewClan(opener);
  Player owner = NewPlayer();
  const std::string closedId = NewClan(owner, true);
  Player player = NewPlayer();
  ASSERT_TRUE(Join(player, clanId).added);
  ASSERT_TRUE(Remove(player, clanId, player));
  // Taken before the clock moves: the moment of leaving plus 26 hours, in milliseconds, which is
  // 93,600,000 later.
  const std::int64_t until = clock.UnixMilliseconds() + kCooldownHours * 3'600'000LL;
  EXPECT_TRUE(Mine(player).clanId.isNull());

  // 26 * 60 - 1 = 1559 minutes, so one minute of the wait is left.
  clock.Advance(TimeSpan::FromMinutes(kCooldownHours * 60 - 1));
  const ClanAddUserRes early = Join(player, clanId);
  EXPECT_FALSE(early.added);
  EXPECT_FALSE(early.limit);
  // The answer names the moment when the wait ends, and not how long is left.
  EXPECT_EQ(early.date, until);
  // The wait holds for requests to closed clans as well, so they are no way around it.
  const ClanRequestRes asked = Ask<endpoint::ClanRequest>(player, {.clanId = closedId});
  EXPECT_FALSE(asked.sended);
  EXPECT_EQ(asked.date, until);

  // Now the clock stands exactly on that moment, and it already counts as free.
  clock.Advance(TimeSpan::FromMinutes(1));
  EXPECT_TRUE(Ask<endpoint::ClanRequest>(player, {.clanId = closedId}).sended);
  EXPECT_TRUE(Join(player, clanId).added);
  // Joining withdrew the request to the other clan.
  EXPECT_TRUE(Mine(owner).clanFullInfo->requests.empty());
}

TEST_F(ClanTest, ARenameIsPaidInCrystalsAndWaitsItsDelay) {
  Player owner = NewPlayer();
  const std::string clanId = NewClan(owner);
  Player rival = NewPlayer();
  NewClan(rival);  // "Clan number 2"
  // A refused rename answers null.
  const auto rename = [&](const std::string& name) {
    const HttpTransfer answer = Send<ClanSetSettings>(owner, {.clanId = clanId,
                                                              .name = name,
                                                              .nameChange = true,
                                                              .emblem = Share(ClanEmblem{}),
                                                              .languages = {10}});
    EXPECT_EQ(answer.status, 200);
    return Json::Read<ClanSetSettingsRes>(answer.body);
  };
  const auto name = [&] { return Mine(owner).clanFullInfo->info->name; };
  const int crystals = Load(owner).currency->crystal;
  // A new player's crystals might cover the price, so they are taken away when they do.
  if (crystals >= kRenameCrystals) {
    Ask<CurrencyMinus>(owner, {.currency = MakeCurrency(CurrencyType::CRYSTAL, crystals)});
  }
  EXPECT_EQ(rename("Poor Rename"), nullptr);
  EXPECT_EQ(name(), "Clan number 1");

  // Just enough for the two renames that go through; the refused ones between them must cost
  // nothing.
  Give(owner, CurrencyType::CRYSTAL, 2 * kRenameCrystals);
  const int before = Load(owner).currency->crystal;
  // Another clan's name in a different case, refused although the owner can pay.
  EXPECT_EQ(rename("clan NUMBER 2"), nullptr);  // taken
  const Ref<ClanSetSettingsRes> renamed = rename("New Name");
  ASSERT_TRUE(renamed && renamed->currency);
  EXPECT_EQ(renamed->currency->value, before - kRenameCrystals);
  EXPECT_EQ(name(), "New Name");
  // The date of the change starts the delay before the next one.
  EXPECT_EQ(Mine(owner).clanFullInfo->info->changeNameDate, clock.UnixMilliseconds());

  // 10079 minutes after the rename; one more minute ends the delay.
  clock.Advance(TimeSpan::FromMinutes(kRenameDelayMinutes - 1));
  EXPECT_EQ(rename("Too Soon"), nullptr);
  EXPECT_EQ(name(), "New Name");
  clock.Advance(TimeSpan::FromMinutes(1));
  EXPECT_NE(rename("In Time"), nullptr);
  EXPECT_EQ(name(), "In Time");
  // Two renames paid, 2 * 200 crystals; neither the taken name nor the early attempt was charged.
  EXPECT_EQ(Load(owner).currency->crystal, before - 2 * kRenameCrystals);
  // The old name is free again.
  EXPECT_TRUE(Ask<ClanCheckName>(rival, {.name = "New Name"}).ok);
}

TEST_F(ClanTest, TheHandOverMayBeCompletedOrUndoneByTheOwnerWhoSteppedDown) {
  Crew crew = NewCrew();
  Player& owner = crew.players["owner"];
  Player& deputy = crew.players["deputy"];
  // First half of the hand-over: the owner makes himself a member, and the clan has no owner until
  // the second call.
  ASSERT_TRUE(SetRole(owner, crew.clanId, owner, MEMBER));
  EXPECT_EQ(RoleOf(crew.clanId, owner), MEMBER);
  // Meanwhile nobody else takes the clan, and the former owner makes nothing but an owner.
  EXPECT_FALSE(SetRole(deputy, crew.clanId, deputy, OWNER));
  // Stepping down leaves him one right, to name the next owner; he can no longer give out other
  // roles.
  EXPECT_FALSE(SetRole(owner, crew.clanId, crew.players["member"], MODERATOR));
  // Second half: the former owner, by role a member now, names the deputy.
  ASSERT_TRUE(SetRole(owner, crew.clanId, deputy, OWNER));
  EXPECT_EQ(RoleOf(crew.clanId, deputy), OWNER);
  EXPECT_EQ(RoleOf(crew.clanId, owner), MEMBER);
  EXPECT_EQ(Mine(owner).role, MEMBER);
  // That was the one chance.
  EXPECT_FALSE(SetRole(owner, crew.clanId, owner, OWNER));

  // The new owner steps down, and the successor leaves before the second call: the restore.
  Player& successor = crew.players["moderator"];
  ASSERT_TRUE(SetRole(deputy, crew.clanId, deputy, MEMBER));
  // A member may leave in the middle of a hand-over, which takes away the one it was meant for.
  ASSERT_TRUE(Remove(successor, crew.clanId, successor));
  // The chosen successor is no longer in the clan, so he cannot be named.
  EXPECT_FALSE(SetRole(deputy, crew.clanId, successor, OWNER));
  // The refused call has not used up the right, so it can still be spent on taking the clan back.
  EXPECT_TRUE(SetRole(deputy, crew.clanId, deputy, OWNER));
  EXPECT_EQ(RoleOf(crew.clanId, deputy), OWNER);
}

TEST_F(ClanTest, AHandOverLeftHalfDoneGivesTheClanBackToItsOwnerAtHisNextSignIn) {
  // Signs in under a fixed name, so that the same account can come back further down.
  Player owner = SignIn("owner-token");
  const std::string clanId = NewClan(owner);
  Player member = NewPlayer();
  ASSERT_TRUE(Join(member, clanId).added);
  // The owner's game closes between the two calls of the hand-over.
  ASSERT_TRUE(SetRole(owner, clanId, owner, MEMBER));
  // RoleOf signs in another player, so looking does not set off the owner's return.
  EXPECT_EQ(RoleOf(clanId, owner), MEMBER);
  Player again = SignIn("owner-token");
  // The sign-in alone has given the role back; no clan request was sent in between.
  EXPECT_EQ(RoleOf(clanId, again), OWNER);
  EXPECT_EQ(Mine(again).role, OWNER);
  // It is a whole owner again: it may hand the clan over afresh.
  ASSERT_TRUE(SetRole(again, clanId, again, MEMBER));
  EXPECT_TRUE(SetRole(again, clanId, member, OWNER));
  EXPECT_EQ(RoleOf(clanId, member), OWNER);
  // Signing in after a finished hand-over changes nothing.
  SignIn("owner-token");
  // The right to the clan ended with the completed hand-over, so the former owner's sign-in does
  // not take it from the new one.
  EXPECT_EQ(RoleOf(clanId, member), OWNER);
  EXPECT_EQ(RoleOf(clanId, owner), MEMBER);
}

TEST_F(ClanTest, AnOwnerWhoLeavesHandsTheClanToTheNextAndTheLastEndsIt) {
  Crew crew = NewCrew();
  ASSERT_TRUE(Remove(crew.players["owner"], crew.clanId, crew.players["owner"]));
  // The deputy stands next after the owner, so the clan passes to him without any hand-over.
  EXPECT_EQ(RoleOf(crew.clanId, crew.players["deputy"]), OWNER);

  Player alone = NewPlayer();
  const std::string clanId = NewClan(alone);
  ASSERT_TRUE(Remove(alone, clanId, alone));
  // Once its last member has left, the clan is gone: asking for it gives no info, and its name,
  // the second that NewClan gave out, can be taken again.
  EXPECT_TRUE(Ask<ClanGetClanFullInfo>(alone, {.clanId = clanId}).clanFullInfo == nullptr);
  EXPECT_TRUE(Ask<ClanCheckName>(alone, {.name = "Clan number 2"}).ok);
}

TEST_F(ClanTest, ChangesArePushedToTheActorAndTheMembers) {
  Player owner = NewPlayer();
  const std::string clanId = NewClan(owner);
  Player member = NewPlayer();
  ASSERT_TRUE(Join(member, clanId).added);
  // The owner's channel opens first, so that it is there to hear the member come online.
  Listener ownerChannel(*server, servers, owner.userId, owner.session);
  // Nothing is meant to come, so the wait is cut to a fraction of a second.
  EXPECT_THAT(ownerChannel.Await("ONLINE", 0.2), testing::IsEmpty());  // alone online
  Listener memberChannel(*server, servers, member.userId, member.session);
  // The whole packet is compared: a clan mate is named in memberId, and friendId stays null.
  EXPECT_EQ(ownerChannel.Await("ONLINE"),
            fmt::format(R"({{"type":"ONLINE","friendId":null,"memberId":"{}"}})", member.userId));

  ASSERT_TRUE(SetRole(owner, clanId, member, MODERATOR));
  // Both hear of it: the owner who made the change and the member whose role it was.
  EXPECT_FALSE(ownerChannel.Await("REFRESH_CLAN").empty());
  EXPECT_FALSE(memberChannel.Await("REFRESH_CLAN").empty());
  EXPECT_TRUE(Mine(owner)
                  .clanFullInfo->members
                  .Find([&](const Ref<ClanMember>& each) { return each->userId == member.userId; })
                  ->online);

  // A hidden message leaves every member's chat.
  const std::string channel = "clan_" + clanId + "_local";
  {
    // The messages go straight into the server's own database file, which gives them known ids and
    // senders without a chat connection.
    Database chat(dataFolder.path() + "/server.sqlite");
    const auto say = [&](std::int64_t id, const Player& sender, std::string_view type) {
      chat.Run("INSERT INTO chat_messages (channel, id, sender, text) VALUES (?, ?, ?, ?)",
               {channel, id, std::string_view(sender.userId),
                fmt::format(R"({{"type":"{}","roomId":"clanPvp1"}})", type)});
    };
    // Three cases for the hiding below: 7 is the member's own text, 8 is the owner's text and 9 is
    // the owner's invitation to a battle.
    say(7, member, "TEXT");
    say(8, owner, "TEXT");
    say(9, owner, "BATTLE");
  }
  ASSERT_TRUE(
      Ask<ChatHideMessage>(member, {.channel = channel, .clanId = clanId, .message = 7}).holder);
  EXPECT_FALSE(ownerChannel.Await("REFRESH_CHAT_DATA").empty());
  EXPECT_FALSE(memberChannel.Await("REFRESH_CHAT_DATA").empty());
  EXPECT_EQ(Ask<ChatGetData>(owner, {.channel = channel}).data->hideMessages,
            List<std::int32_t>{7});
  // A negative id is a malformed request and gets a 400, while the ids refused below are well
  // formed and only get an empty answer.
  EXPECT_EQ(
      Send<ChatHideMessage>(member, {.channel = channel, .clanId = clanId, .message = -1}).status,
      400);
  // Another member's words stay, and a message that was never sent is not hidden; another's
  // invitation is hidden by whoever joins its room.
  EXPECT_FALSE(
      Ask<ChatHideMessage>(member, {.channel = channel, .clanId = clanId, .message = 8}).holder);
  // No message 10 was written above.
  EXPECT_FALSE(
      Ask<ChatHideMessage>(member, {.channel = channel, .clanId = clanId, .message = 10}).holder);
  EXPECT_TRUE(
      Ask<ChatHideMessage>(member, {.channel = channel, .clanId = clanId, .message = 9}).holder);
  // The refused 8 and 10 are not on the list.
  EXPECT_EQ(Ask<ChatGetData>(owner, {.channel = channel}).data->hideMessages,
            (List<std::int32_t>{7, 9}));
  Player stranger = NewPlayer();
  // Someone outside the clan gets no data for its channel, and below he cannot hide anything in
  // it.
  EXPECT_TRUE(Ask<ChatGetData>(stranger, {.channel = channel}).data == nullptr);
  EXPECT_FALSE(
      Ask<ChatHideMessage>(stranger, {.channel = channel, .clanId = clanId, .message = 8}).holder);

  // A gift of premium is told to its receiver, and shows on the member's card; a player of no
  // clan of the buyer's receives none.
  const auto gift = [&](Player& buyer, const Player& receiver) {
    return Send<PaymentTest>(
        buyer, {.parameters = Receipted(PaymentParameters{.type = "CLAN_PREMIUM",
                                                          .userId = buyer.userId,
                                                          .targetUserId = receiver.userId,
                                                          .gameProductId = "0"})});
  };
  // Refused in both directions: a member cannot give to an outsider, nor an outsider to a member.
  EXPECT_EQ(gift(owner, stranger).status, 400);
  EXPECT_EQ(gift(stranger, member).status, 400);
  // An end date of 0 means that no premium was granted by the refused gifts.
  EXPECT_EQ(Load(stranger).clanPremium->endDate, 0);
  EXPECT_EQ(Load(member).clanPremium->endDate, 0);
  ASSERT_EQ(Send<PaymentTest>(
                owner, {.parameters = Receipted(PaymentParameters{.type = "CLAN_PREMIUM",
                                                                  .userId = owner.userId,
                                                                  .targetUserId = member.userId,
                                                                  .gameProductId = "0"})})
                .result,
            HttpResult::Success);
  EXPECT_FALSE(memberChannel.Await("REFRESH_CLAN_PREMIUM").empty());
  // The owner reads this from the member list, so the gift shows to others and not just to its
  // receiver.
  EXPECT_TRUE(Mine(owner)
                  .clanFullInfo->members
                  .Find([&](const Ref<ClanMember>& each) { return each->userId == member.userId; })
                  ->premium);

  // A third member comes and goes.
  Player third = NewPlayer();
  ASSERT_TRUE(Join(third, clanId).added);
  {
    // The inner block closes this connection at its end, and that is what sends the OFFLINE
    // awaited after it.
    Listener thirdChannel(*server, servers, third.userId, third.session);
    EXPECT_FALSE(ownerChannel.Await("ONLINE").empty());
  }
  EXPECT_EQ(ownerChannel.Await("OFFLINE"),
            fmt::format(R"({{"type":"OFFLINE","friendId":null,"memberId":"{}"}})", third.userId));
  // The last activity is set as the player goes offline; the test's clock stands still, so it
  // equals the present time exactly.
  EXPECT_EQ(Mine(owner)
                .clanFullInfo->members
                .Find([&](const Ref<ClanMember>& each) { return each->userId == third.userId; })
                ->activeDate,
            clock.UnixMilliseconds());

  // The excluded member hears of it too, and the others hear the member go.
  ASSERT_TRUE(Remove(owner, clanId, member));
  // The push has to reach the excluded member although he is no longer on the list of members when
  // it is sent.
  EXPECT_FALSE(memberChannel.Await("REFRESH_CLAN").empty());
  EXPECT_FALSE(ownerChannel.Await("REFRESH_CLAN").empty());
}

TEST_F(ClanTest, ClansAndTheirMembersSurviveARestart) {
  Crew crew = NewCrew();
  // Taken as a copy before the restart, to be compared with what the new server reads from the
  // same data folder.
  const ClanFullInfo before = *Mine(crew.players["member"]).clanFullInfo;
  const int clans = Ask<ClanSearch>(crew.players["owner"], {.search = ""}).clans.count();
  Restart();
  const ClanGetMyClanFullInfoRes after = Mine(crew.players["member"]);
  EXPECT_EQ(after.clanId, crew.clanId);
  // Compared as JSON, so roles, points, dates and the order of the members must all come back the
  // same.
  EXPECT_EQ(Json::Write(*after.clanFullInfo), Json::Write(before));
  EXPECT_EQ(Ask<ClanSearch>(crew.players["owner"], {.search = ""}).clans.count(), clans);
  EXPECT_EQ(Mine(crew.players["owner"]).role, OWNER);
}

// A search reads the listing that clans and their members' accounts keep, not every clan: the
// strength follows a member's rank points as they change, and a member who leaves takes them away.
TEST_F(ClanTest, ASearchFollowsTheMembersPointsAsTheyChange) {
  Player owner = NewPlayer();
  const std::string clanId = NewClan(owner);
  const std::string name = Mine(owner).clanFullInfo->info->name;
  const auto found = [&](int minPoints) {
    const auto clans = Ask<ClanSearch>(owner, {.search = name, .minPoints = minPoints}).clans;
    // The points of the clan, or -1 unless the search finds it and nothing else; -1 thus also says
    // that minPoints filtered it out.
    return clans.count() == 1 && clans[0]->clanId == clanId ? clans[0]->pvpPoints : -1;
  };
  // The owner has no points yet, so the clan's strength is 0 and a minimum of 1 leaves it out.
  EXPECT_EQ(found(1), -1);
  Ask<PvpSetPoints>(owner, {.points = 700});
  // The minimum is inclusive: 700 points pass a minimum of 700. The clan itself was not touched,
  // only its owner's account.
  EXPECT_EQ(found(700), 700);
  Player member = NewPlayer(300);
  ASSERT_TRUE(Join(member, clanId).added);
  // 700 + 300: the points that the member brings count from the moment of joining.
  EXPECT_EQ(found(1000), 1000);
  // The stronger clan comes first, whichever was made first.
  Player rival = NewPlayer(900);
  NewClan(rival);
  // The lower-case text matches the names of both clans made here and of no seeded one.
  const auto ranked = Ask<ClanSearch>(owner, {.search = "clan number"}).clans;
  ASSERT_EQ(ranked.count(), 2);
  EXPECT_EQ(ranked[0]->clanId, clanId);
  EXPECT_EQ(ranked[1]->pvpPoints, 900);
  Ask<ClanRemoveUser>(member, {.clanId = clanId, .memberId = member.userId});
  // The member took his 300 points along, which leaves 700.
  EXPECT_EQ(found(1000), -1);
  Restart();
  EXPECT_EQ(found(700), 700);
}

TEST_F(ClanTest, TheChatChannelAsksWhoIsOrHasJustBeenAMember) {
  Crew crew = NewCrew();
  ASSERT_TRUE(Remove(crew.players["owner"], crew.clanId, crew.players["member"]));
  clock.Advance(TimeSpan::FromSeconds(30));
  // The test calls the clan rules directly, so the server gives up the data folder to a backend of
  // the test's own. That backend reads the same clock, so Advance moves its time as well.
  server.reset();
  Backend backend(config, clock,
                  ServerOptions{.dataDir = dataFolder.path(), .contentFolder = contentFolder});
  // Gives two answers for a player: whether he is a member, and whether he has just left. Each
  // question runs in a call of its own and so sees the clock as it then stands.
  const auto ask = [&](const char* name) {
    Call call(backend);
    const std::string& userId = crew.players[name].userId;
    return std::pair(Clans::IsMember(call, crew.clanId, userId),
                     Clans::HasJustLeft(call, crew.clanId, userId));
  };
  EXPECT_EQ(ask("member2"), std::pair(true, false));
  // Excluded 30 seconds ago: no longer a member, but still counted as just gone.
  EXPECT_EQ(ask("member"), std::pair(false, true));
  clock.Advance(TimeSpan::FromSeconds(31));
  // At 61 seconds that grace is over, while the owner below, who never left, is a member as
  // before.
  EXPECT_EQ(ask("member"), std::pair(false, false));
  EXPECT_EQ(ask("owner"), std::pair(true, false));
}

}  // namespace
}  // namespace qx::local
