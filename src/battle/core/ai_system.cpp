/*
 * Plays a side of the battle by itself. On the master one clock serves both sides, and at the end
 * of each think time a short-lived `Bot` makes one move for each side that is to be played. After
 * the opening a move tries a wanted merge, then a grade, then a build, then a less wanted merge.
 * The plans are rebuilt in the side's `AiBotData`, which also carries the ranked lists and the
 * opening flag from move to move. A rank is a position in a library list, and the lowest ranks are
 * cut off.
 */
#include "battle/core/ai_system.h"

#include "battle/core/board.h"
#include "battle/core/network_extension.h"
#include "battle/core/side.h"
#include "battle/core/tower_merge.h"
#include "battle/core/tower_operations.h"
#include "battle/core/towers.h"
#include "data/battle/lib_bot.h"
#include "data/battle/lib_globals.h"
#include "data/battle/library_data.h"

namespace qx {
namespace {

// The bot only builds until it has more towers than this.
constexpr int kOpeningTowers = 3;
// Its favourite kinds reach this grade before it grades up any other.
constexpr int kFavouriteGrade = 3;

// One side's bot, for the length of one move.
class Bot {
 public:
  Bot(Contexts& contexts, bool player)
      : _contexts(contexts),
        _player(player),
        _lib(*Rules::Library(contexts).bot),
        _data(Side::BotData(contexts, player)) {}

  void UpdateAI();

 private:
  const List<Ref<TowerProgress>>& deck() const { return Side::Deck(_contexts, _player); }
  List<GameEntity*>& towers() const { return TowerExtension::GetTowers(_contexts, _player); }
  bool UpdateBuildAI() { return ProgressExtension::BuildServer(_contexts, _player); }

  void InitBotPriorities();
  List<AiTower> RankDeck(const List<Ref<LibBotTower>>& priorities) const;
  void GameBegin();

  void UpdateBotMergeData();
  bool WouldDrop(const GameEntity& td, const GameEntity& tm) const;
  void AddToMergeList(const GameEntity& td, const GameEntity& tm);
  void MergeByPriority();

  void UpdateBotUpgradeData();
  bool IsWorthGrading(const TowerProgress& kind) const;
  bool CoeffCheck(int grade, int buildCost) const;
  bool MaxPriorUpdated() const;
  void UpgradeByPriority();

