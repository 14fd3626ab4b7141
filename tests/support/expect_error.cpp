/*
 * Keeps a list of the living expectations, which the constructor joins and the destructor leaves,
 * and matches logged errors against it. One mutex guards the list and the counts.
 */
#include "expect_error.h"

#include <mutex>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace qx {
namespace {

std::mutex mutex;
std::vector<ExpectError*> expectations;

}  // namespace

ExpectError::ExpectError(std::string fragment) : _fragment(std::move(fragment)) {
  const std::lock_guard lock(mutex);
  expectations.push_back(this);
}

ExpectError::~ExpectError() {
  const std::lock_guard lock(mutex);
  std::erase(expectations, this);
  EXPECT_GT(_count, 0) << "No logged error contained: " << _fragment;
}

bool ExpectError::Take(std::string_view message) {
  const std::lock_guard lock(mutex);
  bool taken = false;
  // The loop goes on after a match, so a message that fits two expectations counts for both.
  for (ExpectError* expectation : expectations) {
    if (message.find(expectation->_fragment) != std::string_view::npos) {
      ++expectation->_count;
      taken = true;
    }
  }
  return taken;
}

}  // namespace qx
