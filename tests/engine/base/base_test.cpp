/*
 * Checks the base types where something is absent: null against empty, references to nothing, and
 * callbacks whose object has gone. Screen derives from Tracked, which lets handles and connections
 * notice its end.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/base/handle.h"
#include "engine/base/signal.h"
#include "engine/base/types.h"
#include "support/expect_error.h"

namespace qx {
namespace {

struct Screen : Tracked {
  void OnValue(int value) { total += value; }
  int total = 0;
};

TEST(List, TellsNullFromEmptyAndChecksIndices) {
  List<int> list;
  EXPECT_TRUE(list.isNull());
  EXPECT_THROW(list.back(), Error);

  list.push_back(4);
  // Inserting at the size appends, while reading at the size throws.
  list.Insert(1, 5);
  EXPECT_EQ(list[1], 5);
  EXPECT_THROW(list[2], Error);
  EXPECT_THROW(list[-1], Error);

  list.RemoveAll([](int) { return true; });
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(list.isNull());
}

TEST(String, TellsNullFromEmptyButPrintsBoth) {
  EXPECT_TRUE(String().isNull());
  EXPECT_FALSE(String("").isNull());
  EXPECT_EQ(fmt::format("[{}{}]", String(), String("a")), "[a]");
}

TEST(Ref, UsingAnAbsentOneIsALoggedErrorAtTheEdge) {
  const ExpectError error("Shop: Used an absent Screen");
  // Guarded catches the error, logs it behind the name it was given and returns false.
  EXPECT_FALSE(Guarded("Shop", [] { Ref<Screen>()->total = 1; }));
}

TEST(Handle, EmptiesAndSilencesCallbacksWhenTheObjectGoes) {
  auto screen = std::make_unique<Screen>();
  const Handle<Screen> handle = screen.get();
  int calls = 0;
  const Action callback = screen->WhileAlive([&] { ++calls; });

  callback();
  screen.reset();
  callback();

  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(handle);
  EXPECT_THROW(handle->OnValue(1), Error);
}

TEST(Signal, SkipsASubscriberThatDiesAndSurvivesOneThatFails) {
  Signal<int> signal;
  Screen first;
  auto doomed = std::make_unique<Screen>();
  Screen last;
  // The first subscriber destroys the second during Emit and then fails. Emit must skip the dead
  // one, log the error and still reach the last.
  signal.Connect(&first, [&](int) {
    doomed.reset();
    Fail("broken");
  });
  signal.Connect(doomed.get(), [](int) { FAIL(); });
  signal.Connect(&last, &Screen::OnValue);

  const ExpectError error("broken");
  signal.Emit(3);
  EXPECT_EQ(last.total, 3);
}

}  // namespace
}  // namespace qx
