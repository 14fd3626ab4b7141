// What each kind of logic state does. A state keeps its elapsed time in `value1`, and in `value2`
// and `value3` the timers of the moments at which it acts.
#include <array>

#include "battle/combat/monster_extension.h"
#include "battle/combat/monster_logic.h"
#include "battle/combat/monster_wave_system.h"
#include "battle/combat/status_effects.h"
#include "battle/core/board.h"
#include "battle/core/effects.h"
#include "battle/core/network_extension.h"
#include "battle/core/side.h"
#include "battle/core/tower_operations.h"
#include "battle/core/towers.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_monster.h"
#include "data/battle/library_data.h"
#include "engine/math/scalar.h"

namespace qx::MonsterLogic {
namespace {

// Its number goes straight into the attack trigger, 0 for kAttack and 1 for kSkill, so the order
// of the two matters.
enum class Animation { kAttack, kSkill };

// How quickly a monster turns to the board and back, in shares of the angle left over the turn's
// time.
constexpr float kTurnRate = 5;
constexpr float kTierDownDelay = 0.2f;
// The share of its turn-back time by which a shake's wave shows before the towers move.
constexpr float kShakeLead = 0.1f;
// Keeps the wave indices of summoned monsters apart from those of the waves.
constexpr int kSummonWaveIndex = -100000;

// The step along one axis that leads from `from` toward `to`. A diagonal counts as vertical.
Vec2Int CalcDirection(Vec2 from, Vec2 to) {
  // The vector points from the target back to the start, which is why the signs below are
  // reversed. From (3, 1) to (0, 0) the x part is larger and positive, so the step is (-1, 0).
  const Vec2 away = (from - to).normalized();
  if (std::abs(away.x) > std::abs(away.y)) {
    return {away.x > 0 ? -1 : 1, 0};
  }
  return {0, away.y > 0 ? -1 : 1};
}

int Wrap(int coordinate, int size) {
  // The remainder of a negative number is negative in C++, so the size is added before a second
  // one: with size 5, -1 becomes 4 and 7 becomes 2.
  return (coordinate % size + size) % size;
}

// One state of one monster in this frame. Each action gives whether the state runs on.
class StateRun {
 public:
  StateRun(Contexts& contexts, GameEntity& monster, MonsterLogicState& state)
      : _contexts(contexts),
        _monster(monster),
        _state(state),
        _lib(*state.lib),
        _delta(Rules::Delta(contexts)),
        _player(monster.isPlayer()),
        _master(NetworkExtension::IsMaster(contexts)) {}

  void Start();
  bool Update();
  // What a state that a snapshot catches midway shows again: the trail of a dash, for its rest.
  void ShowAgain();

 private:
  void StartSummon();
  void StartDash();

  bool Walk();
  bool Dash();
  bool SilenceTowers();
  bool DestroyTowers();
  bool RandomizeTowers();
  bool LowerTiers();
  bool LowerGrades();
  bool Shake();
  void ShiftTowers(int cells);
  bool Summon();
  bool Heal();
  bool Cleanse();
  bool EmitAntiCrit();
  bool EmitInstakillImmunity();
  bool EmitSpeedup();
  void BreakFree();
  bool RunRandomBranch();
  int ChooseBranch();

  // The state's first parameters: `const auto [duration, time] = Parameters<2>()`.
  template <std::size_t kCount>
  std::array<float, kCount> Parameters() const {
    // The names in a binding follow the order of the library's parameters, so leaving one out
    // shifts the meaning of those behind it.
    std::array<float, kCount> values;
    for (std::size_t i = 0; i < kCount; ++i) {
      values[i] = _lib.parameter(i);
    }
    return values;
  }
  int Effect(int position) const { return StringHash(_lib.stringParameter(position)); }
  // 0, which shows nothing, for a name that is missing or empty.
  int OptionalEffect(int position) const {
    const String name = _lib.optionalStringParameter(position);
    return name.empty() ? 0 : StringHash(name);
  }
  // A siege boss has its own strength for the `skill` variant of a logic.
  float Strength(MonsterLogicType skill, float usual) const {
    // The monster's own value counts only in the `skill` variant: a plain DASH or HEAL keeps the
    // library's number even if the monster has one.
    const bool own = _lib.type == skill && _monster.hasMonsterLogicSkillValue();
    return own ? _monster.monsterLogicSkillValue().value : usual;
  }

