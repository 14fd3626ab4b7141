// Measures the game data by battles of bots against bots, without views: how long an even PvP
// battle lasts, whether the starting deck wins its first battle and passes the first co-op boss,
// and how often decks that hold a tower beat decks without it. Prints Markdown tables.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <numeric>
#include <thread>
#include <vector>

#include <fmt/ranges.h>

#include "battle/core/master_battle.h"
#include "battle/core/side.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_modes.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/player/player_info.h"
#include "engine/base/log.h"
#include "engine/math/random.h"
#include "engine/storage/files.h"
#include "engine/text/arguments.h"
#include "engine/text/text.h"

namespace qx {
namespace {

// Plays many battles on several threads and folds their results into tables. Run loads the
// library, reads the settings, lists the battles with AllGames, has PlayAll play them, and gives
// the results to the Print functions, which sum them up through Count. Games and outcomes are
// parallel lists: outcome i belongs to game i, and nothing else links them. Threads share only the
// list of games, the settings, two counters and the outcomes, where each battle has its own place.
constexpr char kUsage[] = R"(Usage: quorvex-balance [options]
Plays bot against bot on the packed game data and prints the figures as Markdown tables.
  --games N   battles for each figure (default 100)
  --jobs N    battles played at once (default 3)
  --level N   the level of every tower in the decks of the tower table (default: the highest
              start level of the library)
  --seed N    the first battle's seed, the others following it (default 1): the same seeds
              play the same battles, so another first seed re-measures
  --towers IDS the towers of the tower table, as 7,18 (default: all)
  --help
)";
constexpr int kDefaultGames = 100;
constexpr int kDefaultJobs = 3;
constexpr float kTick = 1.0f / 30;
// A battle that lasts longer is counted as unfinished: a bot may wait for ever.
constexpr float kLongestBattle = 30 * 60;
// Past the eased first battles.
constexpr int kSeasonedBattles = 100;
// Both limits count as fair: of 100 battles, 30 wins pass and 29 are flagged. PrintTowers writes
// the range into its text as 30-70%, so a change here needs one there.
constexpr float kLowestFairShare = 0.3f;
constexpr float kHighestFairShare = 0.7f;
constexpr float kSecondsAMinute = 60;
constexpr std::size_t kProgressStep = 500;

// What one battle is played for.
enum class Trial { PvpLength, FirstFight, FirstCoop, Coop, Tower };

// Trials other than Tower leave towerId at 0, and Count relies on that to find them.
struct Game {
  Trial trial{};
  std::uint64_t seed = 0;
  int towerId = 0;  // Tower: the tower whose decks are measured
};

// Seconds are game time, the sum of the ticks played, not the time the machine took.
struct Outcome {
  float seconds = 0;
  bool finished = false;
  bool won = false;  // the player's side; in Tower, the side with the tower
  bool bossPassed = false;
};

struct Settings {
  int games = kDefaultGames;
  int jobs = kDefaultJobs;
  int level = 0;
  int seed = 1;
  std::vector<int> towers;  // of the tower table; empty for all
};

// A missing option gives the fallback as it is; a given one must be a whole number above 0, so 0,
// -3 and a word all fail. --seed is read here too, so the lowest first seed is 1.
int ReadCount(Arguments& arguments, std::string_view name, int fallback) {
  const std::optional<std::string> value = arguments.TakeValue(name);
  if (!value) {
    return fallback;
  }
  const std::optional<int> count = Text::ParseInt(*value);
  Check(count && *count > 0, "{} needs a positive number", name);
  return *count;
}

std::vector<int> ReadIds(Arguments& arguments, std::string_view name, const LibraryData& library) {
  std::vector<int> ids;
  const std::optional<std::string> value = arguments.TakeValue(name);
  if (!value) {
    return ids;
  }
  // An id given twice stays twice in the list without playing more battles, because Measures asks
  // only whether an id is there. Rows come in the library's order, not in this one.
  for (const std::string& word : Text::Split(*value, ',')) {
    const std::optional<int> id = Text::ParseInt(word);
    Check(id && library.GetTower(*id) != nullptr, "{} names no tower of the library: {}", name,
          word);
    ids.push_back(*id);
  }
  return ids;
}

bool Measures(const Settings& settings, int towerId) {
  return settings.towers.empty() ||
         std::ranges::find(settings.towers, towerId) != settings.towers.end();
}

// The player is a starter in everything but the deck, so two players made here differ only in
// their towers. Each id must be one of the library's.
Ref<PlayerInfo> MakePlayer(const LibraryData& library,
                           const std::vector<std::pair<int, int>>& deck) {
  auto info = StarterPlayer(library);
  info->deckProfile->towers.clear();
  for (const auto& [id, level] : deck) {
    info->deckProfile->towers.push_back(MakeRef<TowerProfile>(library.GetTower(id), level));
  }
  return info;
}

int HighestStartLevel(const LibraryData& library) {
  int level = 0;
  for (const Ref<LibTower>& tower : library.towers) {
    level = std::max(level, tower->startLevel);
  }
  return level;
}

// `count` towers of the library at `level`, none of them `left`, drawn by `random`.
std::vector<std::pair<int, int>> RandomDeck(const LibraryData& library, Random& random, int count,
                                            int left, int level) {
  std::vector<int> ids;
  for (const Ref<LibTower>& tower : library.towers) {
    if (tower->id != left) {
      ids.push_back(tower->id);
    }
  }
  // Shuffling the whole list and cutting it draws distinct towers, where drawing ids one by one
  // could repeat some.
  random.Shuffle(ids);
  // The minimum keeps resize from growing the list, which would fill it with ids of 0. With 3
  // towers to choose from and a count of 5, the deck has 3.
  ids.resize(std::min<std::size_t>(ids.size(), count));
  std::vector<std::pair<int, int>> deck;
  for (const int id : ids) {
    const LibTower& tower = *library.GetTower(id);
    // A tower that starts at level 7 and ends at 15 is level 7 when 5 is asked for, and 15 when 20
    // is.
    deck.emplace_back(id, std::clamp(level, tower.startLevel, tower.maxLevel));
  }
  return deck;
}

// The index of the first wave with a boss, or -1 without one; wave 0 is a valid answer, so callers
// compare with 0 and not for truth.
int FirstBossWave(const LibBattle& battle) {
  for (int index = 0; index < battle.waves.count(); ++index) {
    if (battle.waves[index]->boss) {
      return index;
    }
  }
  return -1;
}

// Plays one game at a time on a library it loads itself. It holds the settings by reference, so
// they must outlive it; PlayAll sees to that by joining its threads before it returns.
class Player {
 public:
  Player(const std::string& libraryJson, const Settings& settings)
      : _library(LibraryManager::Load(libraryJson)), _settings(settings) {}

