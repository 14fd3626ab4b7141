#include "drive/journey.h"

#include <gmock/gmock.h>

#include "engine/ui/label.h"
#include "support/expect_error.h"

namespace qx {
namespace {

class JourneyTest : public testing::Test {
 protected:
  void ExpectFailure(std::string_view line, const std::string& reason) {
    EXPECT_THAT([&] { journey.Play(line); },
                testing::ThrowsMessage<Error>(testing::HasSubstr(reason)))
        << line;
  }

  Journey journey{{.scene = "Gallery"}, ".", [](std::string_view) {}};
};

TEST_F(JourneyTest, CommandsFailWithTheirReason) {
  ExpectFailure("tap nothing", "is not shown");
  ExpectFailure("tap locked", "is disabled");
  ExpectFailure("until giftPopup 1", "is not shown");
  ExpectFailure("absent music 1", "is still shown");
  ExpectFailure("expect headerText Work", "reads \"Workshop\"");
  ExpectFailure("blocked music", "can be tapped");
  ExpectFailure("type hello", "no field has the focus");
  ExpectFailure("dance", "no such command");
  ExpectFailure("hours -1", "does not run back");
  journey.Play("tap giftButton");
  ExpectFailure("tap music", "is covered by");
}

TEST_F(JourneyTest, LoggedErrorsAndTextKeysFailIt) {
  const ExpectError expected("trouble");
  Log::Error("some trouble");
  ExpectFailure("wait 0", "an error was logged");
  journey.Play("allow trouble");
  Log::Error("more trouble");
  journey.Play("wait 0");

  journey.driver().Until("headerText", 0).Require<Label>().SetText("str_missing");
  ExpectFailure("wait 0", "no text for the key str_missing");
}

}  // namespace
}  // namespace qx
