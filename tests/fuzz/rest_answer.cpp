// REST answers as the client takes them: decrypted, then read by the decoder of the call's
// endpoint, and handed on. The first byte's top bit says whether the rest after the second byte is
// the encrypted body as it comes over the wire, or the plain answer behind it, which is encrypted
// here first; the second byte picks the endpoint.

#include "data/battle/library_records.h"
#include "data/rest/account.h"
#include "data/rest/battle.h"
#include "data/rest/battle_pass.h"
#include "data/rest/chat.h"
#include "data/rest/chest.h"
#include "data/rest/clan.h"
#include "data/rest/clan_war.h"
#include "data/rest/collection.h"
#include "data/rest/coop.h"
#include "data/rest/cosmetics.h"
#include "data/rest/currency.h"
#include "data/rest/daily_rewards.h"
#include "data/rest/friends.h"
#include "data/rest/inbox.h"
#include "data/rest/leagues.h"
#include "data/rest/profile.h"
#include "data/rest/promo.h"
#include "data/rest/pvp.h"
#include "data/rest/ratings.h"
#include "data/rest/settings.h"
#include "data/rest/shop.h"
#include "fuzz/fuzz_support.h"
#include "server/rest_post.h"

using namespace qx;

namespace {

struct Answered {
  std::string_view path;
  RestController::Decoder decode;
};

#define QX_FUZZ_DECODER(name, path, request, response) \
  Answered{endpoint::name::kPath, RestController::DataDecoder<endpoint::name>({})},
const std::vector<Answered>& Endpoints() {
  static const std::vector<Answered> endpoints = {QX_ENDPOINTS(QX_FUZZ_DECODER)};
  return endpoints;
}
#undef QX_FUZZ_DECODER

constexpr std::uint8_t kEnvelope = 0x80;

std::size_t IndexOf(std::string_view path) {
  const auto& endpoints = Endpoints();
  const auto found = std::ranges::find(endpoints, path, &Answered::path);
  Check(found != endpoints.end(), "No endpoint {}", path);
  return found - endpoints.begin();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteSeedsIfAsked([](const fuzz::Seeds& seeds) {
    fuzz::LocalBackend& server = fuzz::Backend();
    int requestId = 10;
    const auto ask = [&](std::string_view path, const std::string& name) {
      const std::string request = fmt::format(
          R"({{"requestId":{},"userId":"{}","version":"1.0.0"}})", requestId++, server.userId);
      const Bytes answer = server.Post(path, request);
      Check(!answer.empty(), "{} is refused", path);
      std::string seed = {0, static_cast<char>(IndexOf(path))};
      seeds.Add(name + ".json", seed + std::string(ByteView(answer).text()));
      seed[0] = static_cast<char>(kEnvelope);
      seeds.Add(name + ".bin", seed + std::string(ByteView(server.cipher.Encrypt(answer)).text()));
    };
    ask(endpoint::GetSettings::kPath, "settings");
    ask(endpoint::GetSave::kPath, "save");
    ask(endpoint::CurrencyGet::kPath, "currency");
    ask(endpoint::InboxGet::kPath, "inbox");
    ask(endpoint::BattlePassGet::kPath, "battle_pass");
    ask(endpoint::ClanWarGetInfo::kPath, "clan_war");
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 0;
  }
  static const RestCipher cipher(GameConfig::Load());
  const Answered& endpoint = Endpoints()[data[1] % Endpoints().size()];
  const ByteView rest = fuzz::Input(data + 2, size - 2);
  const Bytes body = (data[0] & kEnvelope) != 0 ? rest.ToBytes() : cipher.Encrypt(rest);
  const RestCall call{.path = std::string(endpoint.path), .decode = endpoint.decode};
  try {
    Invoke(RestTransport::Decode(cipher, call, body).second);
  } catch (const Error&) {
    // The transport offers a retry for an answer that cannot be read.
  }
  return 0;
}
