// The REST server's peers, each a request on a connection of its own.
#include "local_server/rest/http_server.h"

#include <memory>
#include <thread>
#include <vector>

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

}  // namespace
}  // namespace qx::local
