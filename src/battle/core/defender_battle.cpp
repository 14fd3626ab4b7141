/*
 * Keeps the defender's figures in step with the siege's waves: it stands a defender up with its
 * escorts, takes one figure out for a wave that starts, plays the summon with its portal, and
 * rebuilds the same picture after a rejoin. The current defender's index lives in the progress
 * context, the figures and running summons in the game context. `NextWaveDefender` queues a summon
 * by entity ids, and `UpdateSummons` carries it on frame by frame. `RestoreDefender`, `Standing`
 * and `OpenPortal` instead derive the picture from the wave index, so their arithmetic has to
 * agree with what `NextWaveDefender` does.
 */
#include "battle/core/defender_battle.h"

#include "battle/core/angles.h"
#include "battle/core/board.h"
#include "battle/core/effects.h"
#include "battle/core/side.h"
#include "battle/core/towers.h"
#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_monster.h"
#include "data/battle/library_data.h"
#include "data/player/tower_profile.h"

namespace qx::DefenderBattleExtension {
namespace {

constexpr Vec2Int kDefenderCell{FieldGrid::kWidth / 2, 0};
constexpr int kSuiteFirstAngle = -90;
constexpr int kSuiteArc = 270;
constexpr float kFacingPlayer = 180;
constexpr Vec2 kFigureOffset{0, -0.1f};
constexpr float kFadeTime = 1;

// `Summon::Advance` moves on by incrementing the step, so the steps play in the order listed here
// and `kDone` has to stay last.
enum SummonStep { kLeadIn, kTurn, kBeforePortal, kAfterPortal, kTurnBack, kDone };
constexpr float kLeadInTime = 1;
constexpr float kPortalPause = 0.5f;
constexpr float kPauseWithoutMob = 1;
constexpr float kTurnBackTime = 1;

GameEntity* IfPresent(GameEntity* entity) {
  return entity && !entity->isDestroyed() ? entity : nullptr;
}

// A figure that is already dying keeps its own clock: a second call neither restarts the fade nor
// adds another death.
void FadeOut(GameEntity* figure) {
  if (IfPresent(figure) && !figure->hasDeath()) {
    figure->AddDeath(kFadeTime);
  }
}

// Absent before the first defender and after the last.
Ref<LibDefender> CurrentLib(const Contexts& contexts) {
  const List<Ref<DefenderProfile>>& defenders = contexts.progress.siege().defenders;
  const int index = contexts.progress.currentDefender().value;
  // `kNoDefenderYet` is -1 and the place past the last equals the count; neither is a valid index,
  // so both give null.
  return defenders.hasIndex(index) ? defenders[index]->lib : nullptr;
}

GameEntity& CreateDefenderMob(Contexts& contexts, int monsterId, Vec2 position) {
  const Ref<LibMonster> lib = Rules::Library(contexts).GetMonster(monsterId);
  Check(lib != nullptr, "A defender names monster {}, which does not exist", monsterId);
  GameContext& game = contexts.game;
  GameEntity& mob = game.CreateEntity();
  mob.AddMonster(lib);
  mob.SetVisible(true);
  mob.SetNeutralMonster(true);
  mob.AddHealth(kFigureHealth, kFigureHealth, kFigureHealth);
  mob.AddPosition(position);
  // A new figure starts at scale 0; `RestoreDefender` sets 1 where it has to stand at full size at
  // once.
  mob.AddScale(0);
  mob.AddRotation(kFacingPlayer);
  mob.AddMoveDelta(kFigureOffset);
  mob.AddMoveTrigger(false, 0);
  mob.AddMonsterEffectState(MonsterEffectState::NONE);
  mob.AddMonsterLogicState(lib->logicUpdateType, -1, 0,
                           MonsterLogicState::CreateStates(lib->logics));
  mob.AddHolidayView(game.hasHolidayGame() ? game.holidayGame().type : HolidayType::NONE);
  return mob;
}

void CreateOnMobEffect(Contexts& contexts, GameEntity* mob, const LibDefender& lib, bool setDeath) {
  if (!IfPresent(mob)) {
    return;
  }
  EffectExtension::CreateEffect(contexts, StringHash(lib.onSuiteEffectAsset), kNoId,
                                mob->position().value);
  if (setDeath) {
    // Replaced rather than added, because a boss wave's figure can already be dying:
    // `NextDefender` has let `CleanDefender` fade it while its summon was still running.
    mob->ReplaceDeath(kFadeTime);
  }
}

// Open for `seconds`: a wave's length from the moment of its summon.
void CreatePortalEffect(Contexts& contexts, const LibDefender& lib, float seconds) {
  GameEntity* portal = EffectExtension::CreateEffect(contexts, StringHash(lib.portalEffectAsset),
                                                     kNoId, Side::PathPoint(contexts, true, 0));
  // The scale is the inverse of the time, so a wave of 20 seconds plays the effect at 0.05. The
  // test also keeps a zero length out of the division.
  if (portal && seconds > 0) {
    portal->AddEffectTimeScale(1 / seconds);
  }
}

// Half the summon animation of the defender, not of the escort. `Summon` and `RestorePortal` both
// use it, so that they reckon with the same moment for the portal.
float TurnTime(const Contexts& contexts, const LibDefender& lib) {
  return Rules::Library(contexts).GetMonster(lib.monsterId)->summonAnimDuration / 2;
}

// Does not remove the component: `hasDefender` stays true after the last defender has left, with
// the fading figure still in `self`.
void CleanDefender(Contexts& contexts) {
  if (!contexts.game.hasDefender()) {
    return;
  }
  DefenderComponent& shown = contexts.game.defender();
  for (GameEntity* escort : shown.suite) {
    FadeOut(escort);
  }
  // Emptied so that no later wave can send an escort that is already fading.
  shown.suite.clear();
  FadeOut(shown.self);
}

void ShowDefender(Contexts& contexts, const LibDefender& lib) {
  // The old figures are reached through the component, so their fade has to begin before
  // `ReplaceDefender` overwrites it.
  CleanDefender(contexts);
  const auto appear = [&](int monsterId, Vec2 position) -> GameEntity& {
    GameEntity& mob = CreateDefenderMob(contexts, monsterId, position);
    CreateOnMobEffect(contexts, &mob, lib, false);
    return mob;
  };
  const Vec2 center = TowerExtension::EFPosToWPos(contexts, kDefenderCell) -
                      Vec2{0, Rules::Globals(contexts).cellSize.y / 2};
  GameEntity& self = appear(lib.monsterId, center);

  List<EntityRef<GameEntity>> suite;
  // Angles run from the positive y axis, and each escort stands one unit from the centre. Five
  // escorts step by 270 / 6 = 45 degrees, from -90 to -270: offsets (-1, 0), then through (0, -1),
  // to (1, 0). The division is in whole degrees, so three escorts step by 67.
  int degrees = kSuiteFirstAngle;
  for (const Ref<LibDefenderSuite>& escort : lib.suite) {
    const float angle = static_cast<float>(degrees) * kDegToRad;
    suite.push_back(appear(escort->monsterId, center + Vec2{std::sin(angle), std::cos(angle)}));
    degrees -= kSuiteArc / (lib.suite.count() + 1);
  }
  contexts.game.ReplaceDefender(self, suite);
}

// Past the last defender, the beaten one leaves the board all the same.
void SelectDefender(Contexts& contexts, int index) {
  // Written first, because `CurrentLib` reads the index back from the context.
  contexts.progress.ReplaceCurrentDefender(index);
  if (const Ref<LibDefender> lib = CurrentLib(contexts)) {
    ShowDefender(contexts, *lib);
  } else {
    CleanDefender(contexts);
  }
}

void NextDefender(Contexts& contexts) {
  SelectDefender(contexts, contexts.progress.currentDefender().value + 1);
}

// A wave sends the middle escort, which leaves the suite.
template <class Escort>
Escort TakeMiddle(List<Escort>& suite) {
  // Needs a list that is not empty; both callers test for that. Five escorts leave in the order 2,
  // 3, 1, 4, 0 of their first positions. `Standing` runs this on monster ids and the client on
  // figures, so both lose the same escort.
  const int middle = suite.count() / 2;
  Escort escort = suite[middle];
  suite.RemoveAt(middle);
  return escort;
}

// The defender itself for its boss wave; else the middle escort.
GameEntity* GetSuiteMob(DefenderComponent& shown, bool isBossWave) {
  if (isBossWave) {
    return shown.self;
  }
  // Not a plain getter: the escort is out of the suite afterwards, so `CleanDefender` no longer
  // fades it and its summon decides when it goes. With no escort left the wave has no figure, and
  // its summon takes the shorter timing.
  return shown.suite.empty() ? nullptr : TakeMiddle(shown.suite).get();
}

struct Place {
  int defender = 0;
  // Of the defender's own.
  int wavesPlayed = 0;
};

// The defender whose waves hold `waveIndex`: the number of defenders past the last wave.
Place PlaceOf(const List<Ref<DefenderProfile>>& defenders, int waveIndex) {
  // With defenders of 3 and 4 waves, index 4 gives defender 1 with 1 wave played, and index 7
  // gives defender 2, which is past the last.
  Place place{.wavesPlayed = waveIndex};
  while (defenders.hasIndex(place.defender) &&
         place.wavesPlayed >= defenders[place.defender]->lib->waves.count()) {
    place.wavesPlayed -= defenders[place.defender++]->lib->waves.count();
  }
  return place;
}

// As the waves leave it: a running wave has sent its figure, and after the defender itself has led
// its boss wave the next one stands.
Place PlaceShown(const Contexts& contexts, int waveIndex) {
  const ProgressContext& progress = contexts.progress;
  const List<Ref<DefenderProfile>>& defenders = progress.siege().defenders;
  const Place place = PlaceOf(defenders, waveIndex);
  const List<Ref<LibBattleWave>>& waves = Rules::Battle(contexts).waves;
  // While the battle waits, the wave at this index has not sent its figure yet, so the place
  // stands uncorrected.
  if (progress.battleWaitMonsters().value || !waves.hasIndex(waveIndex) ||
      !defenders.hasIndex(place.defender)) {
    return place;
  }
  // If defender 0 has three waves and the third is its boss, index 1 running gives {0, 2} and
  // index 2 running gives {1, 0}. The second agrees with `PlaceOf` for index 3 because the boss
  // wave is the last of its defender's.
  return waves[waveIndex]->boss ? Place{.defender = place.defender + 1}
                                : Place{place.defender, place.wavesPlayed + 1};
}

// The defender whose running wave has opened its portal; none between the waves.
const LibDefender* PortalOpener(const Contexts& contexts, int waveIndex) {
  const ProgressContext& progress = contexts.progress;
  const List<Ref<DefenderProfile>>& defenders = progress.siege().defenders;
  // `PlaceOf`, not `PlaceShown`: during a boss wave the board already shows the next defender, but
  // the portal belongs to the one that led the wave.
  const int defender = PlaceOf(defenders, waveIndex).defender;
  const bool runs =
      !progress.battleWaitMonsters().value && Rules::Battle(contexts).waves.hasIndex(waveIndex);
  return runs && defenders.hasIndex(defender) ? defenders[defender]->lib.get() : nullptr;
}

// A running wave's portal stays open for the rest of the time that its summon gave it: the wave's
// length from the moment that the portal opened, after the lead-in, the turn and the pause.
void RestorePortal(Contexts& contexts, int waveIndex) {
  const LibDefender* lib = PortalOpener(contexts, waveIndex);
  if (!lib) {
    return;
  }
  // With a turn of 0.5 the portal opens at 1 + 0.5 + 0.5 = 2 seconds. A wave of 20 seconds that
  // has run for 12 then leaves 20 + 2 - 12 = 10.
  const float opensAt = kLeadInTime + TurnTime(contexts, *lib) + kPortalPause;
  const float rest = Rules::Battle(contexts).waves[waveIndex]->duration + opensAt -
                     contexts.progress.battleWave().waveTime;
  if (rest > 0) {
    CreatePortalEffect(contexts, *lib, rest);
  }
}

int IdOf(const GameEntity* entity) {
  return entity ? entity->id().value : kNoId;
}

// One frame of a summon. Its figures may be gone at any moment: what concerns them is then left
// out.
class Summon {
 public:
  // The ids are looked up anew each frame, since an entity may be destroyed between two frames; a
  // missing one becomes null.
  Summon(Contexts& contexts, DefenderSummon& state)
      : _contexts(contexts),
        _state(state),
        _defender(IfPresent(Rules::FindById(contexts, state.defenderId))),
        _mob(IfPresent(Rules::FindById(contexts, state.mobId))) {}

