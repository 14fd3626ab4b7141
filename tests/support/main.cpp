/*
 * Runs the tests with a log sink that turns each error no living ExpectError takes into a failure.
 */
#include <gmock/gmock.h>

#include "engine/base/log.h"
#include "expect_error.h"

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  const qx::LogSink failOnErrors([](qx::LogLevel level, std::string_view message) {
    if (level == qx::LogLevel::Error && !qx::ExpectError::Take(message)) {
      ADD_FAILURE() << "Logged error: " << message;
    }
  });
  return RUN_ALL_TESTS();
}
