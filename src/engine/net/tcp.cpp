/*
 * Drives non-blocking sockets from the owner's calls. A connection looks its host up, tries the
 * addresses one by one in `ContinueConnecting`, and then moves bytes with `Flush` and `Receive`;
 * `Poll` runs these steps in that order, so bytes queued while connecting can leave in the poll
 * that connects. `CloseWith` is the one way into `Closed`, and it frees the socket and the queue.
 * The listener hands out accepted sockets as connections that start out connected.
 */
#include "engine/net/tcp.h"

#include <algorithm>
#include <future>
#include <thread>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>

namespace qx {
namespace {

constexpr int kSocketFlags = SOCK_NONBLOCK | SOCK_CLOEXEC;
constexpr int kMaxPort = 65535;
constexpr std::size_t kMaxQueuedBytes = 64 << 20;

// Null when the host has none.
using Addresses = std::shared_ptr<const addrinfo>;

Addresses LookUp(const std::string& host, int port, AddressFamily family, int flags) {
  // Without a socket type, `getaddrinfo` can list the same address once for each type.
  addrinfo hints{.ai_flags = flags | AI_NUMERICSERV, .ai_socktype = SOCK_STREAM};
  if (family != AddressFamily::Any) {
    hints.ai_family = family == AddressFamily::IPv4 ? AF_INET : AF_INET6;
  }
  addrinfo* found = nullptr;
  if (port < 0 || port > kMaxPort ||
      getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
    return nullptr;
  }
  return Addresses(found, freeaddrinfo);
}

// A name server can take seconds to answer, so names are looked up on a thread that nobody waits
// for. Numbers and "localhost" are resolved at once.
std::future<Addresses> Resolve(const std::string& host, int port, AddressFamily family) {
  // The lambda copies its arguments, since the thread may outlive the connection. Dropping a
  // future made by a packaged task does not wait for the task, so a connection can be destroyed in
  // the middle of a look-up.
  std::packaged_task<Addresses()> lookUp([=] { return LookUp(host, port, family, 0); });
  auto addresses = lookUp.get_future();
  // `AI_NUMERICHOST` accepts only written-out addresses and asks no name server. The test takes
  // any family, so "::1" with `IPv4` also skips the thread; its look-up then runs here.
  if (host == "localhost" || LookUp(host, 0, AddressFamily::Any, AI_NUMERICHOST)) {
    lookUp();
  } else {
    std::thread(std::move(lookUp)).detach();
  }
  return addresses;
}

void Enable(const Descriptor& socket, int level, int option) {
  const int on = 1;
  setsockopt(socket.get(), level, option, &on, sizeof on);
}

// On failure the socket is empty and errno tells why.
Descriptor StartConnecting(const addrinfo& address) {
  Descriptor opened(socket(address.ai_family, SOCK_STREAM | kSocketFlags, 0));
  if (!opened ||
      (connect(opened.get(), address.ai_addr, address.ai_addrlen) != 0 && errno != EINPROGRESS)) {
    return Descriptor();
  }
  Enable(opened, IPPROTO_TCP, TCP_NODELAY);
  return opened;
}

// 0 once connected, EINPROGRESS before, else the error.
int ConnectOutcome(const Descriptor& socket) {
  // A connecting socket becomes writable once the attempt has ended, well or badly, and `SO_ERROR`
  // tells which. The zero timeout keeps this from waiting.
  pollfd wanted{.fd = socket.get(), .events = POLLOUT};
  int outcome = EINPROGRESS;
  socklen_t size = sizeof outcome;
  if (poll(&wanted, 1, 0) > 0) {
    getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &outcome, &size);
  }
  return outcome;
}

// The numeric address of the socket's far end, or empty when it has none.
std::string PeerAddressOf(const Descriptor& socket) {
  sockaddr_storage peer{};
  socklen_t size = sizeof peer;
  if (getpeername(socket.get(), reinterpret_cast<sockaddr*>(&peer), &size) != 0) {
    return {};
  }
  char text[INET6_ADDRSTRLEN] = {};
  const void* address =
      peer.ss_family == AF_INET6
          ? static_cast<const void*>(&reinterpret_cast<sockaddr_in6&>(peer).sin6_addr)
          : static_cast<const void*>(&reinterpret_cast<sockaddr_in&>(peer).sin_addr);
  return inet_ntop(peer.ss_family, address, text, sizeof text) ? text : "";
}

bool WouldBlock() {
  return errno == EAGAIN || errno == EINTR;
}

}  // namespace

struct TcpConnection::Attempt {
  std::future<Addresses> lookUp;
  Addresses addresses;
  const addrinfo* next = nullptr;
  std::string failure = "The host has no such address";

  // `get` leaves the future invalid, so an invalid future marks a look-up whose result has been
  // taken, and later calls return true at once. A failed look-up leaves `next` null.
  bool PollLookUp() {
    if (lookUp.valid() && lookUp.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
      addresses = lookUp.get();
      next = addresses.get();
    }
    return !lookUp.valid();
  }
};

TcpConnection::TcpConnection(const std::string& host, int port, AddressFamily family)
    : _state(State::Connecting), _attempt(std::make_unique<Attempt>()) {
  _attempt->lookUp = Resolve(host, port, family);
  ContinueConnecting();
}

// `_socket` is declared before `_peerAddress`, so it already holds the socket when `PeerAddressOf`
// reads it.
TcpConnection::TcpConnection(Descriptor socket)
    : _state(State::Connected), _socket(std::move(socket)), _peerAddress(PeerAddressOf(_socket)) {
  Enable(_socket, IPPROTO_TCP, TCP_NODELAY);
}

