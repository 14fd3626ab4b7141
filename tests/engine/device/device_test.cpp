/*
 * Checks the number given to a locale's language, and which URLs a device agrees to open.
 * HeadlessDevice lists the URLs it let through, which the test compares.
 */
#include "engine/device/device.h"

#include <gmock/gmock.h>

namespace qx {
namespace {

TEST(Device, NumbersTheLanguageOfALocale) {
  // Region, encoding and modifier drop out, except that Chinese has three numbers by region. An
  // unlisted language and an empty locale both give 42.
  const std::pair<const char*, int> cases[] = {{"en_GB.UTF-8", 10},
                                               {"C.UTF-8", 10},
                                               {"de_AT@euro", 15},
                                               {"nb_NO", 26},
                                               {"ru", 30},
                                               {"vi_VN", 39},
                                               {"zh", 6},
                                               {"zh_CN.UTF-8", 40},
                                               {"zh_TW", 41},
                                               {"sw_KE", 42},
                                               {"", 42}};
  for (const auto& [locale, language] : cases) {
    EXPECT_EQ(LanguageOfLocale(locale), language) << locale;
  }
}

TEST(Device, OpensNoLocalFileOrOption) {
  HeadlessDevice device;
  // The scheme matches in capitals too.
  for (const char* url : {"file:///etc/passwd", "/bin/sh", "--help", "", "HTTPS://example.com"}) {
    device.OpenUrl(url);
  }
  EXPECT_THAT(device.openedUrls(), testing::ElementsAre("HTTPS://example.com"));
}

}  // namespace
}  // namespace qx
