// REST requests as the local server answers them: the input is the path, a line break and the
// plain JSON of the request, which comes encrypted and with the session of a signed-in player.
// `@user` in the JSON stands for the player's user id, which the seeds cannot know.

#include "data/rest/endpoints.h"
#include "fuzz/fuzz_support.h"
#include "local_server/rest/rest_api.h"

using namespace qx;

namespace {

constexpr std::string_view kUser = "@user";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteSeedsIfAsked([](const fuzz::Seeds& seeds) {
    int requestId = 10;
    const auto add = [&](const std::string& name, std::string_view path, std::string_view more) {
      seeds.Add(name + ".txt",
                fmt::format(R"({}{}{{"requestId":{},"userId":"{}","version":"1.0.0"{}}})", path,
                            '\n', requestId++, kUser, more));
    };
    add("save", endpoint::GetSave::kPath, "");
    add("gold", endpoint::ChangeGold::kPath, R"(,"delta":10,"source":"Test")");
    add("chest", endpoint::ShopChestBuy::kPath, R"(,"id":1)");
    add("upgrade", endpoint::TowerUpgrade::kPath, R"(,"towerId":1)");
    add("inbox", endpoint::InboxGet::kPath, "");
    add("name", endpoint::ChangeName::kPath, R"(,"name":"Fuzzy")");
    add("clans", endpoint::ClanWarGetInfo::kPath, "");
  });
  fuzz::Backend();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::LocalBackend& server = fuzz::Backend();
  const std::string_view input = fuzz::Input(data, size).text();
  const std::size_t lineEnd = std::min(input.find('\n'), input.size());
  std::string json(input.substr(std::min(lineEnd + 1, size)));
  for (std::size_t at = json.find(kUser); at != std::string::npos;
       at = json.find(kUser, at + server.userId.size())) {
    json.replace(at, kUser.size(), server.userId);
  }
  server.Post(input.substr(0, lineEnd), json);
  server.clock.Advance(TimeSpan(kTicksPerSecond));
  return 0;
}
