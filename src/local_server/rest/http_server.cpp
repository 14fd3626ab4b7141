#include "local_server/rest/http_server.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <span>

#include "engine/base/error.h"
#include "engine/net/tcp.h"
#include "engine/text/text.h"
#include "local_server/peer_limits.h"

namespace qx::local {
namespace {

using SteadyTime = std::chrono::steady_clock::time_point;

constexpr std::string_view kHeadEnd = "\r\n\r\n";
constexpr std::string_view kMultipart = "multipart/form-data";

std::chrono::steady_clock::duration Seconds(double seconds) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(seconds));
}

std::string_view ReasonOf(HttpStatus status) {
  switch (status) {
    case HttpStatus::Ok:
      return "OK";
    case HttpStatus::BadRequest:
      return "Bad Request";
    case HttpStatus::Forbidden:
      return "Forbidden";
    case HttpStatus::NotFound:
      return "Not Found";
    case HttpStatus::Timeout:
      return "Request Timeout";
    case HttpStatus::TooLarge:
      return "Payload Too Large";
    case HttpStatus::HeadTooLarge:
      return "Request Header Fields Too Large";
    case HttpStatus::WrongSession:
      return "Login Time-out";
    case HttpStatus::ServerError:
      return "Internal Server Error";
    case HttpStatus::TooManyRequests:
      return "Too Many Requests";
    case HttpStatus::Unavailable:
      return "Service Unavailable";
    case HttpStatus::InsufficientStorage:
      return "Insufficient Storage";
  }
  return "";
}

Bytes WriteAnswer(const HttpAnswer& answer) {
  const std::string head = fmt::format(
      "HTTP/1.1 {} {}\r\nContent-Type: application/bin\r\nContent-Length: {}\r\n"
      "Connection: close\r\n\r\n",
      static_cast<int>(answer.status), ReasonOf(answer.status), answer.body.size());
  Bytes bytes = ByteView(head).ToBytes();
  bytes.insert(bytes.end(), answer.body.begin(), answer.body.end());
  return bytes;
}

// What the head of a request says, or the status that refuses it.
struct Head {
  std::string method;
  std::string path;
  std::string session;
  std::size_t bodyLength = 0;
  std::optional<HttpStatus> refusal;
};

Head ReadHead(std::string_view text) {
  Head head;
  std::vector<std::string> lines = Text::Split(text, '\n');
  for (std::string& line : lines) {
    if (line.ends_with('\r')) {
      line.pop_back();
    }
  }
  const std::vector<std::string> start = Text::Split(lines.front(), ' ');
  if (start.size() != 3 || !start[2].starts_with("HTTP/1.")) {
    head.refusal = HttpStatus::BadRequest;
    return head;
  }
  head.method = start[0];
  head.path = start[1].substr(0, start[1].find('?'));
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::size_t colon = lines[i].find(':');
    if (colon == std::string::npos) {
      head.refusal = HttpStatus::BadRequest;
      continue;
    }
    const std::string name = Text::ToLower(lines[i].substr(0, colon));
    const std::string value = Text::Trim(lines[i].substr(colon + 1));
    if (name == "session") {
      head.session = value;
    } else if (name == "content-length") {
      const bool digits =
          !value.empty() && std::ranges::all_of(value, [](char c) { return c >= '0' && c <= '9'; });
      const std::optional<std::int32_t> length = digits ? Text::ParseInt(value) : std::nullopt;
      if (!digits) {
        head.refusal = HttpStatus::BadRequest;
      } else if (!length || static_cast<std::size_t>(*length) > kLargestRequestBody) {
        head.refusal = HttpStatus::TooLarge;
      } else {
        head.bodyLength = static_cast<std::size_t>(*length);
      }
    } else if (name == "transfer-encoding" ||
               (name == "content-type" && Text::ToLower(value).starts_with(kMultipart))) {
      head.refusal = HttpStatus::BadRequest;
    }
  }
  if (head.method != "GET" && head.method != "POST") {
    head.refusal = head.refusal.value_or(HttpStatus::BadRequest);
  }
  return head;
}

// Counted as a place that is taken, not one that waits for its request: a request that has come
// whole, or has been answered, is never hung up on to make room.
constexpr std::string_view kHeardPeer = "heard";

struct Peer {
  std::unique_ptr<TcpConnection> connection;
  std::string address;
  SteadyTime deadline;
  std::string received;
  // Where its request ends, once its head has come.
  std::optional<std::size_t> requestEnd;
  bool whole = false;
  bool answered = false;
};

// What a poll reads of an answered peer, which only waits to be hung up on.
constexpr std::size_t kAnsweredReadPerPoll = 16 * 1024;

}  // namespace

struct HttpServer::Parts {
  explicit Parts(int port) : listener(port) {}

  // A request is its own connection, and it proves its caller only once it has come whole: every
  // peer counts for its address, and one whose request is still to come gives its place to a
  // newcomer. Each connection that waits is taken and read at once, as an honest client's request
  // comes with its connection: a crowd that connects and hangs up faster than a few a poll never
  // holds it behind them in the queue, and a request that has come whole keeps its place until it
  // is answered. With every place holding such a request, the rest wait in the queue.
  void Accept() {
    const auto placeOf = [](const Peer& peer) {
      return PeerLimits::Place{.address = peer.address,
                               .account = peer.whole || peer.answered ? kHeardPeer : "",
                               .open = !peer.connection->isClosed()};
    };
    const auto hangUp = [](Peer& peer) { peer.connection->Close(); };
    const auto isOpen = [](const Peer& peer) { return !peer.connection->isClosed(); };
    const auto waits = [&](const Peer& peer) {
      return isOpen(peer) && !peer.whole && !peer.answered;
    };
    for (std::size_t accepted = 0; accepted < PeerLimits::kMaxPeers; ++accepted) {
      if (static_cast<std::size_t>(std::ranges::count_if(peers, isOpen)) >= PeerLimits::kMaxPeers &&
          std::ranges::none_of(peers, waits)) {
        return;
      }
      auto connection = PeerLimits::Accept(listener, peers, placeOf, hangUp);
      if (!connection) {
        return;
      }
      std::string address = connection->peerAddress();
      peers.push_back(
          {std::move(connection), std::move(address), Now() + Seconds(kRequestDeadlineSeconds)});
      Read(peers.back());
    }
  }

