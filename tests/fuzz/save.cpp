// The profile's save as the booted client loads it at the start: the first byte's low bit says
// whether the rest is the whole answer of the server's save, or only the client's own part of it,
// which then stands in the real answer.

#include "data/rest/profile.h"
#include "drive/driver.h"
#include "ecs/contexts.h"
#include "engine/serial/json.h"
#include "fuzz/fuzz_support.h"
#include "profile/profile_extension.h"
#include "server/rest_controller.h"

using namespace qx;

namespace {

// The save that the client's own server holds for it now.
SaveGetRes RealSave() {
  Ref<SaveGetRes> save;
  Contexts::sharedInstance().network.restController().value->GetSave(
      [&](const Ref<SaveGetRes>& answer) { save = answer; });
  Check(fuzz::BootedClient().StepUntil([&] { return save != nullptr; }, 30), "No save comes");
  return *save;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::BootedClient();
  fuzz::WriteSeedsIfAsked([](const fuzz::Seeds& seeds) {
    const SaveGetRes save = RealSave();
    seeds.Add("data.bin", std::string(1, 0) + std::string(ByteView(save.data).text()));
    seeds.Add("answer.json", std::string(1, 1) + Json::Write(save));
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const SaveGetRes real = RealSave();
  static int count = 0;
  if (size == 0) {
    return 0;
  }
  const ByteView rest = fuzz::Input(data + 1, size - 1);
  Guarded("fuzz save", [&] {
    SaveGetRes answer = real;
    if ((data[0] & 1) != 0) {
      const Ref<SaveGetRes> read = Json::Read<SaveGetRes>(rest.text());
      Check(read != nullptr, "The answer is null");
      answer = *read;
    } else {
      answer.data = rest.ToBytes();
    }
    ProfileExtension::ApplyLoaded(Contexts::sharedInstance(), answer);
  });
  // Lets the saves that a load orders reach the server.
  if (++count % 32 == 0) {
    fuzz::StepClient(0.1f);
  }
  return 0;
}
