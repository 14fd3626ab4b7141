// Binds each REST path to its handler, a plain function in its feature's file:
//
//   CurrencyGetRes Get(Call& call, Account& account, const CurrencyGetReq& request);
//   routes.Add<endpoint::CurrencyGet>(Get);
#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <string>

#include "data/rest/endpoints.h"
#include "data/rest/request.h"
#include "engine/serial/json.h"
#include "engine/time/date_time.h"
#include "local_server/call.h"

namespace qx::local {

inline constexpr CommandRes kDone{.status = static_cast<std::int32_t>(CommandStatus::Ok)};

// Refuses a request that no sound client sends. What a player may merely not afford or not do is
// told in the answer's record instead.
struct BadRequest {};

// Refuses a sound request that comes too often: the caller may send it again in `retryIn`.
struct TooSoon {
  TimeSpan retryIn;
};

inline void Require(bool condition) {
  if (!condition) {
    throw BadRequest();
  }
}

template <class Request>
Request ReadRequest(std::string_view json) {
  try {
    return *Json::Read<Request>(json);
  } catch (const Error&) {
    throw BadRequest();
  }
}

enum class Access { Everyone, CheatsOnly };

struct Route {
  bool needsSession = false;
  Access access = Access::Everyone;
  // From the request's JSON to the answer's. The account is null unless `needsSession`.
  std::function<std::string(Call&, Account*, std::string_view)> handle;
};

class Routes {
 public:
  // For a player who is signed in. A handler that answers a `Ref` may answer null.
  template <class Endpoint, class Answer>
    requires std::same_as<Answer, typename Endpoint::Response> ||
             std::same_as<Answer, Ref<typename Endpoint::Response>>
  void Add(Answer (*handler)(Call&, Account&, const typename Endpoint::Request&),
           Access access = Access::Everyone) {
    Add(Endpoint::kPath,
        {true, access, [handler](Call& call, Account* account, std::string_view json) {
           return Json::Write(
               handler(call, *account, ReadRequest<typename Endpoint::Request>(json)));
         }});
  }

  // For the calls up to the sign-in.
  template <class Endpoint>
  void AddPublic(typename Endpoint::Response (*handler)(Call&, const typename Endpoint::Request&),
                 Access access = Access::Everyone) {
    Add(Endpoint::kPath,
        {false, access, [handler](Call& call, Account*, std::string_view json) {
           return Json::Write(handler(call, ReadRequest<typename Endpoint::Request>(json)));
         }});
  }

  void Add(std::string_view path, Route route) {
    Check(_routes.emplace(path, std::move(route)).second, "{} has two handlers", path);
  }

  const Route* Find(std::string_view path) const {
    const auto found = _routes.find(path);
    return found == _routes.end() ? nullptr : &found->second;
  }

 private:
  std::map<std::string_view, Route> _routes;
};

}  // namespace qx::local
