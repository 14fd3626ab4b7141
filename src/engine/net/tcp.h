// TCP connections and a loopback listener. Nothing here blocks or calls back: the owner polls, so a
// test can step a client and a server together on one thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/base/byte_view.h"
#include "engine/storage/descriptor.h"

namespace qx {

enum class AddressFamily { Any, IPv4, IPv6 };

class TcpConnection {
 public:
  enum class State { Connecting, Connected, Closed };

  // Starts to connect, trying each of the host's addresses in turn. A failure shows in `state()`.
  TcpConnection(const std::string& host, int port, AddressFamily family = AddressFamily::Any);
  // Takes over a connected socket.
  explicit TcpConnection(Descriptor socket);
  ~TcpConnection();

  State state() const { return _state; }
  bool isConnected() const { return _state == State::Connected; }
  bool isClosed() const { return _state == State::Closed; }
  // Why it closed. Empty when either side simply hung up.
  const std::string& error() const { return _error; }
  // Of the far end of an accepted connection, such as "127.0.0.1"; empty for one that connects.
  const std::string& peerAddress() const { return _peerAddress; }

  // Goes on connecting and sending, and returns the bytes that have arrived, at most about `most`
  // of them (the rest wait in the socket). The poll that finds the connection closed still
  // returns the last of them.
  Bytes Poll(std::size_t most = kMostBytesPerPoll);
  // A peer that never stops sending must not hold up the frame.
  static constexpr std::size_t kMostBytesPerPoll = 4 << 20;

  // Sends at once what the socket takes and queues the rest, also while connecting. A peer that
  // lets the queue grow too long is dropped. Does nothing once closed.
  void Send(ByteView bytes);
  bool isSending() const { return !_outgoing.empty(); }

  // Drops what is still queued.
  void Close() { CloseWith({}); }

 private:
  struct Attempt;

  void ContinueConnecting();
  void Flush();
  Bytes Receive(std::size_t most);
  void CloseWith(std::string error);

  State _state;
  Descriptor _socket;
  std::unique_ptr<Attempt> _attempt;
  Bytes _outgoing;
  std::string _error;
  std::string _peerAddress;
};

// Listens on 127.0.0.1 only, or on ::1.
class TcpListener {
 public:
  // Port 0 takes any free one. A port that is taken is an error.
  explicit TcpListener(int port = 0, AddressFamily family = AddressFamily::IPv4);

  int port() const { return _port; }

  // The next waiting connection, or null.
  std::unique_ptr<TcpConnection> Accept();

 private:
  Descriptor _socket;
  int _port = 0;
};

// Raises this process's limit of open descriptors to `wanted`, or as near as its hard limit
// allows, and gives the limit that then holds. Many systems start a program with a limit of 1,024,
// which a server's peers could use up, and a connection past it is never even accepted.
std::size_t RaiseDescriptorLimit(std::size_t wanted);

}  // namespace qx