  void Advance(float delta) {
    _state.time += delta;
    // Time left over from a step goes into the next, so a long frame can end several steps and
    // still run each one's `EndStep`. At 0.9 seconds into the lead-in, a frame of 0.3 ends it and
    // starts the turn at 0.2.
    while (_state.step != kDone) {
      const float duration = StepDuration();
      const bool over = _state.time >= duration;
      // A step of length 0 counts as over at once, so its length is not divided by.
      Animate(over ? 1 : _state.time / duration);
      if (!over) {
        return;
      }
      _state.time -= duration;
      EndStep();
      ++_state.step;
    }
  }

 private:
  float StepDuration() const {
    // Asks the stored id, not `_mob`: a figure that vanishes midway must not change the length of
    // the steps.
    const bool hasMob = _state.mobId != kNoId;
    const float turnTime = TurnTime(_contexts, *_state.lib);
    switch (_state.step) {
      case kLeadIn:
        return kLeadInTime;
      case kTurn:
        return hasMob ? turnTime : 0;
      case kBeforePortal:
        return kPortalPause;
      case kAfterPortal:
        return hasMob ? kPortalPause + turnTime : kPauseWithoutMob;
      default:
        // After a boss wave there is nothing to turn back, as the defender itself was the figure
        // sent.
        return _state.wave->boss ? 0 : kTurnBackTime;
    }
  }

