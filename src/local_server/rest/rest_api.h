// What every REST request goes through: the cipher, the session check, the answers kept for
// repeated requests, and one transaction around its handler.
#pragma once

#include "data/rest/rest_cipher.h"
#include "local_server/rest/http_server.h"
#include "local_server/rest/routes.h"

namespace qx::local {

class RestApi {
 public:
  RestApi(Backend& backend, const GameConfig& config);

  HttpAnswer Answer(const HttpCall& request);

 private:
  HttpAnswer Run(const Route& route, const HttpCall& request, std::string_view json);
  HttpAnswer Refuse(HttpStatus status, CommandStatus reason = CommandStatus::Error) const;

  Backend& _backend;
  RestCipher _cipher;
  Routes _routes;
};

}  // namespace qx::local
