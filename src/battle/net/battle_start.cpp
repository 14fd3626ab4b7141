/*
 * Starts a battle on the client, in an ordinary and a siege form that differ only in the setup
 * they build. Both look up the battle data first and then go through one shared sequence, which
 * completes the setup, builds the battle, plays the match signal, requests the battle scene and
 * logs the start. The network context must already hold the controller, its battle id and the
 * battle mode, because the logged event reads them.
 */
#include "battle/net/battle_start.h"

#include "battle/net/network_controller.h"
#include "core/global_extension.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_tower.h"
#include "data/player/player_info.h"
#include "data/save/options_save_data.h"
#include "engine/device/device.h"
#include "engine/scene/stage.h"
#include "platform/analytics_manager.h"
#include "ui/framework/sound_manager.h"
#include "ui/menu/tutorial_system.h"

namespace qx::BattleStartExtension {
namespace {

// Runs while the caller is still building its setup, so an unknown id is caught before any context
// has been touched.
Ref<LibBattle> RequireBattle(const Contexts& contexts, int id) {
  Ref<LibBattle> battle = GetBattleData(contexts, id);
  Check(battle != nullptr, "The battle cannot start: battle {} does not exist", id);
  return battle;
}

// For types other than PVP and COOP, `num` keeps its default, since only those two have a counter
// in the profile.
BattleMetaComponent InitMeta(ProfileContext& profile, const LibBattle& battle) {
  BattleMetaComponent meta;
  meta.tutorial = TutorialSystem::IsTutorial();
  if (battle.type == BattleType::PVP) {
    meta.num = profile.tutorial().pvpBattleNum;
  } else if (battle.type == BattleType::COOP) {
    meta.num = profile.tutorial().coopBattleNum;
  }
  return meta;
}

void AnnounceMatch(ProfileContext& profile) {
  const bool vibrationIsOff = profile.options().value->vibration;
  if (!vibrationIsOff) {
    Service<Device>().Vibrate();
  }
  SoundManager& sounds = SoundManager::Instance();
  sounds.StopMusic(true);
  sounds.StopBattleMusic(true, true, true);
  sounds.Play(sounds.battleMatchedSound);
}

void BattleStartEvent(NetworkContext& network, const BattleSetup& setup) {
  const bool againstBot = network.networkBattleMode().value == NetworkBattleMode::BOT;
  EventProperties properties{{"Battle type", setup.battle->type},
                             {"Battle mode", againstBot ? "BOT" : "OPPONENT"},
                             {"Network battle id", network.networkController().value->NBattleId},
                             {"Id", setup.battle->id},
                             {"Friend", setup.friend_},
                             {"No reward", setup.noReward}};
  DescribeDeck(*setup.player, properties);
  AnalyticsManager::LogEvent("Battle start", std::move(properties));
}

// Meta and holiday must be filled in before SetUpBattle, which receives them with the setup. The
// setup is not moved into that call because the analytics event still reads its battle, player and
// flags at the end.
void Start(Contexts& contexts, BattleSetup setup) {
  ProfileContext& profile = contexts.profile;
  setup.meta = InitMeta(profile, *setup.battle);
  // The holiday component may be absent, and a value-initialised HolidayType then stands in for
  // it.
  setup.holiday = profile.hasHoliday() ? profile.holiday().value : HolidayType{};
  SetUpBattle(contexts, setup);
  AnnounceMatch(profile);
  GlobalExtension::LoadScene(contexts.global, SceneState::BATTLE);
  BattleStartEvent(contexts.network, setup);
}

}  // namespace

// Numbering starts at 1 and follows deck order: a deck of two towers yields "Tower name 1", "Tower
// id 1", "Tower name 2" and "Tower id 2". Each tower and its `lib` must be non-null.
void DescribeDeck(const PlayerInfo& player, EventProperties& properties) {
  int number = 0;
  for (const Ref<TowerProfile>& tower : player.deckProfile->towers) {
    ++number;
    properties.Set(fmt::format("Tower name {}", number), tower->lib->name);
    properties.Set(fmt::format("Tower id {}", number), tower->lib->id);
  }
}

void StartBattle(Contexts& contexts, int battleId, Ref<PlayerInfo> player, Ref<PlayerInfo> enemy,
                 bool friend_, bool noReward) {
  Start(contexts, {.battle = RequireBattle(contexts, battleId),
                   .player = std::move(player),
                   .enemy = std::move(enemy),
                   .friend_ = friend_,
                   .noReward = noReward});
}

void StartSiegeBattle(Contexts& contexts, int battleId, Ref<PlayerInfo> player,
                      Ref<PlayerInfo> enemy, List<Ref<DefenderProfile>> defenders,
                      Ref<PlayerInfo> attackedUser) {
  const Ref<LibBattle> battle = RequireBattle(contexts, battleId);
  // A null list is accepted for a siege and passed on as it is; for another type the call ends
  // here, before any state changes.
  if (defenders.isNull() && battle->type != BattleType::CLAN_WAR_SIEGE) {
    return;
  }
  Start(contexts, {.battle = battle,
                   .player = std::move(player),
                   .enemy = std::move(enemy),
                   .defenders = std::move(defenders),
                   .attackedUser = std::move(attackedUser)});
}

}  // namespace qx::BattleStartExtension
