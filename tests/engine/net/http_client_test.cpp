/*
 * Checks the HTTP client over real loopback connections, with the server's answers written out by
 * the tests. Send returns a transfer, polling carries the request to the peer, the peer answers,
 * and further polling or WaitForAll completes the transfer. Failures on the way show in the
 * transfer's result, while a malformed header makes Send itself throw.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include "engine/base/byte_view.h"
#include "engine/net/tcp.h"
#include "engine/time/clock.h"

namespace qx {
namespace {

constexpr std::string_view kAnswer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";

// Plays the server by hand, so that a test decides when each byte goes out.
class Http : public testing::Test {
 protected:
  // Drives both ends in turn and collects in heard what the peer receives. Only the first
  // connection is accepted, since the listener is not asked again once peer is set. The deadline's
  // ASSERT leaves this function but not the test that called it.
  void PollUntil(const std::function<bool()>& done) {
    for (const double deadline = MonotonicSeconds() + 20; !done();) {
      ASSERT_LT(MonotonicSeconds(), deadline);
      client->Poll();
      if (peer || (peer = listener.Accept())) {
        heard += ByteView(peer->Poll()).text();
      }
    }
  }
  void Hear(std::string_view ending) {
    PollUntil([&] { return heard.ends_with(ending); });
  }

  TcpListener listener;
  // Needs the listener's port, so the listener has to be declared above it.
  const std::string url = fmt::format("http://127.0.0.1:{}/path", listener.port());
  std::optional<HttpClient> client{std::in_place};
  std::unique_ptr<TcpConnection> peer;
  std::string heard;
};

TEST_F(Http, PostsBinaryBodiesAndKeepsTheBodyOfAnErrorAnswer) {
  const auto transfer = client->Send(
      {.method = HttpMethod::Post, .url = url, .headers = {{"Session", "---"}}, .body = {0, 'z'}});
  // The length is spelled out because the body starts with a zero byte, where a plain literal
  // would end: four bytes of line ends, the zero and the z make six.
  Hear(std::string_view("\r\n\r\n\0z", 6));
  EXPECT_TRUE(heard.starts_with("POST /path "));
  EXPECT_NE(heard.find("\r\nSession: ---\r\n"), heard.npos);
  peer->Send("HTTP/1.1 440 Gone\r\nContent-Length: 3\r\n\r\nwhy");
  client->WaitForAll(20);
  EXPECT_EQ(transfer->result, HttpResult::ProtocolError);
  EXPECT_EQ(transfer->status, 440);
  EXPECT_EQ(ByteView(transfer->body).text(), "why");
  EXPECT_EQ(client->inFlight(), 0);
}

TEST_F(Http, ReportsProgressAndIgnoresTheProxyOnLoopback) {
  // A client that obeyed this would turn to port 1, and Hear would wait in vain. The variable has
  // to stay set until the request has arrived.
  setenv("http_proxy", "http://127.0.0.1:1", 1);
  const auto transfer = client->Send({.url = url});
  Hear("\r\n\r\n");
  unsetenv("http_proxy");
  peer->Send("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\na");
  // One byte of four is exactly 0.25, so comparing floats for equality works here.
  PollUntil([&] { return transfer->downloadProgress == 0.25f; });
  EXPECT_FALSE(transfer->isDone());
  peer->Send("bcd");
  client->WaitForAll(20);
  EXPECT_EQ(transfer->result, HttpResult::Success);
  EXPECT_EQ(ByteView(transfer->body).text(), "abcd");
}

TEST_F(Http, TimeOutsAndOtherSchemesAreConnectionErrors) {
  const auto unanswered = client->Send({.url = url, .timeoutSeconds = 0.02f});
  const auto file = client->Send({.url = "file:///etc/passwd"});
  client->WaitForAll(20);
  EXPECT_EQ(unanswered->result, HttpResult::ConnectionError);
  EXPECT_EQ(file->result, HttpResult::ConnectionError);
  // The line break would let the value start a header of its own.
  EXPECT_THROW((void)client->Send({.url = url, .headers = {{"Session", "a\r\nb: c"}}}), Error);
}

// The server hangs up on the first connections: as soon as it takes them, with whatever they
// have sent unread, or else once it has read the request and sent `lastWords` of an answer. It
// answers the next in full.
TEST_F(Http, ARepeatableRequestThatIsHungUpOnUnansweredIsSentOnceMoreAtOnce) {
  struct Case {
    bool repeatable;
    int hangUps;
    std::string_view lastWords;
    HttpResult result;
    int connections;
  };
  // In the second case the repeat is hung up on as well, and there is no third attempt.
  const Case cases[] = {
      {true, 1, "", HttpResult::Success, 2},
      {true, 2, "", HttpResult::ConnectionError, 2},
      {false, 1, "", HttpResult::ConnectionError, 1},
      // An answer cut off after its head is an error of its own, and is not sent again.
      {true, 1, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n", HttpResult::ConnectionError, 1},
  };
  struct Peer {
    std::unique_ptr<TcpConnection> connection;
    std::string_view answer;
    std::string heard;
  };
  for (const Case& test : cases) {
    const auto transfer = client->Send(
        {.method = HttpMethod::Post, .url = url, .body = {'x'}, .repeatable = test.repeatable});
    int connections = 0;
    std::vector<Peer> peers;
    for (const double deadline = MonotonicSeconds() + 20; !transfer->isDone();) {
      ASSERT_LT(MonotonicSeconds(), deadline);
      client->Poll();
      if (auto taken = listener.Accept()) {
        // With hangUps at 1, the first connection is dropped and the second gets the full answer.
        // A connection that is not moved into peers is destroyed at the end of this block, which
        // is what hangs up on it.
        const bool hangsUp = ++connections <= test.hangUps;
        if (!hangsUp || !test.lastWords.empty()) {
          peers.push_back({std::move(taken), hangsUp ? test.lastWords : kAnswer});
        }
      }
      for (Peer& peer : peers) {
        peer.heard += ByteView(peer.connection->Poll()).text();
        // The body is x, so this ending marks a whole request. Clearing heard keeps the next round
        // from answering it again.
        if (peer.heard.ends_with("\r\n\r\nx")) {
          peer.heard.clear();
          peer.connection->Send(peer.answer);
          if (peer.answer != kAnswer) {
            peer.connection->Close();
          }
        }
      }
    }
    EXPECT_EQ(transfer->result, test.result) << test.hangUps << test.lastWords;
    EXPECT_EQ(connections, test.connections) << test.hangUps << test.lastWords;
  }
}

TEST_F(Http, DroppingTheTransferOrTheClientCancels) {
  auto transfer = client->Send({.url = url});
  Hear("\r\n\r\n");
  transfer = nullptr;
  PollUntil([&] { return peer->isClosed(); });
  EXPECT_EQ(client->inFlight(), 0);

  transfer = client->Send({.url = url});
  // The transfer outlives its client, which must leave it with a result and not pending.
  client.reset();
  EXPECT_EQ(transfer->result, HttpResult::ConnectionError);
}

}  // namespace
}  // namespace qx
