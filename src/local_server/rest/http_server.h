// Listens for HTTP on loopback. Its threads only move bytes: each request waits until the owner
// polls, and is answered on the owner's thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/byte_view.h"

namespace qx::local {

inline constexpr char kLoopback[] = "127.0.0.1";
inline constexpr std::size_t kLargestRequestBody = 1 << 20;

enum class HttpStatus {
  Ok = 200,
  BadRequest = 400,
  Forbidden = 403,
  NotFound = 404,
  TooLarge = 413,
  WrongSession = 440,
  ServerError = 500,
  Unavailable = 503,
};

struct HttpCall {
  bool isPost = false;
  std::string path;
  std::string session;
  std::string body;
};

struct HttpAnswer {
  HttpStatus status = HttpStatus::ServerError;
  Bytes body;
};

class HttpServer {
 public:
  // Port 0 takes any free one. A port that is taken is an error.
  explicit HttpServer(int port);
  ~HttpServer();

  int port() const;

  void Poll(const std::function<HttpAnswer(const HttpCall&)>& answer);

 private:
  struct Parts;

  std::unique_ptr<Parts> _parts;
};

}  // namespace qx::local