  // Turns false once `Lasts` has added a frame, so an action has to ask this before it calls
  // `Lasts`.
  bool IsFirstUpdate() const { return _state.value1 == 0; }
  // Adds the frame to the elapsed time.
  bool Lasts(float duration) { return (_state.value1 += _delta) < duration; }
  // Adds the frame to a timer, which fires at `time` and then once every `period`.
  bool Fires(float& timer, float time, float period) const {
    // Callers pass the state's duration as the period to act once. With `time` 0.5 and a period of
    // 2, the timer fires at 0.5 and drops to about -1.5; it would need 2 more seconds, and the
    // state has 1.5 left.
    timer += _delta;
    if (timer < time) {
      return false;
    }
    timer -= period;
    return true;
  }

  void Play(Animation animation) { _monster.ReplaceAttackTrigger(static_cast<int>(animation), 1); }
  GameEntity* Show(int effect) { return EffectExtension::ShowAt(_contexts, effect, _monster); }
  GameEntity* ShowLinked(int effect, Vec2 position) {
    return EffectExtension::CreateEffectWithRotationLinked(_contexts, effect, _monster.id().value,
                                                           position);
  }
  void SendToBoard(int effect) {
    if (GameEntity* shown = Show(effect)) {
      shown->AddToPosition(anchor());
    }
  }
  // Toward the board for the first `turnTime`, and back to the path from `backFrom` on.
  void FaceBoard(float turnTime, float backFrom, float backTime) {
    // Reads the elapsed time, so callers run `Lasts` first. A `turnTime` of 0 skips this branch
    // and its division. With frames of 0.02 and a turn of 0.5, each frame closes 0.02 / 0.5 * 5 =
    // 0.2 of the angle left.
    if (_state.value1 < turnTime) {
      TurnToward(_monster, anchor(), _delta / turnTime * kTurnRate);
    } else if (_state.value1 > backFrom) {
      TurnToPath(_contexts, _monster, backTime > 0 ? _delta / backTime * kTurnRate : 1);
    }
  }

  Vec2 anchor() const { return Side::Anchor(_contexts, _player); }
  // A copy, because what is done to a tower refills the shared list.
  List<GameEntity*> towers() const { return TowerExtension::GetTowers(_contexts, _player); }
  // Draws up to `count` different towers.
  template <class Hit>
  void HitAtRandom(List<GameEntity*> candidates, int count, Hit hit) {
    // The list is this function's own copy, so taking a hit tower out of it rules out a second hit
    // and leaves the caller's list alone. With 3 candidates and a count of 5, it hits 3 and stops.
    for (; count > 0 && !candidates.empty(); --count) {
      const int index = RandomExtension::RandomRange(_contexts, 0, candidates.count());
      hit(*candidates[index]);
      candidates.RemoveAt(index);
    }
  }