  Contexts& _contexts;
  bool _player;
  const LibBot& _lib;
  AiBotData& _data;
};

void Bot::UpdateAI() {
  // The ranks are made on the first move, and again on each later one for as long as no kind of
  // the deck stands in the library's merge list.
  if (_data.botTowerPriorities.mergeList.empty()) {
    InitBotPriorities();
  }
  if (_data.gameBegin) {
    GameBegin();
    return;
  }
  UpdateBotMergeData();
  if (!_data.mergeData.maxPriority.empty()) {
    MergeByPriority();
    return;
  }
  UpdateBotUpgradeData();
  if (!_data.towersToUpgrade.towers.empty()) {
    UpgradeByPriority();
  } else if (!UpdateBuildAI() && FieldExtension::FieldFull(_contexts, _player)) {
    // `maxPriority` is empty here, since a filled one has returned above, so this takes the low
    // list: less wanted merges wait until the field is full and nothing was built.
    MergeByPriority();
  }
}

void Bot::InitBotPriorities() {
  _data.botTowerPriorities = {RankDeck(_lib.unitePriorityList), RankDeck(_lib.upgradePriorityList)};
}

// Keeps the kinds of the deck with their positions in the library's list. With a list A, B, C, D
// and a deck of B and D, the ranks are 1 and 3. The gaps must stay, because the library's cut-offs
// are compared with these positions.
List<AiTower> Bot::RankDeck(const List<Ref<LibBotTower>>& priorities) const {
  List<AiTower> ranked;
  for (int priority = 0; priority < priorities.count(); ++priority) {
    if (Side::FindKind(_contexts, _player, priorities[priority]->id)) {
      ranked.push_back({priorities[priority]->id, priority});
    }
  }
  return ranked;
}

void Bot::GameBegin() {
  UpdateBuildAI();
  const List<GameEntity*>& built = towers();
  // By the kind's base attack: a kind without one only supports the others.
  const bool armed = std::any_of(built.begin(), built.end(), [](const GameEntity* tower) {
    return tower->tower().lib->attack->value > 0;
  });
  // Three towers keep the opening going, and so do four without an attack among them. Once
  // cleared, the flag is not set again by the bot, even if merges bring the count back to three.
  _data.gameBegin = built.count() <= kOpeningTowers || !armed;
}

// Tries each pair in both orders, as the dragged tower and the one it lands on play different
// parts. The lists are cleared first, so a pair found on an earlier move cannot outlive its
// towers.
void Bot::UpdateBotMergeData() {
  _data.mergeData.maxPriority.clear();
  _data.mergeData.lowPriority.clear();
  const List<GameEntity*>& built = towers();
  for (const GameEntity* td : built) {
    for (const GameEntity* tm : built) {
      if (WouldDrop(*td, *tm)) {
        AddToMergeList(*td, *tm);
      }
    }
  }
}

// `td` is the tower dragged and `tm` the one it is dropped on. They must differ and share a tier.
// For two of one kind it is enough that `tm` can still rise; otherwise the effects of `td` decide.
bool Bot::WouldDrop(const GameEntity& td, const GameEntity& tm) const {
  if (&td == &tm || td.tier().value != tm.tier().value) {
    return false;
  }
  const bool canRise = TowerExtension::CanRise(_contexts, tm);
  if (td.tower().lib == tm.tower().lib) {
    return canRise;
  }
  // A supplement raises a tower of any kind, as a chameleon merges with one.
  const TowerEffectsComponent& effects = TowerExtension::KindOf(_contexts, td).towerEffects();
  // Castling and joker are accepted even when `tm` can rise no further.
  return (canRise && (effects.IsEffect(TowerEffectType::CHAMELEON) ||
                      effects.IsEffect(TowerEffectType::SUPPLEMENT))) ||
         effects.IsEffect(TowerEffectType::CASTLING) || effects.IsEffect(TowerEffectType::JOKER);
}

void Bot::AddToMergeList(const GameEntity& td, const GameEntity& tm) {
  for (const auto [towerId, priority] : _data.botTowerPriorities.mergeList) {
    if (towerId != td.tower().lib->id) {
      continue;
    }
    // With `notUniteBelow` 2 and `lowUnitePriorityBelow` 5, ranks 0 to 2 do not merge, 3 and 4 go
    // to `maxPriority`, and 5 upwards go to the low list.
    if (priority <= _lib.notUniteBelow) {
      return;
    }
    const MergeTowers merge{priority, td.id().value, tm.id().value};
    if (priority < _lib.lowUnitePriorityBelow) {
      _data.mergeData.maxPriority.push_back(merge);
      continue;
    }
    // These are kept in the order of priority.
    List<MergeTowers>& low = _data.mergeData.lowPriority;
    // Goes in before the first entry of a larger rank, so equal ranks keep the order they were
    // found in. Into 5, 7, a second 5 goes at index 1, and an 8 finds no later entry and goes to
    // the end.
    const int later =
        low.FindIndex([&](const MergeTowers& other) { return other.priority > merge.priority; });
    low.Insert(later < 0 ? low.count() : later, merge);
  }
}

// Makes one merge, the front one of the list chosen, and does nothing when both are empty. The ids
// are looked up without a check, so the lists must come from this same move.
void Bot::MergeByPriority() {
  const MegreData& merges = _data.mergeData;
  const auto& best = merges.maxPriority.empty() ? merges.lowPriority : merges.maxPriority;
  if (!best.empty()) {
    TowerExtension::TowerDrag(_contexts, *Rules::FindById(_contexts, best.front().firstTower),
                              *Rules::FindById(_contexts, best.front().secondTower), _player, true);
  }
}

void Bot::UpdateBotUpgradeData() {
  List<AiTower>& upgrades = _data.towersToUpgrade.towers;
  upgrades.clear();
  // The list is in the order of priority already.
  for (const auto [towerId, priority] : _data.botTowerPriorities.upgradeList) {
    // Dereferencing `kind` relies on the deck still holding each kind it held when the ranks were
    // made.
    const Ref<TowerProgress> kind = Side::FindKind(_contexts, _player, towerId);
    if (priority > _lib.notUpgradeBelow && IsWorthGrading(*kind) &&
        (priority < _lib.lowUpgradePriorityBelow || MaxPriorUpdated())) {
      // Here `towerId` holds the kind's progress entity, not its library id as in the ranked
      // lists; `UpgradeByPriority` hands it on to `GradeUp` as such.
      upgrades.push_back({kind->entityID, priority});
    }
  }
}

// The side must be able to pay, the price must pass `CoeffCheck`, and a tower of the kind must
// stand on the field.
bool Bot::IsWorthGrading(const TowerProgress& kind) const {
  const ProgressEntity& progress = Rules::KindProgress(_contexts, kind.entityID);
  const auto isOfKind = [&](const GameEntity* tower) {
    return tower->tower().lib == kind.libTower;
  };
  return ProgressExtension::CanPayGrade(_contexts, progress, _player) &&
         CoeffCheck(progress.grade().value, Side::BuildCost(_contexts, _player)) &&
         towers().FindIndex(isOfKind) >= 0;
}

// Whether the grade is cheap enough beside the next build.
bool Bot::CoeffCheck(int grade, int buildCost) const {
  // With a coefficient of 0.5 and a grade cost of 100, the next build must cost at least 50.
  return _lib.UpgradeCoef(grade) * Rules::Globals(_contexts).GradeCost(grade) <= buildCost;
}

// False while a favourite of the deck is below `kFavouriteGrade`, whether or not a tower of it
// stands on the field. Kinds that the upgrade list lacks or cuts off do not count.
bool Bot::MaxPriorUpdated() const {
  for (const Ref<TowerProgress>& kind : deck()) {
    const List<AiTower>& ranked = _data.botTowerPriorities.upgradeList;
    const int index =
        ranked.FindIndex([&](const AiTower& entry) { return entry.towerId == kind->libTower->id; });
    const bool favourite = index >= 0 && ranked[index].towerPriority > _lib.notUpgradeBelow &&
                           ranked[index].towerPriority < _lib.lowUpgradePriorityBelow;
    if (favourite &&
        Rules::KindProgress(_contexts, kind->entityID).grade().value < kFavouriteGrade) {
      return false;
    }
  }
  return true;
}

void Bot::UpgradeByPriority() {
  ProgressExtension::GradeUp(_contexts, _data.towersToUpgrade.towers.front().towerId, _player);
}

}  // namespace

void AiSystem::Execute() {
  // A single-player battle stops both sides here, the local one too when `AutoBattle` is on.
  if (!Rules::IsRunning(_contexts) || !NetworkExtension::IsMaster(_contexts) ||
      _contexts.game.isSinglePlayer()) {
    return;
  }
  AiComponent& clock = _contexts.game.ai();
  clock.time += Rules::Delta(_contexts);
  // A long frame can hold several moves. The surplus counts towards the next one: a time of 2.1
  // against a step of 2 leaves 0.1. Steps of 0 would keep this loop from ending.
  while (clock.time >= clock.step) {
    const LibBot& lib = *Rules::Library(_contexts).bot;
    lib.CheckThinkTimes();
    for (const bool player : kSides) {
      if (Plays(player)) {
        Bot(_contexts, player).UpdateAI();
      }
    }
    clock.time -= clock.step;
    clock.step = RandomExtension::RandomRange(_contexts, lib.minThinkTime, lib.maxThinkTime);
  }
}

bool AiSystem::Plays(bool player) const {
  if (player) {
    return _contexts.global.hasAutoBattle() && _contexts.global.autoBattle().value;
  }
  const NetworkContext& network = _contexts.network;
  return network.hasNetworkBattleMode() &&
         network.networkBattleMode().value == NetworkBattleMode::BOT &&
         !_contexts.progress.isLockEnemy();
}

}  // namespace qx