  void Animate(float share) {
    if (_state.step == kTurn && _mob) {
      TurnToward(_mob->position().value, share);
    } else if (_state.step == kTurnBack && !_state.wave->boss) {
      TurnToward(Side::Anchor(_contexts, true), share);
    }
  }

  void TurnToward(Vec2 target, float share) {
    if (_defender) {
      const float angle = FacingAngle(target - _defender->position().value);
      // Starts from the current rotation, not from where the step began, so the shares compound:
      // 0.25 and then 0.5 cover 62.5% of the way. The final share of 1 lands on the target.
      _defender->ReplaceRotation(LerpAngle(_defender->rotation().value, angle, share));
    }
  }

  void EndStep() {
    // `kAfterPortal` has no action of its own; it merely holds the pose before the turn back.
    switch (_state.step) {
      case kLeadIn:
        return SetTrigger(1);
      case kTurn:
        return CreateOnMobEffect(_contexts, _mob, *_state.lib, true);
      case kBeforePortal:
        return CreatePortalEffect(_contexts, *_state.lib, _state.wave->duration);
      case kTurnBack:
        return SetTrigger(0);
    }
  }

  void SetTrigger(int value) {
    if (_defender) {
      _defender->ReplaceDefenderSummonTrigger(value);
    }
  }