  Outcome Play(const Game& game) {
    const LibraryData& library = *_library;
    switch (game.trial) {
      case Trial::PvpLength: {
        const Ref<PlayerInfo> player = StarterPlayer(library);
        return PlayOut(Setup(library.pvp->battleId, player, player, kSeasonedBattles), game.seed);
      }
      case Trial::FirstFight: {
        // A beginner's first battle: a tutorial room whose bot plays the beginner's own deck.
        const Ref<PlayerInfo> player = StarterPlayer(library);
        MasterBattleSetup setup = Setup(library.globals->firstTutorialBattleId, player, player, 0);
        setup.battle.meta.tutorial = true;
        return PlayOut(setup, game.seed);
      }
      case Trial::FirstCoop:
      case Trial::Coop: {
        // The two co-op trials differ only here: the first is a tutorial with no battles played
        // before, the later one has the count of a seasoned player.
        const bool first = game.trial == Trial::FirstCoop;
        const Ref<PlayerInfo> player = StarterPlayer(library);
        MasterBattleSetup setup =
            Setup(library.coop->battleId, player, player, first ? 0 : kSeasonedBattles);
        setup.battle.meta.tutorial = first;
        return PlayToFirstBoss(setup, game.seed);
      }
      case Trial::Tower:
        return PlayTower(game);
    }
    // Reached only by a value outside the enum, as every trial above returns.
    return {};
  }

 private:
  MasterBattleSetup Setup(int battleId, Ref<PlayerInfo> player, Ref<PlayerInfo> enemy,
                          int battlesPlayed) const {
    const Ref<LibBattle> battle = _library->GetBattle(battleId);
    Check(battle != nullptr, "the library has no battle {}", battleId);
    MasterBattleSetup setup{.playerIsBot = true, .enemyIsBot = true};
    // Assigns the battle and the two players and leaves the other fields at their defaults, so
    // meta must be filled after this line, not before.
    setup.battle = {battle, std::move(player), std::move(enemy)};
    setup.battle.meta.num = battlesPlayed;
    return setup;
  }

