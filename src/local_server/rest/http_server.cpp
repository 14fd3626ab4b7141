#include "local_server/rest/http_server.h"

#include <cerrno>
#include <cstring>
#include <future>

#include <httplib.h>

#include "engine/base/error.h"

namespace qx::local {
namespace {

constexpr std::size_t kThreads = 4;

struct Waiting {
  HttpCall request;
  std::promise<HttpAnswer> answer;
};

// The library's default would let a second server share the port.
void ReuseAddressOnly(socket_t socket) {
  const int yes = 1;
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

}  // namespace

struct HttpServer::Parts {
  void Serve(const httplib::Request& request, std::string body, httplib::Response& response) {
    const HttpAnswer answer = Await({.isPost = request.method == "POST",
                                     .path = request.path,
                                     .session = request.get_header_value("Session"),
                                     .body = std::move(body)});
    response.status = static_cast<int>(answer.status);
    response.body = ByteView(answer.body).text();
    response.set_header("Content-Type", "application/bin");
  }

  void ServePost(const httplib::Request& request, httplib::Response& response,
                 const httplib::ContentReader& read) {
    std::string body;
    const auto append = [&](const char* bytes, std::size_t count) {
      return body.append(bytes, count).size() <= kLargestRequestBody;
    };
    if (!request.is_multipart_form_data() && read(append)) {
      Serve(request, std::move(body), response);
    } else if (response.status != static_cast<int>(HttpStatus::TooLarge)) {
      response.status = static_cast<int>(HttpStatus::BadRequest);
    }
  }

  HttpAnswer Await(HttpCall request) {
    std::unique_lock lock(mutex);
    if (closing) {
      return {HttpStatus::Unavailable};
    }
    auto answer = queue.emplace_back(Waiting{std::move(request)}).answer.get_future();
    lock.unlock();
    return answer.get();
  }

  std::vector<Waiting> TakeQueue() {
    const std::lock_guard lock(mutex);
    return std::exchange(queue, {});
  }

  httplib::Server server;
  int port = 0;
  std::future<bool> listening;
  std::mutex mutex;
  std::vector<Waiting> queue;
  std::atomic<bool> closing = false;
};

HttpServer::HttpServer(int port) : _parts(std::make_unique<Parts>()) {
  httplib::Server& server = _parts->server;
  server.new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
  server.set_socket_options(ReuseAddressOnly);
  server.set_tcp_nodelay(true);
  server.set_payload_max_length(kLargestRequestBody);
  // An idle connection would hold a thread, and delay the end of the program.
  server.set_keep_alive_max_count(1);
  server.Get(".*",
             [this](const auto& request, auto& response) { _parts->Serve(request, {}, response); });
  server.Post(".*", [this](const httplib::Request& request, httplib::Response& response,
                           const httplib::ContentReader& read) {
    _parts->ServePost(request, response, read);
  });

  _parts->port = port == 0 ? server.bind_to_any_port(kLoopback) : port;
  const bool bound = port == 0 ? _parts->port > 0 : server.bind_to_port(kLoopback, port);
  // What the failed bind left.
  const int reason = errno;
  Check(bound, "Cannot listen on port {}: {}", port, std::strerror(reason));
  _parts->listening =
      std::async(std::launch::async, [&server] { return server.listen_after_bind(); });
  // A server that is not running yet would miss its stop.
  while (!server.is_running() &&
         _parts->listening.wait_for(std::chrono::microseconds(100)) != std::future_status::ready) {
  }
}

HttpServer::~HttpServer() {
  _parts->closing = true;
  Poll([](const HttpCall&) { return HttpAnswer{HttpStatus::Unavailable}; });
  _parts->server.stop();
  _parts->listening.wait();
}

int HttpServer::port() const {
  return _parts->port;
}

void HttpServer::Poll(const std::function<HttpAnswer(const HttpCall&)>& answer) {
  for (Waiting& waiting : _parts->TakeQueue()) {
    HttpAnswer result;
    Guarded("local server", [&] { result = answer(waiting.request); });
    waiting.answer.set_value(std::move(result));
  }
}

}  // namespace qx::local