  Contexts& _contexts;
  DefenderSummon& _state;
  GameEntity* _defender;
  GameEntity* _mob;
};

}  // namespace

void NextWaveDefender(Contexts& contexts) {
  ProgressContext& progress = contexts.progress;
  if (!progress.hasSiege()) {
    return;
  }
  // The first comes with the first wave; past the last, none comes.
  if (!contexts.game.hasDefender() &&
      progress.currentDefender().value < progress.siege().defenders.count()) {
    NextDefender(contexts);
  }
  const List<Ref<LibBattleWave>>& waves = Rules::Battle(contexts).waves;
  const int waveIndex = progress.battleWave().waveIndex;
  const Ref<LibDefender> lib = CurrentLib(contexts);
  if (!waves.hasIndex(waveIndex) || !lib) {
    return;
  }
  const Ref<LibBattleWave>& wave = waves[waveIndex];
  DefenderComponent& shown = contexts.game.defender();
  // Has to come before `NextDefender` below, which would put the next defender's figures in the
  // place of this wave's.
  const int mobId = IdOf(GetSuiteMob(shown, wave->boss));
  // The summon carries its own `lib` and `wave`, because a boss wave moves the current defender on
  // within this same call.
  contexts.game.summons.push_back({.step = kLeadIn,
                                   .holderId = IdOf(contexts.game.defenderEntity()),
                                   .defenderId = IdOf(shown.self),
                                   .mobId = mobId,
                                   .lib = lib,
                                   .wave = wave});

  // Its listeners show the wave's defender again.
  progress.ReplaceCurrentDefender(progress.currentDefender().value);
  if (wave->boss) {
    NextDefender(contexts);
  }
}

void UpdateSummons(Contexts& contexts) {
  List<DefenderSummon>& summons = contexts.game.summons;
  // A summon that ends in this frame stays listed until the next call, which drops it before
  // anything advances.
  summons.RemoveAll([&](const DefenderSummon& summon) {
    return summon.step == kDone || !IfPresent(Rules::FindById(contexts, summon.holderId));
  });
  for (DefenderSummon& summon : summons) {
    Summon(contexts, summon).Advance(Rules::FrameDelta(contexts));
  }
}

void ReadyDefender(Contexts& contexts) {
  // Once `NextWaveDefender` or `RestoreDefender` has set an index, this test fails, so a repeated
  // READY does not send a second figure.
  if (contexts.progress.hasSiege() && contexts.progress.currentDefender().value == kNoDefenderYet) {
    NextWaveDefender(contexts);
  }
}

void RestoreDefender(Contexts& contexts, int waveIndex) {
  if (!contexts.progress.hasSiege()) {
    return;
  }
  const Place place = PlaceShown(contexts, waveIndex);
  SelectDefender(contexts, place.defender);
  // Comes before the return below: while the last defender's boss wave runs, no defender is left
  // to show, yet its portal is still open.
  RestorePortal(contexts, waveIndex);
  if (!CurrentLib(contexts)) {
    return;
  }
  for (int sent = 0; sent < place.wavesPlayed; ++sent) {
    if (GameEntity* escort = GetSuiteMob(contexts.game.defender(), false)) {
      // `SelectDefender` has put up the whole suite, so the escorts already sent are taken out
      // again in the order of the waves. A death time of 0 spares them the fade.
      escort->ReplaceDeath(0);
    }
  }
  // What stood on the board before the rejoin stands there at once, as it was.
  const auto standAsItWas = [](GameEntity* figure) {
    if (IfPresent(figure) && !figure->hasDeath()) {
      figure->SetRestored(true);
      figure->ReplaceScale(1);
    }
  };
  DefenderComponent& shown = contexts.game.defender();
  standAsItWas(shown.self);
  for (GameEntity* escort : shown.suite) {
    standAsItWas(escort);
  }
}

bool IsStanding(const Contexts& contexts, const GameEntity& figure) {
  if (!contexts.game.hasDefender()) {
    return false;
  }
  const DefenderComponent& shown = contexts.game.defender();
  // Compares identity, not monster kind, since two escorts may be of the same monster. A sent
  // escort fails because `TakeMiddle` has removed it from the suite.
  return shown.self.get() == &figure ||
         std::ranges::any_of(shown.suite, [&](const EntityRef<GameEntity>& escort) {
           return escort.get() == &figure;
         });
}

StandingDefender Standing(const Contexts& contexts) {
  const List<Ref<DefenderProfile>>& defenders = contexts.progress.siege().defenders;
  const Place place = PlaceShown(contexts, contexts.progress.battleWave().waveIndex);
  StandingDefender standing{.index = place.defender};
  if (!defenders.hasIndex(place.defender)) {
    return standing;
  }
  const LibDefender& lib = *defenders[place.defender]->lib;
  List<int> suite;
  for (const Ref<LibDefenderSuite>& escort : lib.suite) {
    suite.push_back(escort->monsterId);
  }
  // Repeats on ids what `RestoreDefender` does with figures. With escorts 11, 12, 13 and two waves
  // sent, 12 and then 13 leave, and 11 remains.
  for (int sent = 0; sent < place.wavesPlayed && !suite.empty(); ++sent) {
    TakeMiddle(suite);
  }
  standing.figures.push_back(lib.monsterId);
  std::ranges::copy(suite, std::back_inserter(standing.figures));
  return standing;
}

String OpenPortal(const Contexts& contexts) {
  const LibDefender* opener = PortalOpener(contexts, contexts.progress.battleWave().waveIndex);
  return opener ? opener->portalEffectAsset : String();
}

}  // namespace qx::DefenderBattleExtension
