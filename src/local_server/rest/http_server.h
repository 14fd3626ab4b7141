// Serves HTTP on loopback, inside `Poll` on the owner's thread and without waiting: a request is
// answered once its head and body have arrived whole. A peer gets `kRequestDeadline` for the whole
// of its request and `kAnswerDeadline` to take the answer, so that a slow one holds nothing up.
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
  Timeout = 408,
  TooLarge = 413,
  TooManyRequests = 429,
  HeadTooLarge = 431,
  WrongSession = 440,
  ServerError = 500,
  Unavailable = 503,
  InsufficientStorage = 507,
};

struct HttpCall {
  // Where the request came from.
  std::string address;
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
  // In real time, whatever the clock of the game says.
  static constexpr double kRequestDeadlineSeconds = 10;
  static constexpr double kAnswerDeadlineSeconds = 30;
  static constexpr std::size_t kLargestHead = 16 * 1024;
  // The requests without a session, which sign in, that one poll answers.
  static constexpr std::size_t kNewcomersPerPoll = 2;
  // What a client sends as its session before it has one.
  static constexpr char kNoSession[] = "---";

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
