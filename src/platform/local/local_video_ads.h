// Rewarded videos as a short screen that can be skipped. One is always ready while none is playing.
#pragma once

#include "platform/local/stand_in.h"
#include "platform/services.h"

namespace qx {

class LocalVideoAds : public StandIn, public VideoAds {
 public:
  using StandIn::StandIn;

  void Start(const std::string& appKey, Listener& listener) override;
  void Stop() override { _listener = nullptr; }
  bool isVideoAvailable() const override { return _available; }
  void ShowVideo() override;
  void SetUserId(const std::string& userId) override;
  // The screen stands still with the app's frames.
  void SetPaused(bool) override {}

 private:
  void Tell(std::function<void(Listener&)> news);
  void SetAvailable(bool available);
  void EndVideo(bool watched);

  Listener* _listener = nullptr;
  bool _available = false;
};

}  // namespace qx
