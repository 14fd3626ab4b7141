// What every REST request goes through: the cipher, the session check, the answers kept for
// repeated requests, and one transaction around its handler.
#pragma once

#include "data/rest/rest_cipher.h"
#include "engine/storage/path_error.h"
#include "local_server/rest/http_server.h"
#include "local_server/rest/routes.h"

namespace qx::local {

class RestApi {
 public:
  // The answers that a session keeps for repeated requests: the newest by request id. Our client
  // repeats a call only with its own request id, soon after it, while it counts on from there, so
  // this is far more than it ever has in flight; a program that asks on and on with fresh ids
  // grows the store by no more than these.
  static constexpr int kKeptAnswers = 1024;

  RestApi(Backend& backend, const GameConfig& config);

  HttpAnswer Answer(const HttpCall& request);

 private:
  HttpAnswer Run(const Route& route, const HttpCall& request, std::string_view json);
  HttpAnswer Refuse(HttpStatus status, CommandStatus reason = CommandStatus::Error) const;
  HttpAnswer DiskFull(const HttpCall& request, const DiskFullError& error) const;

  Backend& _backend;
  RestCipher _cipher;
  Routes _routes;
};

}  // namespace qx::local
