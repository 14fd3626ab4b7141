// The clan chat's messages as the local server's chat service takes them: the input is what a
// client sends over one connection, frames of the chat protocol, after a first byte that says
// whether the signed-in player greets the service first (see `fuzz::Greeted`). The player leads a
// clan of its own, so that it may speak in its clan's channel.

#include "data/battle/library_data.h"
#include "data/chat/chat_message.h"
#include "data/config/game_config.h"
#include "data/meta/lib_clan.h"
#include "data/meta/lib_currency.h"
#include "data/rest/clan.h"
#include "data/rest/endpoints.h"
#include "data/wire/chat_protocol.h"
#include "engine/serial/json.h"
#include "engine/text/text.h"
#include "fuzz/fuzz_support.h"
#include "local_server/backend.h"
#include "local_server/call.h"
#include "local_server/chat/chat_server.h"
#include "local_server/chat/clan_membership.h"
#include "local_server/rules/session.h"
#include "local_server/rules/wallet.h"
#include "local_server/store/account.h"

using namespace qx;
using namespace qx::ChatProtocol;

namespace {

// Sets up the one chat service that the seeds and the inputs share, and the clan channel its
// player may speak in. The member initialisers build `service` before the constructor's body runs,
// so the service already stands when the body credits the player, creates the clan and fills in
// `channel`.
struct Chat {
  Chat() {
    fuzz::LocalBackend& server = fuzz::Backend();
    {
      // The credit is committed, and the call's scope closed, before the clan is asked for: its
      // creation has to find the price in the account.
      local::Call call(*server.backend);
      local::Account& account = *call.FindAccount(server.userId);
      const LibClan& rules = *server.backend->library->clan;
      local::Wallet::Credit(call, account, *rules.priceCreate);
      call.Commit();
    }
    // Doubled braces are fmt's escapes, so the emblem goes out as an empty object, `{}`.
    const Bytes created =
        server.Post(endpoint::ClanCreate::kPath,
                    fmt::format(R"({{"requestId":2,"userId":"{}","name":"Fuzzers","emblem":{{}}}})",
                                server.userId));
    const auto clan = Json::Read<ClanCreateRes>(created);
    Check(clan && clan->created, "The clan is not created: {}", ByteView(created).text());
    // The environment's name is in lower case here, as in the service's own argument below: clan
    // id `7` in an environment named `DEV` would give `clan_7_dev`.
    channel =
        fmt::format("clan_{}_{}", clan->clanId.c_str(), Text::ToLower(EnumName(server.config.env)));
  }

  // The session check captures nothing and opens a fresh call each time; a session counts when
  // `Authenticate` returns an account.
  local::ChatServer service{fuzz::Backend().clock,
                            fuzz::Backend().backend->database,
                            fuzz::Backend().config.chatAppId,
                            Text::ToLower(EnumName(fuzz::Backend().config.env)),
                            [](const std::string& userId, const std::string& session) {
                              local::Call call(*fuzz::Backend().backend);
                              return local::Session::Authenticate(call, userId, session) != nullptr;
                            },
                            local::ClanChatAdmission(*fuzz::Backend().backend)};
  std::string channel;
};

// Built at the first call and kept for the whole process, so the clan is paid for and created
// once.
Chat& TheChat() {
  static Chat chat;
  return chat;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteSeedsIfAsked([](const fuzz::Seeds& seeds) {
    const fuzz::LocalBackend& server = fuzz::Backend();
    const Chat& chat = TheChat();
    // With a first byte of 0 the input brings its own greeting, here one with `stale` in place of
    // the player's session.
    Bytes stranger = {0};
    const Bytes hello =
        fuzz::Frame(Hello{server.config.chatAppId, "1.0.0", server.userId, "stale"});
    stranger.insert(stranger.end(), hello.begin(), hello.end());
    seeds.Add("stranger.bin", stranger);
    // The stream grows from seed to seed: `publish.bin` is all of `subscribe.bin` followed by the
    // two messages.
    Bytes stream = {1};
    const auto append = [&](const Bytes& frame) {
      stream.insert(stream.end(), frame.begin(), frame.end());
    };
    append(fuzz::Frame(Subscribe{chat.channel, 0, 100}));
    seeds.Add("subscribe.bin", stream);
    append(fuzz::Frame(
        Publish{chat.channel, Json::Write(ChatMessageTextData{
                                  {.name = "Fuzz", .time = 1}, ChatMessageType::TEXT, "Hello"})}));
    append(fuzz::Frame(
        Publish{chat.channel, Json::Write(ChatMessageEmojiData{
                                  {.name = "Fuzz", .time = 2}, ChatMessageType::EMOJI, 3})}));
    seeds.Add("publish.bin", stream);
  });
  // Without seeds to write, this still creates the clan before the first input, so a failed setup
  // shows at the start.
  TheChat();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  local::ChatServer& service = TheChat().service;
  const fuzz::LocalBackend& server = fuzz::Backend();
  // Framed once, with the session that the backend holds at the first input.
  static const Bytes hello =
      fuzz::Frame(Hello{server.config.chatAppId, "1.0.0", server.userId, server.session});
  // The port is what follows the colon in `host()`: `name:5000` gives 5000. The same service takes
  // each input, so what one leaves in it can meet the next.
  fuzz::Exchange(Text::ParseInt(Text::Split(service.host(), ':')[1]).value(),
                 fuzz::Greeted(fuzz::Input(data, size), hello), [&] { service.Poll(); });
  return 0;
}
