#include "server/faulty_proxy.h"

#include <filesystem>
#include <random>
#include <tuple>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "data/config/game_config.h"
#include "engine/net/http_client.h"
#include "engine/text/text.h"

namespace qx {
namespace {

// Below the range from which the system hands out ports for the asking, and above the fixed ports
// that the server tests and the kill tests take (20000 to 30000, with the services above them): a
// port that is free now is taken meanwhile by no socket of another kind of test.
constexpr int kFirstPort = 30010;
constexpr int kEndPort = 32700;

// Whether no other proxy, in this process or another test's, holds `port`: each holds a lock on a
// file named by its port for as long as it lives, since it leaves the port free between its
// listens, and the system lets the lock go when the process ends, however it ends. Answers the
// locked file, or -1.
int LockPort(int port) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "quorvex-proxy-ports";
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  const std::string path = (folder / fmt::format("{}.lock", port)).string();
  const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (file < 0) {
    return -1;
  }
  if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
    ::close(file);
    return -1;
  }
  return file;
}

// A port that this proxy holds, and its lock.
std::pair<int, int> FreePort() {
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_int_distribution<int> ports(kFirstPort, kEndPort - 1);
  for (;;) {
    const int port = ports(random);
    const int lock = LockPort(port);
    if (lock < 0) {
      continue;  // another proxy's
    }
    try {
      return {TcpListener(port).port(), lock};
    } catch (const Error&) {
      ::close(lock);  // taken by something else
    }
  }
}

constexpr std::string_view kEndOfHead = "\r\n\r\n";

void Pause() {
  std::this_thread::sleep_for(std::chrono::microseconds(200));
}

std::string HeaderOf(const std::string& head, const std::string& name) {
  const std::size_t line = head.find("\r\n" + name + ": ");
  return line == head.npos ? "" : Text::Words(head.substr(line))[1];
}

struct Incoming {
  std::string head;
  std::string body;
};

std::optional<Incoming> Receive(TcpConnection& client, const std::stop_token& stop) {
  for (std::string text; !client.isClosed() && !stop.stop_requested(); Pause()) {
    text += ByteView(client.Poll()).text();
    if (const std::size_t end = text.find(kEndOfHead); end != text.npos) {
      Incoming request{text.substr(0, end), text.substr(end + kEndOfHead.size())};
      if (std::ssize(request.body) >=
          Text::ParseInt(HeaderOf(request.head, "Content-Length")).value_or(0)) {
        return request;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

struct FaultyProxy::Upstream {
  explicit Upstream(const GameConfig& config)
      : cipher(config),
        listUrl(config.serverListUrl()),
        base(listUrl.substr(0, listUrl.find('/', std::size("http://")))) {}

  Ref<HttpTransfer> Fetch(const HttpRequest& request, const std::stop_token& stop) {
    const Ref<HttpTransfer> transfer = http.Send(request);
    while (!transfer->isDone() && !stop.stop_requested()) {
      http.WaitForAll(0.01f);
    }
    return transfer;
  }

  RestCipher cipher;
  std::string listUrl;
  std::string base;
  HttpClient http;
};

FaultyProxy::FaultyProxy() {
  std::tie(_port, _portLock) = FreePort();
}

FaultyProxy::~FaultyProxy() {
  Close();
  ::close(_portLock);
}

std::string FaultyProxy::url() const {
  return fmt::format("http://127.0.0.1:{}", _port);
}

void FaultyProxy::Open(const GameConfig& server) {
  Close();
  _thread = std::jthread([this, upstream = std::make_unique<Upstream>(server),
                          listener = std::make_unique<TcpListener>(_port)](std::stop_token stop) {
    for (; !stop.stop_requested(); Pause()) {
      if (const auto client = listener->Accept()) {
        Serve(*client, *upstream, stop);
      }
    }
  });
}

void FaultyProxy::Serve(TcpConnection& client, Upstream& upstream, const std::stop_token& stop) {
  const std::optional<Incoming> request = Receive(client, stop);
  if (!request) {
    return;
  }
  const std::string path = Text::Words(request->head)[1];
  const Bytes plain = upstream.cipher.Decrypt(request->body).value_or(Bytes());
  const std::optional<Fault> fault = Note(path, std::string(ByteView(plain).text()));

  int status = 200;
  std::string body;
  if (request->head.starts_with("GET")) {
    const auto list = upstream.Fetch({.url = upstream.listUrl}, stop);
    body = Text::Replace(ByteView(list->body).text(), upstream.base, url());
  } else if (!fault || fault->reachesServer) {
    const auto answer = upstream.Fetch({.method = HttpMethod::Post,
                                        .url = upstream.base + path,
                                        .headers = {{"Session", HeaderOf(request->head, "Session")},
                                                    {"Content-Type", "application/bin"}},
                                        .body = ByteView(request->body).ToBytes()},
                                       stop);
    status = answer->status;
    body = ByteView(answer->body).text();
  }
  if (fault) {
    status = fault->status;
    body = fault->json ? std::string(ByteView(upstream.cipher.Encrypt(*fault->json)).text())
                       : fault->bytes;
  }
  if (status == Fault::kHangUp) {
    return;
  }
  client.Send(fmt::format("HTTP/1.1 {} -\r\nConnection: close\r\nContent-Length: {}\r\n\r\n{}",
                          status, body.size(), body));
  for (; client.isSending() && !stop.stop_requested(); Pause()) {
    client.Poll();
  }
}

std::optional<Fault> FaultyProxy::Note(const std::string& path, std::string request) {
  const std::lock_guard lock(_mutex);
  std::deque<Spoiled>& faults = _faults[path];
  if (faults.empty() || !faults.front().isResend) {
    _requests[path].push_back(std::move(request));
  }
  if (faults.empty()) {
    return std::nullopt;
  }
  const Fault fault = faults.front().fault;
  faults.pop_front();
  return fault;
}

void FaultyProxy::Spoil(const std::string& path, const Fault& fault, int times) {
  const std::lock_guard lock(_mutex);
  const int tries = fault.status == Fault::kHangUp ? fault.hangUps : 1;
  for (int call = 0; call < times; ++call) {
    for (int attempt = 0; attempt < tries; ++attempt) {
      _faults[path].push_back({fault, attempt > 0});
    }
  }
}

void FaultyProxy::Heal(const std::string& path) {
  const std::lock_guard lock(_mutex);
  _faults.erase(path);
}

std::vector<std::string> FaultyProxy::Requests(const std::string& path) {
  const std::lock_guard lock(_mutex);
  return _requests[path];
}

}  // namespace qx
