// Push frames as the client takes them: each input is the body of one frame, which the booted
// client holds back or dispatches as the push channel does.

#include "data/push/tcp_packet.h"
#include "ecs/contexts.h"
#include "fuzz/fuzz_support.h"
#include "local_server/push/packet.h"
#include "server/push_packets.h"

using namespace qx;
using enum TcpPacketType;
using local::WritePacket;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteSeedsIfAsked([](const fuzz::Seeds& seeds) {
    seeds.Add("time.json", WritePacket(TIME, TcpTime{.time = 1748865600000}));
    seeds.Add("message.json", WritePacket(MESSAGE, TcpMessage{.title = "Hello", .message = "Hi"}));
    seeds.Add("session.json", WritePacket(SESSION, TcpSession{.session = "other"}));
    seeds.Add("online.json", WritePacket(ONLINE, TcpOnline{.friendId = "2", .memberId = "3"}));
    seeds.Add("remove_friend.json", WritePacket(REMOVE_FRIEND, TcpFriendId{.friendId = "2"}));
    seeds.Add("battle_invite.json",
              WritePacket(FRIEND_BATTLE_INVITE, TcpFriendBattleInvite{.friendId = "2",
                                                                      .roomId = "room",
                                                                      .name = "Friend",
                                                                      .serverRegion = "local"}));
    seeds.Add("battle_answer.json", WritePacket(FRIEND_BATTLE_ANSWER, TcpFriendBattleAnswer{}));
    seeds.Add("inbox.json", WritePacket(INBOX));
  });
  fuzz::BootedClient();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static int count = 0;
  const Bytes body = fuzz::Input(data, size).ToBytes();
  Contexts& contexts = Contexts::sharedInstance();
  PushPackets::NeedsProfile(body);
  PushPackets::Dispatch(contexts, body);
  // Lets the requests that packets order be answered, and the popups that they open be shown.
  if (++count % 32 == 0) {
    fuzz::StepClient(0.1f);
  }
  return 0;
}
