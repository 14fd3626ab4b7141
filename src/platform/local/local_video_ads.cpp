#include "platform/local/local_video_ads.h"

#include "platform/local/journal.h"
#include "platform/local/system_screens.h"

namespace qx {

void LocalVideoAds::Start(const std::string&, Listener& listener) {
  _listener = &listener;
  Tell(&Listener::SdkInitializationCompletedEvent);
  SetAvailable(true);
}

void LocalVideoAds::ShowVideo() {
  SetAvailable(false);
  SystemVideo::Open(_stage, WhileAlive([this](bool watched) { EndVideo(watched); }));
  Tell(&Listener::RewardedVideoAdOpenedEvent);
  Tell(&Listener::RewardedVideoAdStartedEvent);
}

// The reward comes before the close: the other way round, the game takes it for a skip.
void LocalVideoAds::EndVideo(bool watched) {
  if (watched) {
    Tell(&Listener::RewardedVideoAdEndedEvent);
    Tell([](Listener& listener) { listener.RewardedVideoAdRewardedEvent({"Reward", 1}); });
  }
  Tell(&Listener::RewardedVideoAdClosedEvent);
  // Not before the game has heard of the close, which would end a request made on the reward.
  Later([this] { Later([this] { SetAvailable(true); }); });
}

void LocalVideoAds::SetUserId(const std::string& userId) {
  _journal.Write("ads user", userId);
}

void LocalVideoAds::SetAvailable(bool available) {
  _available = available;
  Tell([=](Listener& listener) { listener.RewardedVideoAvailabilityChangedEvent(available); });
}

void LocalVideoAds::Tell(std::function<void(Listener&)> news) {
  LaterOnWorker([this, news] {
    if (_listener) {
      news(*_listener);
    }
  });
}

}  // namespace qx
