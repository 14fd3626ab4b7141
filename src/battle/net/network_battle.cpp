// The controller inside a room: the set-up with the battle server, and the battle's start and end.
#include <algorithm>
#include <optional>

#include "battle/core/battle_progress.h"
#include "battle/core/defenders.h"
#include "battle/core/network_extension.h"
#include "battle/net/battle_event_dispatcher.h"
#include "battle/net/battle_start.h"
#include "battle/net/network_controller.h"
#include "battle/net/ping_system.h"
#include "battle/view/result/battle_end_ui.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/battle/battle_type.h"
#include "data/battle/lib_battle.h"
#include "data/battle/library_data.h"
#include "data/config/game_config.h"
#include "data/player/player_info.h"
#include "data/rest/clan_war.h"
#include "data/rest/coop.h"
#include "data/rest/leagues.h"
#include "data/rest/pvp.h"
#include "data/wire/room_control.h"
#include "data/wire/service_commands.h"
#include "engine/base/version.h"
#include "engine/scene/stage.h"
#include "engine/storage/settings.h"
#include "engine/text/text.h"
#include "engine/time/clock.h"
#include "platform/analytics_manager.h"
#include "profile/pending_takes.h"
#include "profile/profile_battle_extension.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/tcp_controller.h"
#include "ui/framework/back_handler.h"
#include "ui/menu/tutorial_system.h"