// Defined here because `Attempt` is complete only in this file, and `std::unique_ptr` needs that
// to delete it.
TcpConnection::~TcpConnection() = default;

void TcpConnection::ContinueConnecting() {
  if (!_attempt->PollLookUp()) {
    return;
  }
  while (_socket || _attempt->next) {
    if (!_socket) {
      _socket = StartConnecting(*std::exchange(_attempt->next, _attempt->next->ai_next));
    }
    const int outcome = _socket ? ConnectOutcome(_socket) : errno;
    if (outcome == 0) {
      _state = State::Connected;
    }
    if (outcome == 0 || outcome == EINPROGRESS) {
      return;
    }
    _attempt->failure = std::generic_category().message(outcome);
    _socket = Descriptor();
  }
  CloseWith(_attempt->failure);
}

Bytes TcpConnection::Poll(std::size_t most) {
  if (_state == State::Connecting) {
    ContinueConnecting();
  }
  Flush();
  return Receive(most);
}

void TcpConnection::Send(ByteView bytes) {
  if (isClosed()) {
    return;
  }
  _outgoing.insert(_outgoing.end(), bytes.begin(), bytes.end());
  Flush();
  // Checked after `Flush`, so bytes that the socket took at once do not count.
  if (_outgoing.size() > kMaxQueuedBytes) {
    CloseWith("The peer does not read");
  }
}

void TcpConnection::Flush() {
  if (!isConnected() || !isSending()) {
    return;
  }
  // A broken connection is left to `Receive`, which first delivers the peer's last bytes.
  const ssize_t sent = send(_socket.get(), _outgoing.data(), _outgoing.size(), MSG_NOSIGNAL);
  // A failed send gives -1, which counts as 0 here, so the queue stays whole for the next try.
  _outgoing.erase(_outgoing.begin(), _outgoing.begin() + std::max<ssize_t>(sent, 0));
}

Bytes TcpConnection::Receive(std::size_t most) {
  Bytes received;
  std::uint8_t chunk[16 * 1024];
  while (isConnected() && received.size() < most) {
    // With `most` at 20,000, a first full read takes 16,384 bytes and the second asks for at most
    // 3,616. The loop condition keeps the size above 0, so a count of 0 can only mean that the
    // peer has closed its side.
    const ssize_t count =
        recv(_socket.get(), chunk, std::min(sizeof chunk, most - received.size()), 0);
    if (count > 0) {
      received.insert(received.end(), chunk, chunk + count);
    } else if (count < 0 && WouldBlock()) {
      break;
    } else {
      // Closing ends the loop through `isConnected`, and the bytes read before it are still
      // returned.
      CloseWith(count == 0 ? "" : LastSystemError());
    }
  }
  return received;
}

void TcpConnection::CloseWith(std::string error) {
  // The first reason stands; later calls cannot overwrite `_error`.
  if (isClosed()) {
    return;
  }
  _state = State::Closed;
  _error = std::move(error);
  _socket = Descriptor();
  _outgoing = Bytes();
}

TcpListener::TcpListener(int port, AddressFamily family) {
  const char* host = family == AddressFamily::IPv6 ? "::1" : "127.0.0.1";
  const Addresses address = LookUp(host, port, family, AI_NUMERICHOST);
  Check(address != nullptr, "Cannot listen on port {}: there is no such port", port);
  _socket = Descriptor(socket(address->ai_family, SOCK_STREAM | kSocketFlags, 0));
  // This must come before `bind`. It lets a restarted server take its port again while old
  // connections on it still linger in TIME_WAIT.
  Enable(_socket, SOL_SOCKET, SO_REUSEADDR);
  // Both families keep the port in the same place.
  sockaddr_in6 bound{};
  socklen_t size = sizeof bound;
  if (bind(_socket.get(), address->ai_addr, address->ai_addrlen) != 0 ||
      listen(_socket.get(), SOMAXCONN) != 0 ||
      getsockname(_socket.get(), reinterpret_cast<sockaddr*>(&bound), &size) != 0) {
    Fail("Cannot listen on port {}: {}", port, LastSystemError());
  }
  // Read back from the socket, since for port 0 the system picks the number.
  _port = ntohs(bound.sin6_port);
}

std::unique_ptr<TcpConnection> TcpListener::Accept() {
  // The listening socket does not block, so this returns at once when nobody waits. The flags are
  // passed again because on Linux an accepted socket does not inherit them.
  Descriptor accepted(accept4(_socket.get(), nullptr, nullptr, kSocketFlags));
  return accepted ? std::make_unique<TcpConnection>(std::move(accepted)) : nullptr;
}

std::size_t RaiseDescriptorLimit(std::size_t wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
    return 0;
  }
  // With a soft limit of 1,024, a hard limit of 4,096 and 10,000 wanted, the target is 4,096. A
  // current limit at or above the target is left alone, so this does not lower it. The limit is
  // read again after the change, because `setrlimit` may fail.
  const rlim_t target = limit.rlim_max == RLIM_INFINITY
                            ? static_cast<rlim_t>(wanted)
                            : std::min(static_cast<rlim_t>(wanted), limit.rlim_max);
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < target) {
    limit.rlim_cur = target;
    setrlimit(RLIMIT_NOFILE, &limit);
    getrlimit(RLIMIT_NOFILE, &limit);
  }
  return limit.rlim_cur == RLIM_INFINITY ? wanted : static_cast<std::size_t>(limit.rlim_cur);
}

}  // namespace qx
