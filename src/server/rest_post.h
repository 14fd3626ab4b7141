// What the operations of `RestController` are made of. Only its own sources include this.
#pragma once

#include <concepts>
#include <tuple>

#include "data/rest/request.h"
#include "engine/base/version.h"
#include "engine/serial/json.h"
#include "server/rest_controller.h"
#include "server/rest_transport.h"

namespace qx {

// Fills in what the request inherits.
template <class Request>
std::string RestController::Encode(Request& request) {
  request.requestId = _requestId++;
  if constexpr (std::derived_from<Request, UserRequest>) {
    if (request.userId.isNull()) {
      request.userId = UserId;
    }
  }
  if constexpr (std::derived_from<Request, VersionedRequest>) {
    request.version = AppVersion();
  }
  return Json::Write(request);
}

template <class Endpoint>
void RestController::Post(typename Endpoint::Request request, Decoder decode, Refusal refused) {
  Check(_transport != nullptr, "{} is called before the REST client's Init", Endpoint::kPath);
  std::string json = Encode(request);
  _transport->Post({request.requestId, std::string(Endpoint::kPath), std::move(json),
                    std::move(decode), std::move(refused)});
}

// A response names in `kRequired` the record, or the records, that its callers cannot do without.
// One whose records depend on its outcome, such as a purchase that names its goods only when it was
// made, says so in `HasItsRecords`.
template <class Response>
bool HasItsRecords(const Response& response);

// A required record is there, and has what it names in turn: a reward nested in an answer names
// what it credited.
template <class Record>
bool IsWhole(const Ref<Record>& record) {
  return record != nullptr && HasItsRecords(*record);
}

template <class Response>
bool HasItsRecords(const Response& response) {
  if constexpr (requires { Response::kRequired; }) {
    return std::apply([&](auto... records) { return (IsWhole(response.*records) && ...); },
                      std::tuple(Response::kRequired));
  } else if constexpr (requires { response.HasItsRecords(); }) {
    return response.HasItsRecords();
  } else {
    return true;
  }
}

// The server refuses some operations, such as an upgrade or a clan's rename, with null, which is
// handed on as an answer without its records. An answer that lacks them is a bad one: the
// operation may have been made, so it is asked again.
template <class Response>
auto RefusableDecoder(std::function<void(const Ref<Response>&)> done,
                      bool (*made)(const Response&) = &HasItsRecords<Response>) {
  return [done, made](const auto& answer) -> Action {
    const auto response = Json::Read<Response>(answer);
    Check(response == nullptr || made(*response), "The answer lacks its record");
    return [done, response] { Invoke(done, response ? response : MakeRef<Response>()); };
  };
}

template <class Endpoint>
RestController::Decoder RestController::DataDecoder(Answer<typename Endpoint::Response> done) {
  return [done](const Bytes& answer) -> Action {
    using Response = typename Endpoint::Response;
    const auto response = Json::Read<Response>(answer);
    Check(response != nullptr, "The answer is null");
    Check(HasItsRecords(*response), "The answer lacks its record");
    return [done, response] { Invoke(done, response); };
  };
}

template <class Endpoint>
void RestController::PostData(typename Endpoint::Request request,
                              Answer<typename Endpoint::Response> done) {
  Post<Endpoint>(std::move(request), DataDecoder<Endpoint>(std::move(done)));
}

template <class Endpoint>
void RestController::PostUnread(typename Endpoint::Request request, Action done, Refusal refused) {
  Post<Endpoint>(std::move(request), [done](const Bytes&) { return done; }, std::move(refused));
}

// An answer's handler that hands some of its members on.
template <class Done, class Response, class... Members>
auto Pass(Done done, Members Response::*... members) {
  return [=](const Ref<Response>& response) { Invoke(done, (*response).*members...); };
}

// A callback that a routine can `co_await`. Its copies are the same latch.
class Latch {
 public:
  void operator()() const { *_open = true; }
  Wait operator co_await() const {
    return Until([open = _open] { return *open; });
  }

 private:
  Ref<bool> _open = MakeRef<bool>(false);
};

// The same for a callback that is given an answer.
template <class Response>
class Reply {
 public:
  void operator()(const Ref<Response>& response) const { *_response = response; }
  Wait operator co_await() const {
    return Until([response = _response] { return *response != nullptr; });
  }
  const Ref<Response>& get() const { return *_response; }

 private:
  Ref<Ref<Response>> _response = MakeRef<Ref<Response>>();
};

}  // namespace qx