namespace qx {
namespace {

constexpr int kTutorialPvpBattles = 2;
constexpr int kTutorialCoopBattles = 1;
constexpr int kOpponentsRemembered = 2;
// The battle whose end has come and whose result the player has not seen yet, by the server's id
// and the game data's: a game left in between reads it at its next start. Once the result is
// taken, which counts it in the quests, only its window is left to show.
constexpr char kUnreadResultSetting[] = "unread_result";
constexpr char kUnreadBattleSetting[] = "unread_result_battle";
constexpr char kUnreadTakenSetting[] = "unread_result_taken";
// The PvP battles that the player had played before it, which the start's load does not tell apart
// from those that the server has paid; and the co-op ones.
constexpr char kUnreadPlayedSetting[] = "unread_result_played";
constexpr char kUnreadCoopPlayedSetting[] = "unread_result_coop_played";
// The note goes once the result's window is up and the save that holds what its taking changed is
// stored, whichever comes last: a game left before either shows the result again, and one left
// before the save takes it again.
constexpr char kUnreadSeenSetting[] = "unread_result_seen";
constexpr char kUnreadSavedSetting[] = "unread_result_saved";
// Whose battle it was: another account signed in on the same data folder leaves it alone.
constexpr char kUnreadUserSetting[] = "unread_result_user";
// What the player did in it that its quests count, which the result that the server keeps lacks.
constexpr char kUnreadFiguresSetting[] = "unread_result_figures";
// The balances that the battle's quests count its payment from (`BalancesOf`), as they were before
// the server paid it.
constexpr char kUnreadBalancesSetting[] = "unread_result_balances";

constexpr const char* kUnreadSettings[] = {
    kUnreadResultSetting,     kUnreadBattleSetting,  kUnreadTakenSetting, kUnreadPlayedSetting,
    kUnreadCoopPlayedSetting, kUnreadSeenSetting,    kUnreadSavedSetting, kUnreadUserSetting,
    kUnreadFiguresSetting,    kUnreadBalancesSetting};

// The currencies whose gains the quests count from the balances.
constexpr CurrencyType kCountedBalances[] = {CurrencyType::GOLD, CurrencyType::CRYSTAL,
                                             CurrencyType::COOP_KEY};

int BalanceOf(const ProfileContext& profile, CurrencyType type) {
  switch (type) {
    case CurrencyType::GOLD:
      return profile.hasGold() ? profile.gold().value : 0;
    case CurrencyType::CRYSTAL:
      return profile.hasCrystal() ? profile.crystal().value : 0;
    default:
      return profile.hasCoopKeys() ? profile.coopKeys().value : 0;
  }
}

std::vector<int> ReadBalances(std::string_view text) {
  std::vector<int> balances;
  for (const std::string& word : Text::Words(text, " ")) {
    balances.push_back(Text::ParseInt(word).value_or(0));
  }
  return balances;
}

// A result taken at a start of a battle that the server paid before the game was left: the loaded
// balances hold what it paid, so that its taking, which sets the same totals, changes none of them,
// and its quests would not count the gold, crystals and keys that it brought. They count the gain
// over the balances as they were before the battle's end; a taking that does change a balance has
// counted it itself.
void CountPaidBalances(ProfileContext& profile, std::string_view before,
                       const std::vector<int>& loaded) {
  const std::vector<int> noted = ReadBalances(before);
  for (std::size_t index = 0; index < std::size(kCountedBalances); ++index) {
    const CurrencyType type = kCountedBalances[index];
    if (index < noted.size() && index < loaded.size() &&
        BalanceOf(profile, type) == loaded[index] && loaded[index] > noted[index]) {
      ReportToQuests(profile, QuestValueType::COLLECT_CURRENCY, loaded[index] - noted[index],
                     static_cast<int>(type));
    }
  }
}

// The note is kept twice, in the settings and beside the notes of takes still to be asked for
// (`PendingTakesCopy`): settings found damaged at a start, or gone, leave it in the other.
void SaveUnreadNote() {
  PendingTakesCopy::Mirror(Service<Settings>(), kUnreadSettings);
}

// `coopPlayed`: unknown for a battle left before its end, whose result no save holds yet; and so
// are its `figures`.
void NoteUnreadResult(const String& battleId, int battle, int played, const String& userId,
                      std::string_view balances, std::optional<int> coopPlayed = std::nullopt,
                      std::string_view figures = {}) {
  Settings& settings = Service<Settings>();
  settings.SetString(kUnreadBalancesSetting, std::string(balances));
  settings.DeleteKey(kUnreadTakenSetting);
  settings.SetString(kUnreadResultSetting, std::string(battleId));
  settings.SetString(kUnreadUserSetting, std::string(userId));
  settings.SetInt(kUnreadBattleSetting, battle);
  settings.SetInt(kUnreadPlayedSetting, played);
  settings.DeleteKey(kUnreadSeenSetting);
  settings.DeleteKey(kUnreadSavedSetting);
  if (coopPlayed) {
    settings.SetInt(kUnreadCoopPlayedSetting, *coopPlayed);
  } else {
    settings.DeleteKey(kUnreadCoopPlayedSetting);
  }
  if (figures.empty()) {
    settings.DeleteKey(kUnreadFiguresSetting);
  } else {
    settings.SetString(kUnreadFiguresSetting, std::string(figures));
  }
  SaveUnreadNote();
}

void NoteResultTaken() {
  Settings& settings = Service<Settings>();
  if (settings.HasKey(kUnreadResultSetting)) {
    settings.SetInt(kUnreadTakenSetting, 1);
    SaveUnreadNote();
  }
}

bool IsNoted(const Settings& settings, std::string_view battleId) {
  return settings.GetString(kUnreadResultSetting) == battleId;
}

// A result read at a start, in its window, which notes it seen once read, unless a later battle's
// note has taken its place meanwhile; without a window there is nothing more to see of it.
template <class Result, class Show>
void ShowUnread(Contexts& contexts, const Result& result, const Show& show,
                const String& battleId) {
  BattleEndUI* window = SharedUI().battleEnd.get();
  if (!window) {
    return NetworkController::NoteResultSeen();
  }
  show(contexts, *window, result, RestOf(contexts).UserId);
  window->WhenRead([battleId = std::string(battleId)] {
    if (IsNoted(Service<Settings>(), battleId)) {
      NetworkController::NoteResultSeen();
    }
  });
}

// The save that holds the taking of `battleId` is stored.
void NoteResultSaved(std::string_view battleId) {
  Settings& settings = Service<Settings>();
  if (!IsNoted(settings, battleId)) {
    return;
  }
  if (settings.GetInt(kUnreadSeenSetting) == 1) {
    return NetworkController::ForgetUnreadResult();
  }
  settings.SetInt(kUnreadSavedSetting, 1);
  SaveUnreadNote();
}

// Whether the loaded save holds what the taking of the noted result changed, the battle's quests
// among it. Its own count of PvP or co-op battles has passed the one noted before the battle once
// the save that the taking sends is stored; a game left before that takes the result again. Of the
// other kinds, which the save does not count, the note of the taking tells.
bool SaveHoldsResult(const ProfileContext& profile, BattleType type) {
  const Settings& settings = Service<Settings>();
  if (profile.hasSavedBattleCounts()) {
    if (type == BattleType::PVP && settings.HasKey(kUnreadPlayedSetting)) {
      return profile.savedBattleCounts().pvp > settings.GetInt(kUnreadPlayedSetting);
    }
    if (type == BattleType::COOP && settings.HasKey(kUnreadCoopPlayedSetting)) {
      return profile.savedBattleCounts().coop > settings.GetInt(kUnreadCoopPlayedSetting);
    }
  }
  return settings.GetInt(kUnreadTakenSetting) == 1;
}

template <class Record>
Record Decode(std::span<const std::uint8_t> data) {
  const Ref<Record> record = MPSerializer::Deserialize<Record>(data);
  Check(bool(record), "A command of the battle server has no record");
  return *record;
}

List<String> WithOpponent(const List<String>& opponents, const String& id) {
  List<String> latest = Present(opponents);
  latest.push_back(id);
  while (latest.count() > kOpponentsRemembered) {
    latest.RemoveAt(0);
  }
  return latest;
}

}  // namespace

void NetworkController::OnEvent(std::uint8_t code, ByteView payload) {
  if (code == static_cast<std::uint8_t>(NCommand::PACKETS) && !_leaving) {
    // The battle's end may wait for the battle to play the master's last steps.
    const Handle<NetworkController> self(this);
    _dispatcher->OnBatch(
        payload,
        [self](NCommand cmd, auto data) {
          if (self) {
            self->OnPacket(cmd, data);
          }
        },
        [self](NCommand, auto data) {
          if (self) {
            self->NoteEndHeard(Decode<BattleEndData>(data).battleId);
          }
        });
  }
}

// The server has paid the battle once its end is heard, while the battle may still be playing the
// master's last steps before it ends here: a game left in those frames reads the result at its
// next start, the lesson's too, which is not begun anew then.
void NetworkController::NoteEndHeard(const String& battleId) {
  const Settings& settings = Service<Settings>();
  if (!_lbattle || !_dispatcher->takesBattleEvents() ||
      settings.GetString(kUnreadResultSetting) == std::string_view(battleId)) {
    return;
  }
  NoteUnreadResult(battleId, _lbattle->id, _contexts->profile.tutorial().pvpBattleNum,
                   RestOf(*_contexts).UserId, BalancesOf(_contexts->profile),
                   _contexts->profile.tutorial().coopBattleNum,
                   ProgressExtension::PlayerFigures(_contexts->progress));
}

void NetworkController::OnPacket(NCommand cmd, std::span<const std::uint8_t> data) {
  switch (cmd) {
    case NCommand::ROOM_INIT:
      SetUpCreatedRoom();
      return SendBattleCommand(NBattleCommand::START);
    case NCommand::BATTLE_CONNECT:
      IntroducePlayer();
      return SendBattleCommand(NBattleCommand::START);
    case NCommand::BATTLE_BOT:
      BattleBot();
      return SendBattleCommand(NBattleCommand::START);
    case NCommand::BATTLE_START:
      if (_contexts->global.gameState().value == GameState::NONE) {
        StartBattle(Decode<BattleStartData>(data));
      }
      return;
    case NCommand::BATTLE_END:
      if (_dispatcher->takesBattleEvents()) {
        EndBattle(Decode<BattleEndData>(data).battleId);
      }
      return;
    case NCommand::BATTLE_PING:
      return PingSystem::OnEcho(_contexts->global, Decode<BattlePingData>(data));
    default:
      return;
  }
}

void NetworkController::SendBattleCommand(NBattleCommand command) {
  NetworkExtension::SendCommand(*_contexts, NBattleCommandData{command});
}

void NetworkController::SendRoomInit() {
  RoomInitData init{.env = Text::ToLower(EnumName(RestOf(*_contexts).Env())),
                    .visible = !_request.friend_,
                    .open = _request.mode == NetworkBattleMode::OPPONENT,
                    .battleId = _request.battleId,
                    .tutorial = TutorialSystem::IsTutorial(),
                    .friend_ = _request.friend_,
                    .noReward = _request.noReward,
                    .version = AppVersion(),
                    .pversion = PVERSION};
  const TutorialComponent& played = _contexts->profile.tutorial();
  if (_lbattle->type == BattleType::PVP) {
    init.battleNum = played.pvpBattleNum;
    init.tutorial |= init.battleNum < kTutorialPvpBattles;
  } else if (_lbattle->type == BattleType::COOP) {
    init.battleNum = played.coopBattleNum;
    init.tutorial |= init.battleNum < kTutorialCoopBattles;
  }
  NetworkExtension::SendCommand(*_contexts, init);
}

void NetworkController::IntroducePlayer() {
  RememberRoom(_rooms->roomName());
  NetworkExtension::SendCommand(*_contexts, *_request.player->SaveData());
}

void NetworkController::SetUpCreatedRoom() {
  _contexts->network.ReplaceRoomState(RoomState::CREATED);
  IntroducePlayer();
  const bool siege = _lbattle->type == BattleType::CLAN_WAR_SIEGE;
  if (siege || _lbattle->type == BattleType::CLAN_WAR_DUEL) {
    SendBuffsData();
  }
  if (_request.mode == NetworkBattleMode::BOT) {
    siege ? BattleSiege() : BattleBot();
  }
}

void NetworkController::SendBuffsData() {
  NetworkExtension::SendCommand(*_contexts,
                                PlayerBuffsData{ProfileExtension::ActiveClanWarBuffs(*_contexts)});
}

void NetworkController::BattleBot() {
  Ref<PlayerInfoData> bot;
  if (_request.mirror) {
    bot = _request.player->SaveData();
    bot->userId = "";
  } else {
    bot =
        ProfileExtension::GenerateBotInfo(*_contexts, *_request.player, _lbattle->type)->SaveData();
  }
  _contexts->network.ReplaceNetworkBattleMode(NetworkBattleMode::BOT);
  SendCommand(NCommand::BATTLE_BOT, bot);
}

void NetworkController::BattleSiege() {
  const auto defenders =
      Where(_defenders, [](const Ref<DefenderProfile>& defender) { return bool(defender); });
  _contexts->network.ReplaceNetworkBattleMode(NetworkBattleMode::BOT);
  NetworkExtension::SendCommand(
      *_contexts, ClanWarSiegeBattleData{_attackedUser->SaveData(),
                                         DefendersExtension::GetDefendersData(defenders)});
}

void NetworkController::TakeAttackedUser(std::string_view clanId, std::string_view userId) {
  _attackedUser = Share(PlayerInfo());
  _attackedUser->LoadFromClanData(ProfileExtension::GetClanInfo(_contexts->profile, clanId),
                                  userId);
}

void NetworkController::StartBattle(const BattleStartData& start) {
  _request.failAction = {};
  _request.succesAction = {};
  NoteBattleBegun(start.battleId);
  BackController::Instance().WaitingHide();

  const String& userId = RestOf(*_contexts).UserId;
  _dispatcher->SetCreator(start.creator == userId);
  NBattleId = start.battleId;
  const bool givenUp = WasGivenUp(start.battleId) && start.reconnect;
  const bool isFirst = start.playerInfo->userId == userId;
  const LibraryData* library = &LibraryOf(*_contexts);
  _request.player = Share(PlayerInfo(isFirst ? start.playerInfo : start.enemyInfo, library));
  const auto enemy = Share(PlayerInfo(isFirst ? start.enemyInfo : start.playerInfo, library));

  if (!start.reconnect) {
    OnBattleStart(enemy->userId);
  } else if (start.siegeData) {
    TakeAttackedUser(start.siegeData->clanId, start.siegeData->userId);
    _defenders = DefendersExtension::GetDefenders(*_contexts, start.siegeData->defenders);
  }
  if (_lbattle->type == BattleType::CLAN_WAR_SIEGE) {
    BattleStartExtension::StartSiegeBattle(*_contexts, _request.battleId, _request.player, enemy,
                                           _defenders, _attackedUser);
  } else {
    BattleStartExtension::StartBattle(*_contexts, _request.battleId, _request.player, enemy,
                                      _request.friend_, _request.noReward);
  }
  if (givenUp) {
    GiveUp();
  }
}

void NetworkController::GiveUp() {
  NoteGivenUp();
  SendServiceCommand(NServiceCommand::LOOSE, ServiceLooseData{});
}

void NetworkController::OnBattleStart(const String& opponentId) {
  NetworkContext& network = _contexts->network;
  ProfileContext& profile = _contexts->profile;
  network.ReplaceClanBattleRoomId(network.clanBattleRoomId().battleType, String(), false);
  const DateTime now = network.tcpController().value->STime();
  bool changed = false;
  if (_lbattle->type == BattleType::COOP) {
    if (!_request.friend_) {
      profile.ReplaceCoopLastOpponents(WithOpponent(profile.coopLastOpponents().value, opponentId));
      changed = true;
    }
    if (profile.coopKeysTake().value == 0) {
      profile.ReplaceCoopStorageDate(now);
      changed = true;
    }
  } else if (_lbattle->type == BattleType::PVP && !_request.friend_) {
    profile.ReplacePvpLastOpponents(WithOpponent(profile.pvpLastOpponents().value, opponentId));
    if (profile.pvpBpPointsTake().value == 0) {
      profile.ReplacePvpStorageDate(now);
    }
    changed = true;
  }
  if (changed) {
    ProfileExtension::Save(*_contexts);
  }
  _leaguesRoutine.Stop();
}

void NetworkController::EndBattle(const String& battleId) {
  RestoreClear();
  // A word that the battle could not be kept if the game stopped says nothing of its result.
  TakeBackBattleNotKeptWord();
  // The lesson's too: once it has ended, the server has paid it, and it is not begun anew.
  NoteUnreadResult(battleId, _lbattle->id, _contexts->profile.tutorial().pvpBattleNum,
                   RestOf(*_contexts).UserId, BalancesOf(_contexts->profile),
                   _contexts->profile.tutorial().coopBattleNum,
                   ProgressExtension::PlayerFigures(_contexts->progress));
  for (const auto& monster : _contexts->game.GetGroup(GameMatcher::Monster).GetEntities()) {
    monster->ReplaceMoveTrigger(false, 0);
  }
  _contexts->global.ReplaceGameState(GameState::RESULT);
  AskResult(battleId, _lbattle, ResultAsk::AFTER_BATTLE);
}

std::string NetworkController::BalancesOf(const ProfileContext& profile) {
  std::vector<std::string> words;
  for (const CurrencyType type : kCountedBalances) {
    words.push_back(std::to_string(BalanceOf(profile, type)));
  }
  return Text::Join(words, " ");
}

bool NetworkController::HasUnreadResult() {
  return Service<Settings>().HasKey(kUnreadResultSetting);
}

bool NetworkController::IsUnreadResult(std::string_view battleId) {
  return IsNoted(Service<Settings>(), battleId);
}

bool NetworkController::HasOwnUnreadResult() const {
  const Settings& settings = Service<Settings>();
  // A note that names nobody was made before notes named their player.
  const std::string userId = settings.GetString(kUnreadUserSetting);
  return HasUnreadResult() &&
         (userId.empty() || userId == std::string_view(RestOf(*_contexts).UserId));
}

void NetworkController::NoteResultSeen() {
  Settings& settings = Service<Settings>();
  if (!settings.HasKey(kUnreadResultSetting)) {
    return;
  }
  if (settings.GetInt(kUnreadSavedSetting) == 1) {
    return ForgetUnreadResult();
  }
  settings.SetInt(kUnreadSeenSetting, 1);
  SaveUnreadNote();
}

void NetworkController::TakeNotesFromCopy(Settings& settings, const Settings& copy) {
  PendingTakesCopy::TakeBack(settings, copy, kUnreadSettings);
  TakeRoomNoteFromCopy(settings, copy);
}

void NetworkController::ForgetUnreadResult() {
  Settings& settings = Service<Settings>();
  if (settings.HasKey(kUnreadResultSetting)) {
    for (const char* key : kUnreadSettings) {
      settings.DeleteKey(key);
    }
    SaveUnreadNote();
  }
}

void NetworkController::AskUnreadResult() {
  const Settings& settings = Service<Settings>();
  const std::string battleId = settings.GetString(kUnreadResultSetting);
  const Ref<LibBattle> battle =
      LibraryOf(*_contexts).GetBattle(settings.GetInt(kUnreadBattleSetting));
  if (battleId.empty() || !battle) {
    ForgetUnreadResult();
    return;
  }
  AnalyticsManager::LogEvent("Battle result unread");
  AskResult(
      String(battleId), battle,
      SaveHoldsResult(_contexts->profile, battle->type) ? ResultAsk::UNTOLD : ResultAsk::UNREAD);
}

void NetworkController::ReadResultOfLeftBattle(const String& battleId, int playedBefore,
                                               std::string_view balancesBefore, Action onGone) {
  NoteUnreadResult(battleId, _lbattle->id, playedBefore, RestOf(*_contexts).UserId, balancesBefore);
  AskResult(battleId, _lbattle, ResultAsk::UNREAD, std::move(onGone));
}

void NetworkController::AskResult(const String& battleId, const Ref<LibBattle>& battle,
                                  ResultAsk ask, Action onGone) {
  using namespace ProfileBattleExtension;
  Contexts* const contexts = _contexts;
  // The result is noted taken as it is taken, and the save that its taking sends holds it: a game
  // left once that save is stored counts the battle in its quests no more. One taken at a start is
  // taken as the battle's end would take it, with the battle's own figures gone; one read at a
  // start is shown in the menu.
  const Handle<NetworkController> self(this);
  if (ask != ResultAsk::AFTER_BATTLE) {
    _readingUnread = true;
  }
  const auto to = [contexts, battle, ask, self, battleId](auto handler, auto show) {
    return [=](const auto& result) {
      if (self && ask != ResultAsk::AFTER_BATTLE) {
        self->_readingUnread = false;
      }
      // A start may ask more than once, and the battle's own ask may still be retried after the
      // menu's went out: the first answer reads it, and the others find it counted.
      const Settings& settings = Service<Settings>();
      const bool noted = settings.GetString(kUnreadResultSetting) == std::string_view(battleId);
      if (ask != ResultAsk::AFTER_BATTLE && !noted) {
        return;
      }
      const bool taken = (self && self->_takenResult == battleId) ||
                         (noted && SaveHoldsResult(contexts->profile, battle->type));
      if (taken && ask == ResultAsk::AFTER_BATTLE) {
        return;
      }
      if (self) {
        self->_takenResult = battleId;
      }
      // Before a rejoin, a result seen already is not shown again, and another waits for the menu
      // after the battle.
      const auto showUnread = [&] {
        if (!self || !self->_unreadBeforeRejoin) {
          return ShowUnread(*contexts, result, show, battleId);
        }
        if (Service<Settings>().GetInt(kUnreadSeenSetting) == 1) {
          return NoteResultSeen();
        }
        self->_heldUnread = [contexts, result, show, battleId] {
          ShowUnread(*contexts, result, show, battleId);
        };
      };
      // The save holds it already: it is forgotten once its window has been read.
      if (ask == ResultAsk::UNTOLD || taken) {
        NoteResultSaved(battleId);
        showUnread();
        return;
      }
      const int played = Service<Settings>().GetInt(kUnreadPlayedSetting);
      NoteResultTaken();
      if (ask == ResultAsk::UNREAD) {
        // The battle counts once among those played, whether the server's count has it or not.
        ProfileContext& profile = contexts->profile;
        profile.tutorial().pvpBattleNum = std::min(profile.tutorial().pvpBattleNum, played);
        const Ref<PlayerInfo> player = ProfileExtension::GetPlayerInfo(*contexts, battle->type);
        ProgressExtension::ClearProgress(*contexts);
        ProgressExtension::InitPlayer(*contexts, player);
        ProgressExtension::InitProgress(*contexts, *battle);
        ProgressExtension::RestorePlayerFigures(
            contexts->progress, Service<Settings>().GetString(kUnreadFiguresSetting));
      }
      // A lost connection may have taken the player out of the battle before the answer came. The
      // result counts all the same, but it shows no window there, and the next start shows it.
      const GameState state = contexts->global.gameState().value;
      std::vector<int> loaded;
      for (const CurrencyType type : kCountedBalances) {
        loaded.push_back(BalanceOf(contexts->profile, type));
      }
      handler(*contexts, result);
      if (ask == ResultAsk::UNREAD) {
        CountPaidBalances(contexts->profile, Service<Settings>().GetString(kUnreadBalancesSetting),
                          loaded);
      }
      if (state != GameState::RESULT) {
        contexts->global.ReplaceGameState(state);
      }
      // The taking's save, which the handler has sent already, shares this one's outcome.
      ProfileExtension::SaveResult(*contexts, [battleId = std::string(battleId)](bool stored) {
        if (stored) {
          NoteResultSaved(battleId);
        }
      });
      if (ask == ResultAsk::UNREAD) {
        ProfileContext& profile = contexts->profile;
        profile.tutorial().pvpBattleNum = std::max(
            profile.tutorial().pvpBattleNum, profile.pvpWins().value + profile.pvpDefeats().value);
        ProgressExtension::ClearProgress(*contexts);
        showUnread();
      }
    };
  };
  // The window of a result that has a winner, shown from the player's side.
  const auto withWinner = [](auto init) {
    return [init](Contexts& all, BattleEndUI& window, const auto& result, const String& own) {
      (window.*init)(all, result, result->winner && result->winner->userId == own);
    };
  };
  // A result that the server no longer has was shown when it was played. One that waits there for
  // room on the disk, of which the player has heard, is read at a later start. After the battle, a
  // refusal is the player's to hear of.
  RestController::Refusal refused;
  if (ask != ResultAsk::AFTER_BATTLE) {
    refused = [self, onGone](bool told) {
      if (self) {
        self->_readingUnread = false;
      }
      if (!told) {
        ForgetUnreadResult();
        if (onGone) {
          onGone();
        }
      }
    };
  }
  RestController& rest = RestOf(*_contexts);
  switch (battle->type) {
    case BattleType::PVP:
      return rest.PvpBattleResult(
          battleId, to(OnPvpBattleResult, withWinner(&BattleEndUI::InitPvp)), refused);
    case BattleType::COOP:
      return rest.CoopBattleResult(
          battleId,
          to(OnCoopBattleResult, [](Contexts& all, BattleEndUI& window, const auto& result,
                                    const String& own) { window.InitCoop(all, result, own); }),
          refused);
    case BattleType::CLAN_WAR_SIEGE:
      return rest.ClanWarSiegeBattleResult(
          battleId,
          to(OnClanWarSiegeBattleResult,
             [](Contexts& all, BattleEndUI& window, const auto& result, const String&) {
               window.InitClanWarSiege(all, result);
             }),
          refused);
    case BattleType::CLAN_WAR_DUEL:
      return rest.ClanWarDuelBattleResult(
          battleId, to(OnClanWarDuelBattleResult, withWinner(&BattleEndUI::InitClanWarDuel)),
          refused);
    case BattleType::LEAGUES:
      return rest.LeaguesBattleResult(
          battleId, to(OnLeaguesBattleResult, withWinner(&BattleEndUI::InitLeagues)), refused);
  }
}

}  // namespace qx
