/*
 * Checks TCP connections and the frames sent over them, with both ends in one thread. Connections
 * advance by being polled, so the helpers repeat a step until it succeeds or 20 seconds have
 * passed. WriteFrame puts a length before each body, and FrameReader cuts the stream back into
 * frames however its bytes arrive.
 */
#include "engine/net/tcp.h"

#include <gtest/gtest.h>

#include "engine/net/framing.h"
#include "engine/time/clock.h"

namespace qx {
namespace {

// Repeats the step without sleeping; the step has to do its own polling.
bool Eventually(const std::function<bool()>& step) {
  for (const double deadline = MonotonicSeconds() + 20; MonotonicSeconds() < deadline;) {
    if (step()) {
      return true;
    }
  }
  return false;
}

bool Closes(TcpConnection& connection) {
  return Eventually([&] {
    connection.Poll();
    return connection.isClosed();
  });
}

// Gives null when time runs out. The listener is asked only once the client reports that it is
// connected.
std::unique_ptr<TcpConnection> Accept(TcpListener& listener, TcpConnection& client) {
  std::unique_ptr<TcpConnection> accepted;
  Eventually([&] {
    client.Poll();
    return client.isConnected() && (accepted = listener.Accept());
  });
  return accepted;
}

TEST(Tcp, QueuesWhatTheSocketCannotTakeAndKeepsItsOrder) {
  TcpListener listener;
  TcpConnection client("localhost", listener.port());
  // 6 MiB is more than a socket usually takes at once, so the rest has to queue with the next
  // frame behind it. The pattern shows lost or shuffled pieces.
  Bytes large(6 << 20);
  for (std::size_t i = 0; i < large.size(); i += 251) {
    large[i] = i;
  }
  client.Send(WriteFrame(large));
  client.Send(WriteFrame("last"));
  const auto server = Accept(listener, client);
  ASSERT_TRUE(server);

  // The limit equals the large body's size, so a frame of just that size must pass.
  FrameReader reader(large.size());
  std::vector<Bytes> bodies;
  ASSERT_TRUE(Eventually([&] {
    // Both ends are polled in each round: if the server did not read, the socket buffers would
    // fill and the client could not finish.
    client.Poll();
    reader.Append(server->Poll());
    while (const auto frame = reader.Next()) {
      bodies.push_back(frame->body);
    }
    return bodies.size() == 2;
  }));
  EXPECT_TRUE(bodies[0] == large);
  EXPECT_EQ(ByteView(bodies[1]).text(), "last");
  EXPECT_FALSE(client.isSending());
}

TEST(Tcp, SendingToAPeerThatHungUpStillDeliversItsLastWords) {
  TcpListener listener;
  TcpConnection client("127.0.0.1", listener.port());
  const auto server = Accept(listener, client);
  ASSERT_TRUE(server);
  server->Send("bye");
  server->Close();
  // The peer has closed, so these sends may fail or bring a reset. What arrived before must still
  // come out of Poll.
  for (int i = 0; i < 3; ++i) {
    client.Send("hello?");
  }
  EXPECT_EQ(ByteView(client.Poll()).text(), "bye");
  EXPECT_TRUE(Closes(client));
}

TEST(Tcp, AFailedAttemptClosesWithItsReason) {
  // The temporary listener is gone after this line, which leaves a port where nobody listens.
  const int freePort = TcpListener().port();
  TcpConnection refused("127.0.0.1", freePort);
  EXPECT_TRUE(Closes(refused));
  EXPECT_EQ(refused.error(), "Connection refused");

  const TcpListener listener;
  EXPECT_THROW(TcpListener{listener.port()}, Error);
  // An IPv4 address does not fit the family asked for; that closes the connection and does not
  // throw.
  TcpConnection otherFamily("127.0.0.1", listener.port(), AddressFamily::IPv6);
  EXPECT_TRUE(Closes(otherFamily));
}

TEST(Tcp, ConnectsOverIPv6) {
  std::optional<TcpListener> listener;
  try {
    listener.emplace(0, AddressFamily::IPv6);
  } catch (const Error&) {
    GTEST_SKIP() << "This machine has no IPv6 loopback";
  }
  TcpConnection client("::1", listener->port(), AddressFamily::IPv6);
  const auto accepted = Accept(*listener, client);
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->peerAddress(), "::1");
}

// The services count connections by the address that they come from.
TEST(Tcp, AnAcceptedConnectionKnowsWhereItComesFrom) {
  TcpListener listener;
  TcpConnection client("127.0.0.1", listener.port());
  const auto accepted = Accept(listener, client);
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->peerAddress(), "127.0.0.1");
  EXPECT_EQ(client.peerAddress(), "");
}

TEST(Framing, ReadsAStreamThatArrivesByteByByte) {
  // Each length takes four bytes, highest first. They read 2 with "ok", then 0, then 0xff000000,
  // which is negative as a signed number and counts as Empty, then 3, which exceeds the limit of
  // 2. The bytes after that yield no frame.
  const Bytes stream = {0, 0, 0, 2, 'o', 'k', 0, 0, 0, 0, 0xff, 0,
                        0, 0, 0, 0, 0,   3,   0, 0, 0, 1, 'x'};
  FrameReader reader(2);
  std::vector<Frame::Kind> kinds;
  std::string bodies;
  for (const std::uint8_t byte : stream) {
    reader.Append(Bytes{byte});
    while (const auto frame = reader.Next()) {
      kinds.push_back(frame->kind);
      bodies += ByteView(frame->body).text();
    }
  }
  using enum Frame::Kind;
  EXPECT_EQ(kinds, (std::vector{Body, Empty, Empty, TooLarge}));
  EXPECT_EQ(bodies, "ok");
}

// A large frame's room is given back once it has been read, and a small one's is kept.
TEST(Framing, GivesBackTheRoomOfALargeFrameOnceItIsRead) {
  const std::size_t large = 4 * FrameReader::kKeptRoom;
  FrameReader reader(large);
  const std::string text(large, 'x');
  reader.Append(WriteFrame(ByteView(text)));
  reader.Append(WriteFrame(ByteView(std::string_view("ok"))));
  EXPECT_GE(reader.held(), large);
  std::vector<std::size_t> lengths;
  while (const auto frame = reader.Next()) {
    lengths.push_back(frame->body.size());
  }
  EXPECT_EQ(lengths, (std::vector<std::size_t>{large, 2}));
  EXPECT_LE(reader.held(), FrameReader::kKeptRoom);
  reader.Append(WriteFrame(ByteView(std::string_view("small"))));
  // Room of this size is kept, so reading the frame must not change what is held.
  const std::size_t small = reader.held();
  EXPECT_EQ(reader.Next()->body.size(), 5u);
  EXPECT_FALSE(reader.Next());
  EXPECT_EQ(reader.held(), small);
}

}  // namespace
}  // namespace qx
