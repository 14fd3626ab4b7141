// The real client without a window, on a temporary data folder and a manual clock.
//
//   TEST_F(ClientTest, Example) {
//     Boot();
//     driver().Tap("DialogPopup/acceptButton");
//   }
#pragma once

#include <gmock/gmock.h>

#include "core/closed_rooms.h"
#include "drive/driver.h"
#include "ecs/contexts.h"
#include "engine/scene/stage.h"

namespace qx {

class FaultyProxy;

class ClientTest : public testing::Test, public Tracked {
 protected:
  // Runs the first frame. A second call quits and starts again on the same data folder.
  void Start();
  // `Start`, and on to the end of the start-up.
  void Boot();
  // Both step, and throw when it does not come within a minute of the game's time.
  void Await(const std::function<bool()>& condition);
  void AwaitEvent(const std::string& name);

  Driver& driver() { return *_driver; }
  Game& game() { return _driver->game(); }
  static Contexts& contexts() { return Contexts::sharedInstance(); }
  static GlobalContext& global() { return contexts().global; }

  // What the stand-ins were sent in this run under one call, such as "notifications tag". Each
  // line reads "subject" or "subject | details".
  std::vector<std::string> Sent(const std::string& call) const;
  // The names of this run's analytics events.
  std::vector<std::string> Events() const;

  // From the next start on, a `Fake` made of the arguments stands for the service.
  template <class Service, class Fake, class... Args>
  Fake& Replace(Args&&... args) {
    const auto fake = std::make_shared<Fake>(std::forward<Args>(args)...);
    BeforeStart([fake](Game& game) { game.app().stage().Provide<Service>(*fake); });
    return *fake;
  }
  void BeforeStart(std::function<void(Game&)> step) { _preparations.push_back(std::move(step)); }
  // From the next start on, `proxy` stands between the client and its local server.
  void ThroughProxy(FaultyProxy& proxy);
  // Opens a word over whatever is up, as a popup that comes of its own accord does, and gives what
  // closes it again.
  static std::function<void()> OpenAWordOverAll();

  void TearDown() override { _driver.reset(); }

  TemporaryFolder dataFolder;
  // Read at the first start.
  GameOptions options{.dataDir = dataFolder.path()};
  // Unless this is set, `closedRooms` stands for the rooms service and no battle starts.
  bool playsBattles = false;
  ClosedRooms closedRooms;

 private:
  std::vector<std::function<void(Game&)>> _preparations;
  std::unique_ptr<Driver> _driver;
};

}  // namespace qx
