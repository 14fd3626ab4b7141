// The chat service as reached over TCP, with the protocol of data/wire/chat_protocol.h.
#pragma once

#include <map>
#include <memory>

#include "social/clans/chat_service.h"

namespace qx {

class ChatLink;
struct ChatWireMessage;

class TcpChatClient final : public ChatService {
 public:
  // The most texts that a channel object keeps, the newest.
  static constexpr std::size_t kBufferedMessages = 100;

  TcpChatClient();
  ~TcpChatClient() override;

  void SetListener(ChatListener* listener) override { _listener = listener; }
  void Service() override;

  void Connect(const ChatLogin& login) override;
  void Disconnect() override;
  bool isConnected() const override { return _welcomed; }

  void Subscribe(const std::string& channel, std::int32_t lastMsgId, std::int32_t history) override;
  void Unsubscribe(const std::vector<std::string>& channels) override;
  bool Publish(const std::string& channel, const std::string& text) override;
  void SetOnlineStatus(std::int32_t status) override;

  Ref<ChatChannel> TryGetChannel(const std::string& name) const override;

 private:
  void Receive(const ChatWireMessage& message);
  void Store(ChatChannel& channel, const std::vector<std::string>& senders,
             const std::vector<std::string>& texts, std::int32_t lastId);
  void Drop();

  ChatListener* _listener = nullptr;
  // Shared with a running service call, whose listener may replace it.
  std::shared_ptr<ChatLink> _link;
  bool _welcomed = false;
  // A connect that could not start, to be told at the next service call.
  bool _failedConnect = false;
  std::map<std::string, Ref<ChatChannel>> _channels;
};

}  // namespace qx