  // The request that has come whole, once; what is refused or ends is dealt with here.
  std::optional<HttpCall> Read(Peer& peer) {
    const Bytes bytes = peer.connection->Poll(Wanted(peer));
    if (peer.answered) {
      if (!peer.connection->isSending() || Now() > peer.deadline) {
        peer.connection->Close();
      }
      return std::nullopt;
    }
    peer.received.append(ByteView(bytes).text());
    const std::size_t headEnd = peer.received.find(kHeadEnd);
    if (headEnd == std::string::npos) {
      if (peer.received.size() > kLargestHead) {
        Answer(peer, {HttpStatus::HeadTooLarge});
      } else {
        Expire(peer);
      }
      return std::nullopt;
    }
    const Head head = ReadHead(std::string_view(peer.received).substr(0, headEnd));
    if (head.refusal) {
      Answer(peer, {*head.refusal});
      return std::nullopt;
    }
    const std::size_t bodyStart = headEnd + kHeadEnd.size();
    if (!peer.requestEnd) {
      // The rest of a body that came with its head.
      peer.requestEnd = bodyStart + head.bodyLength;
      if (peer.received.size() < *peer.requestEnd) {
        peer.received.append(ByteView(peer.connection->Poll(Wanted(peer))).text());
      }
    }
    if (peer.received.size() < *peer.requestEnd) {
      Expire(peer);
      return std::nullopt;
    }
    peer.whole = true;
    return HttpCall{.address = peer.address,
                    .isPost = head.method == "POST",
                    .path = head.path,
                    .session = head.session,
                    .body = peer.received.substr(bodyStart, head.bodyLength)};
  }

  // No more than the peer's request may still hold: a peer that sends on past it, as one that
  // announces a body of gigabytes and sends it, costs a poll no more than a request may, and
  // once it is answered, hardly anything.
  static std::size_t Wanted(const Peer& peer) {
    if (peer.answered) {
      return kAnsweredReadPerPoll;
    }
    if (peer.requestEnd) {
      return *peer.requestEnd > peer.received.size() ? *peer.requestEnd - peer.received.size() : 0;
    }
    // Enough to tell a head that is too long.
    return kLargestHead + 1 > peer.received.size() ? kLargestHead + 1 - peer.received.size() : 1;
  }

  void Serve(Peer& peer, const HttpCall& call,
             const std::function<HttpAnswer(const HttpCall&)>& answer) {
    HttpAnswer result;
    Guarded("local server", [&] { result = answer(call); });
    Answer(peer, result);
  }

  void Expire(Peer& peer) {
    if (Now() > peer.deadline) {
      Answer(peer, {HttpStatus::Timeout});
    } else if (peer.connection->isClosed()) {
      peer.answered = true;
    }
  }

  void Answer(Peer& peer, const HttpAnswer& answer) {
    peer.answered = true;
    peer.received = {};
    peer.deadline = Now() + Seconds(kAnswerDeadlineSeconds);
    peer.connection->Send(WriteAnswer(answer));
  }

  static SteadyTime Now() { return std::chrono::steady_clock::now(); }

  TcpListener listener;
  std::vector<Peer> peers;
};

HttpServer::HttpServer(int port) : _parts(std::make_unique<Parts>(port)) {}

HttpServer::~HttpServer() = default;

int HttpServer::port() const {
  return _parts->listener.port();
}

// Those who have signed in are answered first, and only a few of those who have not in one poll:
// a sign-in opens an account, the costliest of requests, and a program that asks for new ones as
// fast as it can then slows neither the players' requests nor the other services, while a new
// player's sign-in still comes within some polls.
void HttpServer::Poll(const std::function<HttpAnswer(const HttpCall&)>& answer) {
  _parts->Accept();
  std::vector<std::pair<Peer*, HttpCall>> signedIn, newcomers;
  for (Peer& peer : _parts->peers) {
    if (std::optional<HttpCall> call = _parts->Read(peer)) {
      const bool hasSession = !call->session.empty() && call->session != kNoSession;
      (hasSession ? signedIn : newcomers).emplace_back(&peer, std::move(*call));
    }
  }
  for (const auto& [peer, call] : signedIn) {
    _parts->Serve(*peer, call, answer);
  }
  // The latest to come goes first, then the rest in the order in which they came: a new player who
  // signs in just after a burst of sign-ins is answered at the next poll, not behind the whole
  // burst, and the oldest is answered at each poll, so that none waits longer than its turn.
  if (!newcomers.empty()) {
    std::ranges::rotate(newcomers, newcomers.end() - 1);
  }
  // Those left wait, whole, for a later poll.
  for (const auto& [peer, call] :
       std::span(newcomers).first(std::min(newcomers.size(), kNewcomersPerPoll))) {
    _parts->Serve(*peer, call, answer);
  }
  std::erase_if(_parts->peers, [](const Peer& peer) { return peer.connection->isClosed(); });
}

}  // namespace qx::local