  // Until one side is out, or the battle is too long.
  Outcome PlayOut(MasterBattleSetup setup, std::uint64_t seed) {
    setup.seed = seed;
    MasterBattle battle(_library, setup);
    Outcome outcome;
    // The time limit is game time: 1800 seconds at 30 ticks each are about 54,000 ticks.
    while (!battle.outcome() && outcome.seconds < kLongestBattle) {
      // A battle can be held, as after a boss's announcement, and here nobody else would release
      // it; so each tick resumes first.
      battle.Resume();
      battle.Tick(kTick);
      outcome.seconds += kTick;
    }
    outcome.finished = battle.outcome().has_value();
    // The check of finished comes first because a battle cut off by the time limit has no outcome
    // to read.
    outcome.won = outcome.finished && battle.outcome()->playerWon;
    // Counts the player's side alone, unlike PlayToFirstBoss, which adds up both.
    outcome.bossPassed = Side::BossKill(battle.contexts(), true) > 0;
    return outcome;
  }

  // Co-op has no winner: it goes on until a side is out. Passed once a boss is beaten.
  Outcome PlayToFirstBoss(MasterBattleSetup setup, std::uint64_t seed) {
    setup.seed = seed;
    // Without a boss wave no battle could pass, and the table would show 0% as if the bots had
    // lost to the boss.
    Check(FirstBossWave(*setup.battle.battle) >= 0, "the co-op battle has no boss wave");
    MasterBattle battle(_library, setup);
    const Contexts& contexts = battle.contexts();
    Outcome outcome;
    const auto bossKills = [&] {
      return Side::BossKill(contexts, true) + Side::BossKill(contexts, false);
    };
    // Asked anew before each tick, so play stops at the first boss beaten on either side and the
    // rest of the battle costs no time.
    while (!battle.outcome() && bossKills() == 0 && outcome.seconds < kLongestBattle) {
      battle.Resume();
      battle.Tick(kTick);
      outcome.seconds += kTick;
    }
    outcome.bossPassed = bossKills() > 0;
    // A side that is out before any boss is beaten also ends the trial: finished, but not passed.
    // Only the time limit leaves it unfinished.
    outcome.finished = outcome.bossPassed || battle.outcome().has_value();
    outcome.won = outcome.bossPassed;
    return outcome;
  }

  // The tower's deck takes the player's side in even seeds and the enemy's in odd ones, so that
  // the creator's edge in a tie falls to both alike.
  Outcome PlayTower(const Game& game) {
    const LibraryData& library = *_library;
    // The decks have a generator of their own, seeded by battle and tower: seed 2 and tower 7 give
    // 2 * 7919 + 7 = 15845. A tower measured alone through --towers thus gets the same decks as in
    // the full table. All draws below share this generator, so changing their order changes the
    // decks.
    Random random(game.seed * 7919 + static_cast<std::uint64_t>(game.towerId));
    const int level = _settings.level;
    std::vector<std::pair<int, int>> with =
        RandomDeck(library, random, kDeckSize - 1, game.towerId, level);
    const LibTower& tower = *library.GetTower(game.towerId);
    with.emplace_back(game.towerId, std::clamp(level, tower.startLevel, tower.maxLevel));
    // Mixes in the measured tower, which would otherwise stand last in each of its decks.
    random.Shuffle(with);
    // May share towers with the other deck, but never holds the measured one.
    const auto without = RandomDeck(library, random, kDeckSize, game.towerId, level);
    const bool towerIsPlayer = game.seed % 2 == 0;
    const Ref<PlayerInfo> withTower = MakePlayer(library, with);
    const Ref<PlayerInfo> withoutTower = MakePlayer(library, without);
    Outcome outcome = PlayOut(Setup(library.pvp->battleId, towerIsPlayer ? withTower : withoutTower,
                                    towerIsPlayer ? withoutTower : withTower, kSeasonedBattles),
                              game.seed);
    // PlayOut tells whether the player's side won, and this turns it into whether the tower did:
    // with an odd seed the tower is the enemy, so a lost battle is its win. Without the check of
    // finished, an unfinished battle, whose won is false, would count as a win in odd seeds.
    outcome.won = outcome.finished && outcome.won == towerIsPlayer;
    return outcome;
  }

