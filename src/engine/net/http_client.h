// HTTP requests that run while the frame loop polls them. One thread only.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/types.h"

namespace qx {

enum class HttpMethod { Get, Post };

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  // Only http and https.
  std::string url;
  // Names and values. A request with headers follows no redirect, since they may hold a secret.
  std::vector<std::pair<std::string, std::string>> headers;
  Bytes body;
  // For each try of the transfer, in real time: a repeatable request sent once more gets its own.
  float timeoutSeconds = 60;
  // The server may take it twice. Such a request that the server hangs up on without an answer,
  // as a busy server does with a connection that has said nothing yet, is sent once more at once:
  // on a new connection it is the newest of its address, not the oldest.
  bool repeatable = false;
};

enum class HttpResult {
  InProgress,
  Success,
  // No complete answer: no connection, a time-out, or the client was destroyed.
  ConnectionError,
  // An answer with an error status. It still has its body.
  ProtocolError,
};

// How far a request has come, and its answer.
struct HttpTransfer {
  HttpResult result = HttpResult::InProgress;
  // 0 without an answer.
  int status = 0;
  Bytes body;
  std::string error;
  // From 0 to 1. It stays 0 until the end when the server does not announce the length.
  float downloadProgress = 0;

  bool isDone() const { return result != HttpResult::InProgress; }
};

class HttpClient {
 public:
  HttpClient();
  // Cancels every request in flight.
  ~HttpClient();

  // The transfer is never done before the next `Poll`. Dropping every reference cancels it.
  [[nodiscard]] Ref<HttpTransfer> Send(const HttpRequest& request);

  // Moves every request on as far as it goes without waiting. Call it once a frame.
  void Poll();
  // Polls until no request is in flight or the time is up: for programs on a manual clock.
  void WaitForAll(float seconds);

  int inFlight() const { return static_cast<int>(_calls.size()); }

 private:
  class Call;

  std::unique_ptr<void, void (*)(void*)> _multi;
  std::vector<std::unique_ptr<Call>> _calls;
};

}  // namespace qx
