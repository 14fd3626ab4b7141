#include "server/rest_transport.h"

#include <algorithm>

#include "battle/net/network_controller.h"
#include "core/bootstrap_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/global_extension.h"
#include "core/retry_prompt.h"
#include "data/config/game_config.h"
#include "data/meta/lib_servers.h"
#include "data/rest/request.h"
#include "ecs/contexts.h"
#include "engine/base/log.h"
#include "engine/net/http_client.h"
#include "engine/scene/stage.h"
#include "engine/serial/json.h"
#include "platform/analytics_manager.h"
#include "server/rest_controller.h"
#include "ui/framework/localization_text.h"

namespace qx {
namespace {

constexpr int kLoginTimeoutStatus = 440;
constexpr int kInternalErrorStatus = 500;
constexpr int kForbiddenStatus = 403;
constexpr int kTooManyRequestsStatus = 429;
constexpr int kDiskFullStatus = 507;
constexpr int kMaxEmptyResends = 3;

// A developer's call, which a server without cheats forbids: asking again cannot help then.
constexpr std::string_view kCheatPaths[] = {
    endpoint::AuthAsUser::kPath,
    endpoint::ResetProgress::kPath,
    endpoint::TowerAdd::kPath,
    endpoint::DefenderAdd::kPath,
    endpoint::BattlePassActivate::kPath,
    endpoint::BattlePassAddPoints::kPath,
    endpoint::PvpSetPoints::kPath,
    endpoint::CoopAddKeys::kPath,
    endpoint::CoopAddKeysTake::kPath,
    endpoint::RatingsCheatPeriod::kPath,
    endpoint::RatingsCheatUpdate::kPath,
    endpoint::ClanWarGenDataCheat::kPath,
    endpoint::ClanWarResetFuel::kPath,
    endpoint::ClanWarAddPoints::kPath,
    endpoint::ClanWarDestroyDefenders::kPath,
};

// Not from the network context: the first requests go out before it is entered there.
NetworkController& Rooms() {
  return *BootstrapController::Instance().networkController;
}

bool IsForbiddenCheat(const RestCall& call, const HttpTransfer& transfer) {
  return transfer.status == kForbiddenStatus &&
         std::ranges::find(kCheatPaths, call.path) != std::end(kCheatPaths);
}

bool IsSave(const RestCall& call) {
  return call.path == endpoint::SetSaveData::kPath;
}

// What the player is told of a request that the server takes only later: when to try again, in
// whole minutes. Any call but one waits for the player's retry; a day of the calendar that has not
// yet begun ends its call, since asking again before then cannot help.
struct LaterTexts {
  std::string_view path;
  std::string_view header;
  std::string_view minutes;
  std::string_view body;
  bool ends;
};

constexpr LaterTexts kLaterTexts[] = {
    {{}, "str_retry_later_header", "str_retry_later_minutes", "str_retry_later_body", false},
    {endpoint::DailyRewardsTakeReward::kPath, "str_daily_rewards_wait_header",
     "str_daily_rewards_wait_minutes", "str_daily_rewards_wait_body", true},
};

const LaterTexts& LaterTextsOf(const RestCall& call) {
  const auto own = std::ranges::find(kLaterTexts, call.path, &LaterTexts::path);
  return own != std::end(kLaterTexts) ? *own : kLaterTexts[0];
}

}  // namespace

RestTransport::RestTransport(RestController& rest, Contexts& contexts)
    : _rest(rest), _contexts(contexts), _cipher(Service<GameConfig>()) {}

void RestTransport::Post(RestCall call) {
  const auto open = MakeRef<OpenCall>(OpenCall{std::move(call)});
  _calls.push_back(open);
  Send(open);
}

void RestTransport::Send(const Ref<OpenCall>& call) {
  call->failed = false;
  call->waitsForPlay = false;
  _rest.StartRoutine(Exchange(call));
}

Routine RestTransport::Exchange(Ref<OpenCall> call) {
  const Ref<HttpTransfer> transfer = Service<HttpClient>().Send({
      .method = HttpMethod::Post,
      .url = _rest.Server->url + call->path,
      .headers = {{"Session", _rest.Session}, {"Content-Type", "application/bin"}},
      .body = _cipher.Encrypt(call->json),
      // The server answers a request id that it has seen as it did the first time.
      .repeatable = true,
  });
  _requests.push_back(transfer);
  if (cheats()) {
    Log::Debug("Request: {}", call->path);
  }
  GlobalExtension::SetWaiting(_contexts.global, WaitingSource::REST, true);
  co_await Until([transfer] { return transfer->isDone(); });
  GlobalExtension::SetWaiting(_contexts.global, WaitingSource::REST, false);
  _requests.Remove(transfer);

  if (!_calls.Contains(call)) {
    co_return;
  }
  if (transfer->result == HttpResult::ConnectionError) {
    OnConnectionError(call, *transfer);
  } else if (transfer->result == HttpResult::ProtocolError) {
    OnProtocolError(call, *transfer);
  } else if (transfer->body.empty()) {
    OnEmptyAnswer(call);
  } else {
    OnAnswer(call, transfer->body);
  }
}

void RestTransport::OnConnectionError(const Ref<OpenCall>& call, const HttpTransfer& transfer) {
  OfferRetry(call, "str_network_error_header",
             cheats() ? call->path + "\n" + transfer.error : "str_network_error_body");
  RetryWhenReachable(SharedUI().networkError);
  AnalyticsManager::LogEvent("Rest ConnectionError",
                             {{"Url", call->path}, {"Error", transfer.error}});
}

void RestTransport::OnProtocolError(const Ref<OpenCall>& call, const HttpTransfer& transfer) {
  const bool refused =
      transfer.status == kLoginTimeoutStatus || transfer.status == kInternalErrorStatus;
  if (refused && IsWrongSession(transfer.body)) {
    _calls.Remove(call);
    Rooms().WrongSession(cheats() ? call->path : "str_wrong_session_body");
  } else if (IsForbiddenCheat(*call, transfer)) {
    _calls.Remove(call);
    SharedUI().networkError->Init({}, "str_cheat_refused_header", "str_cheat_refused_body",
                                  "str_ok");
    Invoke(call->refused, true);
  } else if (transfer.status == kTooManyRequestsStatus) {
    const LaterTexts& texts = LaterTextsOf(*call);
    const std::string body = RetryLaterText(transfer.body, texts.minutes, texts.body);
    if (texts.ends) {
      _calls.Remove(call);
      SharedUI().networkError->Init({}, texts.header, body, "str_ok");
    } else {
      OfferRetry(call, texts.header, body);
    }
  } else if (transfer.status == kDiskFullStatus) {
    OnDiskFull(call, transfer);
  } else if (call->refused) {
    _calls.Remove(call);
    Invoke(call->refused, false);
  } else {
    // Also a call that nothing waits for: the player would otherwise never learn that it failed.
    ReportServerError(call, transfer.error);
  }
  AnalyticsManager::LogEvent(
      "Rest ProtocolError",
      {{"Url", call->path}, {"Error", transfer.error}, {"Code", transfer.status}});
}

// The server kept nothing of the call, since its disk is full: the player is told where to make
// room. A call that ends on a refusal ends so here too, and the player hears why.
void RestTransport::OnDiskFull(const Ref<OpenCall>& call, const HttpTransfer& transfer) {
  const std::string folder = DiskFullFolder(transfer.body);
  if (call->refused) {
    _calls.Remove(call);
    SharedUI().networkError->Init({}, "str_disk_full_header",
                                  Localize("str_disk_full_refused_body", folder), "str_ok");
    Invoke(call->refused, true);
    return;
  }
  // Over a battle in play the word would hide the board while the battle runs on, and the player
  // could do nothing there to make room: the battle tells of the full disk in its own word, and the
  // call is tried again quietly while the battle runs and once it is over, and told of then if the
  // disk is full still.
  if (isBattleInPlay() && !Rooms().isSessionLost() && !IsSuperseded(*call)) {
    call->failed = true;
    call->waitsForPlay = true;
    if (!std::exchange(_retriesOutOfPlay, true)) {
      _rest.StartRoutine(RetryOutOfPlay());
    }
    return;
  }
  // A quiet try while the word stands finds the disk full still: the word says so already.
  if (call->quiet && isDiskWordUp()) {
    call->failed = true;
    return;
  }
  OfferRetry(call, "str_disk_full_header", Localize("str_disk_full_body", folder));
  if (SharedUI().networkError->isOpen()) {
    _diskWordOpening = SharedUI().networkError->opening();
    if (!std::exchange(_retriesWhileDiskFull, true)) {
      _rest.StartRoutine(RetryWhileDiskFull());
    }
  }
}

bool RestTransport::isDiskWordUp() const {
  const InfoPopup& popup = *SharedUI().networkError;
  return _diskWordOpening && popup.isOpen() && !popup.isClosing() &&
         popup.opening() == *_diskWordOpening;
}

// While the word of a full disk stands, the calls that it holds are tried again quietly every few
// seconds, and once the server has taken them all the word goes by itself: room was made, and no
// Retry is needed any more. Another failure's word in its place ends the tries.
Routine RestTransport::RetryWhileDiskFull() {
  while (isDiskWordUp()) {
    for (float waited = 0; waited < kHeldRetrySeconds && isDiskWordUp(); waited += kHeldRetryStep) {
      co_await RealSeconds(kHeldRetryStep);
    }
    if (!isDiskWordUp() || Rooms().isSessionLost()) {
      break;
    }
    List<Ref<OpenCall>> tried;
    for (const Ref<OpenCall>& call : List(_calls)) {
      if (call->failed && !IsSuperseded(*call)) {
        call->quiet = true;
        Send(call);
        tried.push_back(call);
      }
    }
    co_await Until([this, tried] {
      return !isDiskWordUp() || std::ranges::all_of(tried, [this](const Ref<OpenCall>& call) {
        return call->failed || !_calls.Contains(call);
      });
    });
    const bool allTaken = std::ranges::none_of(
        _calls, [this](const Ref<OpenCall>& call) { return call->failed && !IsSuperseded(*call); });
    if (isDiskWordUp() && allTaken) {
      SharedUI().networkError->OnBack();
    }
  }
  _retriesWhileDiskFull = false;
}

// Also while the battle's scene loads for a battle that has begun, as its room holds it.
bool RestTransport::isBattleInPlay() const {
  const GlobalContext& global = _contexts.global;
  if (!global.hasGameState()) {
    return false;
  }
  switch (global.gameState().value) {
    case GameState::NONE:
      return global.hasSceneState() &&
             (global.sceneState().value == SceneState::LOADING ||
              global.sceneState().value == SceneState::BATTLE) &&
             _contexts.network.hasRoomState() &&
             _contexts.network.roomState().value != RoomState::NONE;
    case GameState::START:
    case GameState::BATTLE:
    case GameState::PAUSE:
    case GameState::WAIT:
    case GameState::ANIMATION:
      return true;
    default:
      return false;
  }
}

// The held calls are also tried again every few seconds while the battle runs, without a word, so
// that what they keep (a skipped lesson, say) is kept as soon as the disk has room again, and is
// not lost with a game that stops before the battle's end.
Routine RestTransport::RetryOutOfPlay() {
  do {
    for (float waited = 0; waited < kHeldRetrySeconds && isBattleInPlay();
         waited += kHeldRetryStep) {
      co_await RealSeconds(kHeldRetryStep);
    }
    for (const Ref<OpenCall>& call : List(_calls)) {
      if (call->failed && call->waitsForPlay && !IsSuperseded(*call) && !Rooms().isSessionLost()) {
        Send(call);
      }
    }
  } while (isBattleInPlay());
  _retriesOutOfPlay = false;
}

void RestTransport::OnEmptyAnswer(const Ref<OpenCall>& call) {
  if (IsSuperseded(*call) || call->emptyAnswers++ == kMaxEmptyResends) {
    call->emptyAnswers = 0;
    ReportServerError(call, "The answer is empty");
    return;
  }
  Send(call);
  TellDeveloper("Empty data return", call->path);
}

void RestTransport::OnAnswer(const Ref<OpenCall>& call, const Bytes& body) {
  if (cheats()) {
    Log::Debug("Response: {}", call->path);
  }
  Bytes answer;
  Action deliver;
  try {
    std::tie(answer, deliver) = Decode(_cipher, *call, body);
  } catch (const Error&) {
    // The reader's message stays out of the log: it could quote a token.
    ReportServerError(call, "The answer cannot be read");
    return;
  }
  _calls.Remove(call);
  if (IsSave(*call)) {
    AnswerOlderSaves(*call, answer);
  }
  Invoke(deliver);
}

bool RestTransport::IsOpen(std::string_view path) const {
  return std::ranges::any_of(_calls, [&](const Ref<OpenCall>& call) { return call->path == path; });
}

std::pair<Bytes, Action> RestTransport::Decode(const RestCipher& cipher, const RestCall& call,
                                               const Bytes& body) {
  std::optional<Bytes> answer = cipher.Decrypt(body);
  Check(answer.has_value(), "It does not decrypt");
  Action deliver = call.decode(*answer);
  return {std::move(*answer), std::move(deliver)};
}

void RestTransport::AnswerOlderSaves(const OpenCall& save, const Bytes& answer) {
  for (const Ref<OpenCall>& call : List(_calls)) {
    if (IsSave(*call) && call->requestId < save.requestId && _calls.Remove(call)) {
      Guarded(call->path, [&] { Invoke(call->decode(answer)); });
    }
  }
}

void RestTransport::OfferRetry(const Ref<OpenCall>& call, std::string_view header,
                               const std::string& body) {
  if (!Rooms().isSessionLost() && !IsSuperseded(*call)) {
    SharedUI().networkError->Init([this] { RetryAll(); }, header, body, "str_retry");
  }
  // Only now: opening the popup carries out a retry that was asked for before this failure.
  call->failed = true;
}

void RestTransport::ReportServerError(const Ref<OpenCall>& call, const std::string& error) {
  OfferRetry(call, "str_server_error_header", call->path + "\n" + error);
}

void RestTransport::TellDeveloper(const std::string& header, const std::string& body) const {
  if (InfoPopup& popup = *SharedUI().networkError; cheats() && !popup.isOpen()) {
    popup.Init({}, header, body, "str_ok");
  }
}

void RestTransport::RetryAll() {
  for (const Ref<OpenCall>& call : List(_calls)) {
    if (call->failed && !IsSuperseded(*call)) {
      Send(call);
    }
  }
}

// In how many whole minutes the server takes the request, or the body's text when it does not say.
std::string RestTransport::RetryLaterText(const Bytes& answer, std::string_view minutes,
                                          std::string_view body) const {
  constexpr int kSecondsPerMinute = 60;
  int seconds = 0;
  try {
    if (const std::optional<Bytes> json = _cipher.Decrypt(answer)) {
      seconds = Json::Read<RetryLaterRes>(*json)->retryIn;
    }
  } catch (const Error&) {
    return std::string(body);
  }
  if (seconds <= 0) {
    return std::string(body);
  }
  return Localize(minutes, (seconds + kSecondsPerMinute - 1) / kSecondsPerMinute);
}

// Where the server keeps its data, as its answer says; a bare answer names the server.
std::string RestTransport::DiskFullFolder(const Bytes& body) const {
  try {
    if (const std::optional<Bytes> json = _cipher.Decrypt(body)) {
      if (const std::string folder = Json::Read<DiskFullRes>(*json)->folder; !folder.empty()) {
        return folder;
      }
    }
  } catch (const Error&) {
  }
  return Localize("str_disk_full_server");
}

bool RestTransport::IsWrongSession(const Bytes& body) const {
  try {
    const std::optional<Bytes> json = _cipher.Decrypt(body);
    return json && Json::Read<CommandRes>(*json)->status ==
                       static_cast<std::int32_t>(CommandStatus::WrongSession);
  } catch (const Error&) {
    return false;
  }
}

// Sent again, an old save could overwrite a newer one.
bool RestTransport::IsSuperseded(const OpenCall& call) const {
  return IsSave(call) && std::ranges::any_of(_calls, [&](const Ref<OpenCall>& other) {
           return IsSave(*other) && other->requestId > call.requestId;
         });
}

bool RestTransport::cheats() const {
  return _contexts.global.cheats().value;
}

}  // namespace qx