  Contexts& _contexts;
  GameEntity& _monster;
  MonsterLogicState& _state;
  const LibMonsterLogic& _lib;
  float _delta;
  bool _player;
  bool _master;
};

// After its start delay a speed-up aura is on and off by turns.
bool IsSpeedupActive(const LibMonsterLogic& lib, float elapsed) {
  // With a delay of 2, 3 seconds on and 1 off, the aura is on after 2 and up to 5, then off until
  // 6. At 5.5 the remainder is 3.5, which is above 3.
  const float startDelay = lib.parameter(3);
  const float activeTime = lib.parameter(4);
  return elapsed > startDelay &&
         std::fmod(elapsed - startDelay, activeTime + lib.parameter(5)) <= activeTime;
}

void SetWalking(GameEntity& monster, bool walking) {
  monster.ReplaceMoveTrigger(walking, 0);
  monster.SetMove(walking);
}

void StateRun::Start() {
  // The server's choice may have come before the client reaches the state.
  if (_master || !_state.isServerSide) {
    _state.Reset();
  }
  // Only kinds that act on entry are listed. A tier loss, a grade loss and a shake play their
  // animation in their first update instead.
  switch (_lib.type) {
    using enum MonsterLogicType;
    case MOVE:
    case CD_MOVE:
      return SetWalking(_monster, true);
    case TOWER_DESTROY:
      return Play(Animation::kSkill);
    case TOWER_RANDOMIZE:
    case HEAL:
    case HEAL_SKILL:
    case CLEAR:
      return Play(Animation::kAttack);
    case MONSTER_SPAWN:
      return StartSummon();
    case DASH:
    case DASH_SKILL:
      return StartDash();
    default:
      return;
  }
}

void StateRun::StartSummon() {
  const bool animated = _lib.parameter(4) > 0;
  if (animated) {
    Play(Animation::kAttack);
    Show(OptionalEffect(0));
  }
  EffectExtension::CreateEffect(_contexts, OptionalEffect(1), kNoId,
                                Side::PathPoint(_contexts, _player, 0));
}

void StateRun::StartDash() {
  SetWalking(_monster, true);
  Play(Animation::kSkill);
  if (GameEntity* trail = ShowLinked(OptionalEffect(0), _monster.position().value)) {
    // The longer the dash, the slower its trail: a dash of 4 seconds gives a scale of 0.25.
    trail->AddEffectTimeScale(1 / _lib.parameter(0));
  }
}

void StateRun::ShowAgain() {
  const bool dashing =
      _lib.type == MonsterLogicType::DASH || _lib.type == MonsterLogicType::DASH_SKILL;
  if (!dashing || IsFirstUpdate()) {
    return;
  }
  const float left = _lib.parameter(0) - _state.value1;
  if (left <= 0) {
    return;
  }
  if (GameEntity* trail = ShowLinked(OptionalEffect(0), _monster.position().value)) {
    // Fitted to the rest, not the whole: a dash of 4 seconds caught at 3 has 1 left, so the scale
    // is 1 and not 0.25.
    trail->AddEffectTimeScale(1 / left);
  }
}

bool StateRun::Update() {
  switch (_lib.type) {
    using enum MonsterLogicType;
    case MOVE:
    case CD_MOVE:
      return Walk();
    case DELAY:
      return Lasts(_lib.parameter(0));
    case SILENCE:
      return SilenceTowers();
    case TOWER_DESTROY:
      return DestroyTowers();
    case TOWER_RANDOMIZE:
      return RandomizeTowers();
    case TOWER_TIER_DOWN:
      return LowerTiers();
    case MONSTER_SPAWN:
      return Summon();
    case DASH:
    case DASH_SKILL:
      return Dash();
    case HEAL:
    case HEAL_SKILL:
      return Heal();
    case CLEAR:
      return Cleanse();
    case VP_ABSORB:
      return LowerGrades();
    case SHAKE_VERTICAL:
    case SHAKE_HORIZONTAL:
    case SHAKE_DEPEND_POS:
      return Shake();
    case AURA_ANTI_CRIT:
      return EmitAntiCrit();
    case AURA_INSTAKILL_IMMUNITY:
      return EmitInstakillImmunity();
    case AURA_SPEEDUP:
      return EmitSpeedup();
    case RANDOM_LOGIC:
      return RunRandomBranch();
    case INVULNERABILITY:
      // The flag takes the answer of `Lasts`, so the update that reaches the duration clears it
      // and ends the state at once.
      _monster.SetInvulnerable(Lasts(_lib.parameter(0)));
      return _monster.isInvulnerable();
    case PRIORITY_TARGET:
      _monster.SetPriorityTarget(Lasts(_lib.parameter(0)));
      return _monster.isPriorityTarget();
  }
  // A kind without a case above has no end of its own; in `UpdateLogic` only its condition can
  // stop it.
  return true;
}

bool StateRun::Walk() {
  // Time counts only when the move succeeds, so a monster that is kept from moving still has the
  // rest of its walk ahead.
  if (TryMoveMonster(_contexts, _monster, CalcSpeed(_contexts, _monster))) {
    _state.value1 += _delta;
  }
  const bool ownCooldown =
      _lib.type == MonsterLogicType::CD_MOVE && _monster.hasMonsterLogicCdModificator();
  return _state.value1 <
         (ownCooldown ? _monster.monsterLogicCdModificator().value : _lib.parameter(0));
}

bool StateRun::Dash() {
  const auto [duration, factor] = Parameters<2>();
  // An own strength takes the place of the factor and does not multiply it: speed 1.2 and factor 3
  // give 3.6, and an own strength of 4 gives 4.8. Unlike in `Walk`, the time runs on whatever the
  // move does.
  MonsterMove(_contexts, _monster,
              Strength(MonsterLogicType::DASH_SKILL, factor) * CalcSpeed(_contexts, _monster));
  return Lasts(duration);
}

bool StateRun::SilenceTowers() {
  const auto [duration, turnTime, backTime, count, silenceTime, delay] = Parameters<6>();
  const bool running = Lasts(duration);
  FaceBoard(turnTime, duration - backTime, backTime);
  if (Fires(_state.value2, turnTime, duration)) {
    Play(Animation::kAttack);
  }
  // `Fires` stands to the left of the master test, so the timer also advances on a client; only
  // the draw is the master's.
  if (Fires(_state.value3, silenceTime, duration) && _master) {
    const auto unsilenced = GameMatcher::AllOf(GameMatcher::Tower, Side::Flag(_player))
                                .NoneOf(GameMatcher::Silence, GameMatcher::Destroyed);
    HitAtRandom(_contexts.game.GetGroup(unsilenced).GetEntities(), TruncToInt(count),
                [&](GameEntity& tower) {
                  ProgressExtension::TowerDelaySilence(_contexts, &_monster, tower, delay,
                                                       Effect(0));
                });
  }
  return running;
}

bool StateRun::DestroyTowers() {
  const auto [duration, time, count, delay] = Parameters<4>();
  if (Fires(_state.value2, time, duration) && _master) {
    HitAtRandom(towers(), TruncToInt(count), [&](GameEntity& tower) {
      ProgressExtension::TowerDelayDestroy(_contexts, &_monster, tower, delay, 0, Effect(0));
    });
  }
  return Lasts(duration);
}

bool StateRun::RandomizeTowers() {
  const auto [duration, time, count, effectTime] = Parameters<4>();
  if (Fires(_state.value2, time, duration) && _master) {
    HitAtRandom(towers(), TruncToInt(count), [&](GameEntity& tower) {
      // Drawn anew for each tower from its side's deck, so several towers may get the same kind.
      const auto kind = RandomExtension::Pick(_contexts, Side::Deck(_contexts, _player));
      ProgressExtension::TowerChangeType(_contexts, tower, kind, 0, _player);
    });
  }
  if (Fires(_state.value3, effectTime, duration)) {
    SendToBoard(OptionalEffect(0));
  }
  return Lasts(duration);
}

bool StateRun::LowerTiers() {
  const auto [duration, time, share] = Parameters<3>();
  if (IsFirstUpdate()) {
    Play(Animation::kAttack);
    ShowLinked(Effect(0), anchor());
  }
  const bool running = Lasts(duration);
  FaceBoard(time, time, time);
  if (Fires(_state.value2, time, duration) && _master) {
    const List<GameEntity*> all = towers();
    // Rounded up, so that a share above 0 takes at least one tower if there is one: 0.25 of 9
    // towers is 2.25, which makes 3.
    HitAtRandom(all, CeilToInt(share * all.count()), [&](GameEntity& tower) {
      // There is no tier below 0, so a tower there is destroyed; a tower of tier 3 goes to tier 2.
      if (const int tier = tower.tier().value; tier == 0) {
        ProgressExtension::TowerDelayDestroy(_contexts, &_monster, tower, kTierDownDelay,
                                             EffectHashes::kUnseen, Effect(1));
      } else {
        ProgressExtension::TowerDelayChangeTier(_contexts, &_monster, tower, kTierDownDelay,
                                                EffectHashes::kUnseen, Effect(1), tier - 1);
      }
    });
  }
  return running;
}

bool StateRun::LowerGrades() {
  const auto [duration, time] = Parameters<2>();
  if (IsFirstUpdate()) {
    Play(Animation::kSkill);
  }
  if (Fires(_state.value2, time, duration) && _master) {
    // Lowers the kinds of the side's deck, not single towers, so a kind with no tower on the board
    // is hit as well.
    for (const Ref<TowerProgress>& kind : Side::Deck(_contexts, _player)) {
      ProgressExtension::GradeDown(_contexts, kind->entityID, _player);
    }
  }
  return Lasts(duration);
}

bool StateRun::Shake() {
  const auto [duration, time, backTime, shift] = Parameters<4>();
  if (IsFirstUpdate()) {
    Play(Animation::kAttack);
  }
  const bool running = Lasts(duration);
  FaceBoard(time, duration - backTime, time);
  // The master fires a little after the clients, so that their wave is under way when the towers
  // shift. The wave shows on each peer, while the shift is the master's.
  if (Fires(_state.value2, ShakeWaveTime(_lib, _master), duration)) {
    SendToBoard(EffectHashes::AncientWave);
    if (_master) {
      ShiftTowers(CeilToInt(shift));
    }
  }
  if (!running) {
    ProgressExtension::RefreshTowerEffects(_contexts, _player);
  }
  return running;
}

void StateRun::ShiftTowers(int cells) {
  Vec2Int direction = _lib.type == MonsterLogicType::SHAKE_VERTICAL ? Vec2Int{0, 1} : Vec2Int{1, 0};
  if (_lib.type == MonsterLogicType::SHAKE_DEPEND_POS) {
    direction = CalcDirection(_monster.position().value, anchor());
    // The enemy's field is turned round.
    direction = _monster.isEnemy() ? Vec2Int{} - direction : direction;
  }
  // Whole turns round the field change nothing and are cut off: on a field 5 wide, a shift of 7 is
  // a shift of 2.
  const Vec2Int shift{direction.x * (cells % FieldGrid::kWidth),
                      direction.y * (cells % FieldGrid::kHeight)};
  // One shift for all, with wrapping, keeps towers on different cells apart. During the loop a
  // tower can enter a cell whose tower has yet to move, so the cells are settled only after the
  // last one.
  for (GameEntity* tower : towers()) {
    const Vec2Int moved = tower->fieldPosition().value + shift;
    const Vec2Int cell{Wrap(moved.x, FieldGrid::kWidth), Wrap(moved.y, FieldGrid::kHeight)};
    FieldExtension::ChangeFieldPosition(_contexts, tower, cell, tower->isPlayer());
  }
  FieldExtension::FieldForceUpdate(_contexts, _player);
  // The monster may not live to the end of its state.
  ProgressExtension::RefreshTowerBuffs(_contexts, _player);
}

bool StateRun::Summon() {
  const auto [monsterId, duration, time, healthShare] = Parameters<4>();
  if (Fires(_state.value2, time, duration) && _master) {
    const Ref<LibMonster> lib = Rules::Library(_contexts).GetMonster(TruncToInt(monsterId));
    const BattleWaveComponent& wave = _contexts.progress.battleWave();
    const int vp = IsPvpLike(Rules::Battle(_contexts).type)
                       ? MonsterWaveSystem::CalcVitalPowerPvP(lib, wave.waveIndex)
                       : MonsterWaveSystem::CalcVitalPowerCoop(lib, wave.vp);
    // A share of what the summoner has left, not of its maximum: at 400 of 1000 health, a share of
    // 0.5 gives 200.
    const float health = _monster.health().current * healthShare;
    // Wave 7 in logic cycle 2 gives -100009. `ChooseBranch` looks up this index, so monsters
    // called by summoners of equal wave and cycle share one entry there.
    const int waveIndex = kSummonWaveIndex - _monster.monsterWaveIndex().value -
                          _monster.monsterLogicState().logicCycle;
    MonsterExtension::MonsterSpawn(_contexts, lib, health, health, _player, false, vp, waveIndex,
                                   false);
  }
  return Lasts(duration);
}

bool StateRun::Heal() {
  const auto [duration, effectTime, healTime, share] = Parameters<4>();
  if (Fires(_state.value2, effectTime, duration)) {
    Show(Effect(0));
  }
  // At 0 health the clients have already let the monster die.
  if (Fires(_state.value3, healTime, duration) && _master && _monster.health().current > 0) {
    // The heal is a share of the loss: at 400 of 1000 health, 0.25 gives 150. A share of up to 1
    // cannot pass the maximum.
    const float lost = _monster.health().max - _monster.health().current;
    MonsterExtension::HoldMonsterHeal(_contexts, _monster,
                                      Strength(MonsterLogicType::HEAL_SKILL, share) * lost);
  }
  return Lasts(duration);
}

bool StateRun::Cleanse() {
  const auto [duration, effectTime, clearTime] = Parameters<3>();
  if (Fires(_state.value2, effectTime, duration)) {
    Show(Effect(0));
  }
  if (Fires(_state.value3, clearTime, duration) && _master) {
    MonsterExtension::HoldMonsterClear(_contexts, _monster);
  }
  return Lasts(duration);
}

bool StateRun::EmitAntiCrit() {
  const auto [duration, radius, multiplier] = Parameters<3>();
  const bool running = Lasts(duration);
  // Acts only on a change: the first update adds the source, the one that ends the state removes
  // it, and those between find it in place.
  if (running != _monster.hasAuraAntiCritSource()) {
    // The multiplier goes first here, while the speed-up source takes the radius first.
    running ? _monster.AddAuraAntiCritSource(multiplier, radius)
            : _monster.RemoveAuraAntiCritSource();
  }
  return running;
}

bool StateRun::EmitInstakillImmunity() {
  const auto [duration, radius] = Parameters<2>();
  const bool running = Lasts(duration);
  if (running != _monster.hasAuraInstakillImmunitySource()) {
    running ? _monster.AddAuraInstakillImmunitySource(radius)
            : _monster.RemoveAuraInstakillImmunitySource();
  }
  return running;
}

bool StateRun::EmitSpeedup() {
  const auto [duration, radius, multiplier, startDelay] = Parameters<4>();
  const bool running = Lasts(duration);
  // Until the delay is over, the source is left as it is. After it, the source follows the on and
  // off times and not `running`, so the end of the state does not remove it.
  if (_state.value1 > startDelay) {
    const bool active = IsSpeedupActive(_lib, _state.value1);
    if (active && !_monster.hasAuraSpeedupSource()) {
      _monster.AddAuraSpeedupSource(radius, multiplier);
      BreakFree();
    } else if (!active && _monster.hasAuraSpeedupSource()) {
      _monster.RemoveAuraSpeedupSource();
    }
  }
  return running;
}

// A stun or sleep here is a spent one, since a running one freezes the states.
void StateRun::BreakFree() {
  const bool wasHeld = _monster.hasStun() || _monster.hasSleep() || _monster.isShieldStun();
  if (_monster.hasStun()) {
    _monster.RemoveStun();
  }
  if (_monster.hasSleep()) {
    _monster.RemoveSleep();
  }
  _monster.SetShieldStun(false);
  // Frost goes in any case, but it does not count as being held, so frost alone does not restart
  // the movement.
  FrostExtension::RemoveFrost(_monster);
  if (wasHeld) {
    StunExtension::TryStartMove(_monster);
  }
}

// Here `value1` is the chosen branch plus 1. A client waits until the server has set it.
bool StateRun::RunRandomBranch() {
  // A value of 0 means no choice yet, as 0 - 1 is below 0; branch 0 is stored as 1 and branch 2 as
  // 3. The test keeps the master from drawing again in each frame.
  if (_master && TruncToInt(_state.value1 - 1) < 0) {
    _state.value1 = ChooseBranch() + 1;
    NetworkExtension::SendCommand(_contexts,
                                  _state.CreateParametersData(_monster.networkId().value));
  }
  const int choice = TruncToInt(_state.value1 - 1);
  // On a client still waiting, the choice is -1, which is no index, so the state runs on without
  // acting. Otherwise it lasts as long as its branch, whose own condition is tested too.
  if (!_state.nestedStates.hasIndex(choice) ||
      UpdateLogic(_contexts, _monster, *_state.nestedStates[choice])) {
    return true;
  }
  _state.Reset();
  return false;
}

// Both sides' copies of one spawn take the same branch.
int StateRun::ChooseBranch() {
  auto& chosen = _contexts.progress.monsterLogicRandomResults().values;
  // The first monster with this wave index draws, and later ones read its entry. An entry beyond
  // this monster's own branches, say 3 where there are only 2, is drawn again.
  const auto [entry, isNew] = chosen.try_emplace(_monster.monsterWaveIndex().value);
  if (isNew || entry->second >= _state.nestedStates.count()) {
    entry->second = RandomExtension::RandomRange(_contexts, 0, _state.nestedStates.count());
  }
  return entry->second;
}

bool CheckLogicCondition(const GameEntity& monster, const LibMonsterLogicCondition& condition) {
  const HealthComponent& health = monster.health();
  return condition.Holds(health.current / health.max, monster.monsterLogicState().logicCycle);
}

}  // namespace

void StartState(Contexts& contexts, GameEntity& monster, MonsterLogicState& state) {
  StateRun(contexts, monster, state).Start();
}

// The condition is tested before each update, so a state whose condition fails ends without acting
// in this frame.
bool UpdateLogic(Contexts& contexts, GameEntity& monster, MonsterLogicState& state) {
  return CheckLogicCondition(monster, *state.lib->condition) &&
         StateRun(contexts, monster, state).Update();
}

float ShakeWaveTime(const LibMonsterLogic& lib, bool master) {
  // These positions must match the binding in `Shake`, which reads the same parameters by their
  // order.
  constexpr int kTime = 1;
  constexpr int kBackTime = 2;
  const float time = lib.parameter(kTime);
  // With a time of 1 and a turn-back time of 0.5, clients fire at 1 and the master at 1.05.
  return master ? time + kShakeLead * lib.parameter(kBackTime) : time;
}

namespace {

// Each state with whether it runs: every one of a parallel list, else the current one, and of a
// random logic the branch that it chose.
template <typename Visit>
void VisitState(MonsterLogicState& state, bool running, const Visit& visit) {
  visit(state, running);
  // For another type, or before a choice is made, this is -1, which equals no index, so no nested
  // state counts as running.
  const int branch =
      state.lib->type == MonsterLogicType::RANDOM_LOGIC ? TruncToInt(state.value1 - 1) : -1;
  for (int index = 0; index < state.nestedStates.count(); ++index) {
    VisitState(*state.nestedStates[index], running && index == branch, visit);
  }
}

template <typename Visit>
void VisitStates(const GameEntity& monster, const Visit& visit) {
  const MonsterLogicStateComponent& logic = monster.monsterLogicState();
  for (int index = 0; index < logic.states.count(); ++index) {
    const bool running =
        logic.updeate == MonsterLogicUpdateType::PARALLEL || index == logic.logicIndex;
    VisitState(*logic.states[index], running, visit);
  }
}

// As the last update of each state left them: a speed-up outlasts its state, the others are only
// those of a running state.
void RestoreSourcesOf(GameEntity& monster, const MonsterLogicState& state, bool running) {
  using enum MonsterLogicType;
  const LibMonsterLogic& lib = *state.lib;
  const float elapsed = state.value1;
  // The same bounds as in the updates: above 0 because a source first appears with an update, and
  // below the duration because the update that reaches it removes the source.
  const auto lasts = [&] { return running && elapsed > 0 && elapsed < lib.parameter(0); };
  if (lib.type == AURA_ANTI_CRIT && !monster.hasAuraAntiCritSource() && lasts()) {
    monster.AddAuraAntiCritSource(lib.parameter(2), lib.parameter(1));
  } else if (lib.type == AURA_INSTAKILL_IMMUNITY && !monster.hasAuraInstakillImmunitySource() &&
             lasts()) {
    monster.AddAuraInstakillImmunitySource(lib.parameter(1));
  } else if (lib.type == AURA_SPEEDUP && !monster.hasAuraSpeedupSource() &&
             IsSpeedupActive(lib, elapsed)) {
    monster.AddAuraSpeedupSource(lib.parameter(1), lib.parameter(2));
  }
}

}  // namespace

void RestoreAuraSources(GameEntity& monster) {
  VisitStates(monster, [&](const MonsterLogicState& state, bool running) {
    RestoreSourcesOf(monster, state, running);
  });
}

void RestoreLooks(Contexts& contexts, GameEntity& monster) {
  VisitStates(monster, [&](MonsterLogicState& state, bool running) {
    if (running) {
      StateRun(contexts, monster, state).ShowAgain();
    }
  });
}

void EndState(GameEntity& monster, const MonsterLogicState& state) {
  using enum MonsterLogicType;
  const MonsterLogicType type = state.lib->type;
  // These must stay the kinds for which `Start` turns walking on, or a monster would keep walking
  // after its state.
  if (type == MOVE || type == CD_MOVE || type == DASH || type == DASH_SKILL) {
    SetWalking(monster, false);
  }
}

}  // namespace qx::MonsterLogic
