// A chat service that notes what the clan chat's controller asks of it, and lets a test answer as
// the service would.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/chat/chat_message.h"
#include "engine/serial/json.h"
#include "social/clans/chat_service.h"

namespace qx {

// Notes connects, subscriptions, unsubscriptions and publishes as lines of text in the order they
// come, and answers none of them by itself. A test grants a subscription with Confirm, and a drop
// reaches the listener only on the next Service, so a listener must be set before either.
struct FakeChat : ChatService {
  void SetListener(ChatListener* to) override { listener = to; }
  void Service() override {
    // The flag is cleared before the callback, so a Disconnect made inside OnDisconnected is kept
    // for the following Service.
    if (std::exchange(dropped, false)) {
      listener->OnDisconnected();
    }
  }
  void Connect(const ChatLogin& with) override {
    login = with;
    calls.push_back("connect");
  }
  void Disconnect() override { dropped = true; }
  bool isConnected() const override { return true; }
  void Subscribe(const std::string& channel, std::int32_t, std::int32_t) override {
    calls.push_back("subscribe " + channel);
  }
  void Unsubscribe(const std::vector<std::string>& channels) override {
    // Only the first channel is noted, and an empty list throws here.
    calls.push_back("unsubscribe " + channels.at(0));
  }
  bool Publish(const std::string& channel, const std::string& text) override {
    const auto message = Json::Read<ChatMessageData>(text);
    calls.push_back(
        fmt::format("publish {} {} {}", channel, EnumName(message->service), message->name));
    return true;
  }
  void SetOnlineStatus(std::int32_t) override {}
  Ref<ChatChannel> TryGetChannel(const std::string& name) const override {
    const auto found = channels.find(name);
    return found == channels.end() ? nullptr : found->second;
  }

  // As the service confirms a subscription.
  void Confirm(const std::string& channel) {
    // Stored before the callback, so that TryGetChannel already finds the channel while
    // OnSubscribed runs.
    channels[channel] = Share(ChatChannel{.name = channel});
    listener->OnSubscribed({channel}, {true});
  }

  ChatListener* listener = nullptr;
  bool dropped = false;
  ChatLogin login;
  std::vector<std::string> calls;
  std::map<std::string, Ref<ChatChannel>> channels;
};

}  // namespace qx
