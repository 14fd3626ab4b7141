// The REST server's peers, each a request on a connection of its own.
#include "local_server/rest/http_server.h"

#include <memory>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/net/tcp.h"
#include "engine/time/clock.h"
#include "local_server/peer_limits.h"

namespace qx::local {
namespace {

// Connections that wait in the listener's queue, many more than a few, each saying nothing yet, and
// a player's request behind them: a poll takes them all and reads each as it is taken, so the
// request is answered at once instead of waiting behind the crowd for its turn in the queue; the
// crowd, whose requests are still to come, keeps its places.
TEST(HttpServerTest, ARequestBehindACrowdInTheQueueIsAnsweredInOnePoll) {
  HttpServer server(0);
  std::vector<std::unique_ptr<TcpConnection>> crowd;
  for (std::size_t number = 0; number < PeerLimits::kMaxWaitingPerAddress - 1; ++number) {
    crowd.push_back(std::make_unique<TcpConnection>("127.0.0.1", server.port()));
  }
  TcpConnection player("127.0.0.1", server.port());
  player.Send(
      ByteView("POST /account/getSave HTTP/1.1\r\nSession: key\r\nContent-Length: 2\r\n\r\n"
               "{}"));
  const double deadline = MonotonicSeconds() + 5;
  while (player.isSending() && MonotonicSeconds() < deadline) {
    player.Poll();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::vector<std::string> heard;
  server.Poll([&](const HttpCall& call) {
    heard.push_back(call.session + " " + call.path + " " + call.body);
    return HttpAnswer{.status = HttpStatus::Ok};
  });
  EXPECT_EQ(heard, std::vector<std::string>{"key /account/getSave {}"});
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const Bytes answer = player.Poll();
  EXPECT_TRUE(ByteView(answer).text().starts_with("HTTP/1.1 200 OK")) << ByteView(answer).text();
  for (const auto& waiting : crowd) {
    waiting->Poll();
    EXPECT_FALSE(waiting->isClosed());
  }
}

// Sign-ins, which have no session yet, are answered a few a poll, the latest to come and the
// oldest: a new player's that comes after a burst of them goes first, and none waits longer than
// its turn.
TEST(HttpServerTest, ASignInAfterABurstGoesFirstAndTheBurstInItsOrder) {
  HttpServer server(0);
  std::vector<std::unique_ptr<TcpConnection>> signIns;
  const auto signIn = [&](std::string_view name) {
    signIns.push_back(std::make_unique<TcpConnection>("127.0.0.1", server.port()));
    signIns.back()->Send(ByteView(fmt::format(
        "POST /account/pvantorAuth HTTP/1.1\r\nSession: ---\r\nContent-Length: {}\r\n\r\n{}",
        name.size(), name)));
    const double deadline = MonotonicSeconds() + 5;
    while (signIns.back()->isSending() && MonotonicSeconds() < deadline) {
      signIns.back()->Poll();
    }
    // Each comes in its own time.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  for (const char* name : {"b1", "b2", "b3", "b4", "b5"}) {
    signIn(name);
  }
  signIn("player");
  std::vector<std::vector<std::string>> polls;
  for (int poll = 0; poll < 3; ++poll) {
    polls.emplace_back();
    server.Poll([&](const HttpCall& call) {
      polls.back().push_back(call.body);
      return HttpAnswer{.status = HttpStatus::Ok};
    });
  }
  static_assert(HttpServer::kNewcomersPerPoll == 2);
  EXPECT_EQ(polls,
            (std::vector<std::vector<std::string>>{{"player", "b1"}, {"b5", "b2"}, {"b4", "b3"}}));
}

}  // namespace
}  // namespace qx::local
