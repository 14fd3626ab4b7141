#include "local_server/rest/rest_api.h"

#include "engine/base/log.h"
#include "engine/storage/path_error.h"
#include "local_server/backend.h"
#include "local_server/rest/features.h"
#include "local_server/rules/account_openings.h"
#include "local_server/rules/refresh.h"
#include "local_server/rules/session.h"

namespace qx::local {
namespace {

struct Sender : UserRequest {};
QX_USER_REQUEST(Sender);

std::string HandleOnce(Call& call, Account& account, const Route& route, const std::string& path,
                       std::int32_t requestId, std::string_view json) {
  const auto earlier =
      call.database.Run("SELECT path, body FROM answers WHERE user_id = ? AND request_id = ?",
                        {account.userId(), requestId});
  if (!earlier.empty()) {
    Require(earlier[0][0] == path);
    return earlier[0][1];
  }
  Refresh::OrderDue(call, account);
  std::string answer = route.handle(call, &account, json);
  call.database.Run("INSERT INTO answers (user_id, request_id, path, body) VALUES (?, ?, ?, ?)",
                    {account.userId(), requestId, path, answer});
  // A fresh id repeats nothing, so forgetting an old answer lets no request be paid twice that a
  // new id would not; it only stops a session from growing the store without end.
  call.database.Run(
      "DELETE FROM answers WHERE user_id = ?1 AND request_id < (SELECT request_id FROM answers"
      " WHERE user_id = ?1 ORDER BY request_id DESC LIMIT 1 OFFSET ?2)",
      {account.userId(), std::int64_t{RestApi::kKeptAnswers - 1}});
  return answer;
}

}  // namespace

RestApi::RestApi(Backend& backend, const GameConfig& config) : _backend(backend), _cipher(config) {
  for (const auto addRoutes : kFeatures) {
    addRoutes(_routes);
  }
}

HttpAnswer RestApi::Answer(const HttpCall& request) {
  const Route* route = _routes.Find(request.path);
  if (!route) {
    return Refuse(HttpStatus::NotFound);
  }
  if (route->access == Access::CheatsOnly && !_backend.cheats) {
    return Refuse(HttpStatus::Forbidden);
  }
  try {
    const std::optional<Bytes> json = _cipher.Decrypt(request.body);
    Require(json.has_value());
    return Run(*route, request, ByteView(*json).text());
  } catch (const BadRequest&) {
    return Refuse(HttpStatus::BadRequest);
  } catch (const TooSoon& refusal) {
    const auto seconds = (refusal.retryIn.ticks() + kTicksPerSecond - 1) / kTicksPerSecond;
    return {HttpStatus::TooManyRequests,
            _cipher.Encrypt(Json::Write(RetryLaterRes{
                .status = static_cast<std::int32_t>(CommandStatus::Error),
                .retryIn = static_cast<std::int32_t>(std::max<std::int64_t>(seconds, 1))}))};
  } catch (const ResultAwaitsRoom& waiting) {
    // Asked again, most often once the player has made room: the result is tried at once rather
    // than at its next turn, and the ask answered with it. Settled, it is found by the new ask.
    const auto awaiting = _backend.resultsAwaitingRoom.find(waiting.battleId);
    if (awaiting != _backend.resultsAwaitingRoom.end()) {
      const std::function<bool()> settleNow = awaiting->second.settleNow;
      if (settleNow && settleNow()) {
        return Answer(request);
      }
    }
    return DiskFull(request, waiting);
  } catch (const DiskFullError& error) {
    return DiskFull(request, error);
  } catch (const std::exception& error) {
    LogFailure("local server " + request.path, error);
    return Refuse(HttpStatus::ServerError);
  }
}

HttpAnswer RestApi::Run(const Route& route, const HttpCall& request, std::string_view json) {
  Call call(_backend);
  call.caller = request.address;
  std::string answer;
  if (route.needsSession) {
    const Sender sender = ReadRequest<Sender>(json);
    Account* account = Session::Authenticate(call, sender.userId, request.session);
    if (!account) {
      return Refuse(HttpStatus::WrongSession, CommandStatus::WrongSession);
    }
    _backend.push.Vouch(account->userId(), account->sessionDigest);
    answer = HandleOnce(call, *account, route, request.path, sender.requestId, json);
  } else {
    answer = route.handle(call, nullptr, json);
  }
  call.Commit();
  return {HttpStatus::Ok, _cipher.Encrypt(answer)};
}

// Nothing of the call was kept; the client tells the player where to make room.
HttpAnswer RestApi::DiskFull(const HttpCall& request, const DiskFullError& error) const {
  Log::Warning("local server {}: {}", request.path, error.what());
  return {HttpStatus::InsufficientStorage,
          _cipher.Encrypt(Json::Write(DiskFullRes{
              .status = static_cast<std::int32_t>(CommandStatus::Error), .folder = error.folder}))};
}

HttpAnswer RestApi::Refuse(HttpStatus status, CommandStatus reason) const {
  return {status, _cipher.Encrypt(Json::Write(CommandRes{static_cast<std::int32_t>(reason)}))};
}

}  // namespace qx::local