  Ref<LibraryData> _library;
  const Settings& _settings;
};

// Each job has a library of its own, so that no battle sees another's changes to it.
std::vector<Outcome> PlayAll(const std::string& libraryJson, const std::vector<Game>& games,
                             const Settings& settings) {
  // Sized before any thread starts, so each writes to an element of its own and the vector never
  // moves; that is why no lock is needed.
  std::vector<Outcome> outcomes(games.size());
  std::atomic<std::size_t> next = 0;
  std::atomic<std::size_t> done = 0;
  const auto work = [&] {
    Player player(libraryJson, settings);
    // Each fetch of next gives an index to one thread only. A thread stops at the first index past
    // the end, so jobs beyond the number of games end at once.
    for (std::size_t index = next++; index < games.size(); index = next++) {
      outcomes[index] = player.Play(games[index]);
      // The count is the result of the increment itself; reading done again could let two threads
      // print the same step or none print it.
      if (const std::size_t count = ++done; count % kProgressStep == 0) {
        fmt::print(stderr, "{} of {} battles\n", count, games.size());
      }
    }
  };
  std::vector<std::jthread> jobs;
  for (int job = 0; job < settings.jobs; ++job) {
    jobs.emplace_back(work);
  }
  // Destroying a jthread joins it, so all outcomes are written before they are returned. Left to
  // the end of the function, the join would come after the return value is made.
  jobs.clear();
  return outcomes;
}

// Rounds to whole seconds before splitting, so 119.6 becomes 120 and prints as 2:00, not as 1:60.
std::string Minutes(float seconds) {
  const int whole = static_cast<int>(seconds + 0.5f);
  const int minute = static_cast<int>(kSecondsAMinute);
  return fmt::format("{}:{:02}", whole / minute, whole % minute);
}

std::string Ratio(int count, int of) {
  return of == 0 ? "-" : fmt::format("{} of {} ({:.0f}%)", count, of, 100.0 * count / of);
}

struct Tally {
  int games = 0;
  int finished = 0;
  int won = 0;
  int bossPassed = 0;
  std::vector<float> seconds;  // of the finished ones
};

// The default towerId of 0 matches the trials that have no tower; for Tower an id is needed, or
// nothing is counted.
Tally Count(const std::vector<Game>& games, const std::vector<Outcome>& outcomes, Trial trial,
            int towerId = 0) {
  Tally tally;
  for (std::size_t index = 0; index < games.size(); ++index) {
    if (games[index].trial != trial || games[index].towerId != towerId) {
      continue;
    }
    const Outcome& outcome = outcomes[index];
    ++tally.games;
    tally.finished += outcome.finished;
    tally.won += outcome.won;
    tally.bossPassed += outcome.bossPassed;
    if (outcome.finished) {
      tally.seconds.push_back(outcome.seconds);
    }
  }
  // PrintLength reads the shortest, median and longest by position, which holds only in sorted
  // order.
  std::ranges::sort(tally.seconds);
  return tally;
}

void PrintLength(const Tally& tally) {
  fmt::print("### An even PvP battle\n\n");
  fmt::print("The starting deck on both sides, bots on both sides. Game time, minutes.\n\n");
  fmt::print("| Battles | Shortest | Median | Longest | Unfinished |\n|---|---|---|---|---|\n");
  // No battle finished, so there is no front or back to read, and every battle is an unfinished
  // one.
  if (tally.seconds.empty()) {
    fmt::print("| {} | - | - | - | {} |\n\n", tally.games, tally.games);
    return;
  }
  const std::vector<float>& seconds = tally.seconds;
  // Of 5 times the median is the one at index 2; of 4 it is the mean of those at 1 and 2.
  const float median = seconds.size() % 2
                           ? seconds[seconds.size() / 2]
                           : (seconds[seconds.size() / 2 - 1] + seconds[seconds.size() / 2]) / 2;
  fmt::print("| {} | {} | {} | {} | {} |\n\n", tally.games, Minutes(seconds.front()),
             Minutes(median), Minutes(seconds.back()), tally.games - tally.finished);
}

void PrintStarter(const std::vector<Game>& games, const std::vector<Outcome>& outcomes,
                  const LibraryData& library) {
  fmt::print("### The starting deck\n\n");
  fmt::print("Deck {}; the other side is a bot with the same deck. In co-op a boss counts as\n",
             fmt::join(library.globals->defaultDeck, ", "));
  fmt::print("passed once it is beaten or has walked through a side that survives it.\n\n");
  fmt::print("| Battle | Battles | Won | First boss passed |\n|---|---|---|---|\n");
  const Tally first = Count(games, outcomes, Trial::FirstFight);
  fmt::print("| First fight (battle {}) | {} | {} | {} |\n", library.globals->firstTutorialBattleId,
             first.games, Ratio(first.won, first.games), Ratio(first.bossPassed, first.games));
  const struct {
    Trial trial;
    const char* name;
  } coops[] = {{Trial::FirstCoop, "first co-op"}, {Trial::Coop, "later co-op"}};
  for (const auto& [trial, name] : coops) {
    const Tally coop = Count(games, outcomes, trial);
    fmt::print("| Co-op, {} (battle {}) | {} | - | {} |\n", name, library.coop->battleId,
               coop.games, Ratio(coop.bossPassed, coop.games));
  }
  fmt::print("\n");
}

void PrintTowers(const std::vector<Game>& games, const std::vector<Outcome>& outcomes,
                 const LibraryData& library, const Settings& settings) {
  fmt::print("### Each tower\n\n");
  fmt::print("Decks of the tower and four others against decks of five others, all drawn at\n");
  fmt::print("random, every tower at level {}, in PvP. Flagged outside 30-70%.\n\n",
             settings.level);
  fmt::print("| Id | Tower | Rarity | Battles | Won | Unfinished | |\n");
  fmt::print("|---|---|---|---|---|---|---|\n");
  for (const Ref<LibTower>& tower : library.towers) {
    // The same filter as in AllGames; without it, towers that were not played would get rows of
    // zeros.
    if (!Measures(settings, tower->id)) {
      continue;
    }
    const Tally tally = Count(games, outcomes, Trial::Tower, tower->id);
    // Unfinished battles stay in the divisor: 40 won, 40 lost and 20 unfinished give 40%, not 50%.
    const float share = tally.games ? static_cast<float>(tally.won) / tally.games : 0;
    const bool fair = share >= kLowestFairShare && share <= kHighestFairShare;
    fmt::print("| {} | {} | {} | {} | {:.0f}% | {} | {} |\n", tower->id, tower->name.c_str(),
               EnumName(tower->rarity), tally.games, 100 * share, tally.games - tally.finished,
               fair ? "" : "**outside**");
  }
  fmt::print("\n");
}

// Each of the four fixed trials and each measured tower plays the same run of seeds: --seed 5
// --games 100 means 5 to 104. With two towers that makes (4 + 2) * 100 = 600 battles.
std::vector<Game> AllGames(const LibraryData& library, const Settings& settings) {
  std::vector<Game> games;
  for (const Trial trial : {Trial::PvpLength, Trial::FirstFight, Trial::FirstCoop, Trial::Coop}) {
    for (int seed = settings.seed; seed < settings.seed + settings.games; ++seed) {
      games.push_back({trial, static_cast<std::uint64_t>(seed)});
    }
  }
  for (const Ref<LibTower>& tower : library.towers) {
    if (!Measures(settings, tower->id)) {
      continue;
    }
    for (int seed = settings.seed; seed < settings.seed + settings.games; ++seed) {
      games.push_back({Trial::Tower, static_cast<std::uint64_t>(seed), tower->id});
    }
  }
  return games;
}

void Run(Arguments arguments) {
  if (arguments.TakeFlag("--help")) {
    std::fputs(kUsage, stdout);
    return;
  }
  // The text is kept beside the library loaded from it, because each job loads its own copy from
  // this text.
  const std::string libraryJson = Files::Read(LibraryManager::PackedFile(
      Files::ProgramFolder() + "/content", LibraryManager::kLibraryResource));
  // Loaded before the options are read, as --level takes its default from it and --towers is
  // checked against it. It serves for looking things up and printing; no battle is played on it.
  const Ref<LibraryData> library = LibraryManager::Load(libraryJson);
  Settings settings{.games = ReadCount(arguments, "--games", kDefaultGames),
                    .jobs = ReadCount(arguments, "--jobs", kDefaultJobs),
                    .level = ReadCount(arguments, "--level", HighestStartLevel(*library)),
                    .seed = ReadCount(arguments, "--seed", 1),
                    .towers = ReadIds(arguments, "--towers", *library)};
  arguments.TakeRest(0);

  const std::vector<Game> games = AllGames(*library, settings);
  const std::vector<Outcome> outcomes = PlayAll(libraryJson, games, settings);
  PrintLength(Count(games, outcomes, Trial::PvpLength));
  PrintStarter(games, outcomes, *library);
  PrintTowers(games, outcomes, *library, settings);
}

}  // namespace
}  // namespace qx

int main(int argc, char** argv) {
  return qx::Guarded("quorvex-balance", [&] { qx::Run({argc, argv}); }) ? 0 : 1;
}
