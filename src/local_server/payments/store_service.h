// The store's side of a real-money purchase, beside the game's server. A client's store stand-in
// posts the purchase to it once the player has confirmed, and it answers with a receipt signed
// with the server's key, which the client hands on to the game's server with the order. It charges
// nothing: the purchases are simulated.
#pragma once

#include <string>

#include "local_server/rest/http_server.h"

namespace qx::local {

struct Backend;

class StoreService {
 public:
  // On a free loopback port.
  StoreService(Backend& backend, int port);

  // Where the store stand-in posts its purchases.
  std::string url() const;

  void Poll();

 private:
  HttpAnswer Answer(const HttpCall& request);

  Backend& _backend;
  HttpServer _http;
};

}  // namespace qx::local
