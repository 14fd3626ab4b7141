// The server hears once that the player has no tutorial left, and never again after that.
#include "server/connection_test.h"
#include "ui/menu/tutorial_system.h"

namespace qx {
namespace {

using TutorialCompleteTest = ConnectionTest;

constexpr char kPath[] = "/account/tutorialComplete";
constexpr char kInbox[] = "/inbox/get";

TEST_F(TutorialCompleteTest, IsToldOnceWhenTheLastTutorialIsDone) {
  Boot();
  EXPECT_TRUE(proxy.Requests(kPath).empty());
  const std::size_t inboxFetches = proxy.Requests(kInbox).size();
  TutorialSystem::SkipTutorials();
  Await([&] { return !proxy.Requests(kPath).empty(); });
  // What the server sends for it is fetched after its answer.
  Await([&] { return proxy.Requests(kInbox).size() > inboxFetches; });

  // Nothing is left to skip, and a new start finds nothing pending.
  TutorialSystem::SkipTutorials();
  TutorialSystem::ResetTutorial();
  driver().Wait(1);
  EXPECT_EQ(proxy.Requests(kPath).size(), 1u);
  EXPECT_TRUE(TutorialSystem::IsTutorialCompleted(contexts()));
}

}  // namespace
}  // namespace qx
