// The clan's chat page in the clans tab: the clan's header, the channel's messages, the input with
// its send and emoji buttons, and the panels of battle invitations, deck sharing and emojis. It
// builds its rows from what the chat client keeps in the network context, posts through it, and
// records the last message seen while the player looks at it.
#pragma once

#include <set>
#include <vector>

#include "data/rest/clan_info.h"
#include "ecs/global/global_context.h"
#include "ecs/network/network_context.h"
#include "ecs/profile/profile_context.h"
#include "engine/scene/template.h"
#include "engine/ui/widget.h"
#include "social/clans/chat_messages.h"
#include "ui/framework/sound.h"

namespace qx {

class Button;
class ClanChatButtonsPanel;
class ClanChatEmojisPanel;
class ClanChatMessageView;
class ClanEmblemView;
class ClanInfoPopup;
class ClanPremiumPurchasePopup;
class InputField;
class Label;
class ScrollView;
struct ChatChannel;
struct ChatData;
struct Contexts;
struct DeckProfile;

class ClanChatMenu : public Widget,
                     public IChatClanChannelListener,
                     public IChatDataListener,
                     public IClanBattleRoomIdListener,
                     public IClanCurrentInfoListener,
                     public IClanPremiumListener,
                     public IWaitingListener {
 public:
  // What one list building does to the rows: which to drop, by their place, and which messages to
  // append, oldest first.
  struct RowPlan {
    std::vector<int> drop;
    std::vector<ChatEntry> add;
  };
  static RowPlan PlanRows(const std::vector<std::int32_t>& rowIds, const ChatChannel& channel,
                          const ChatData& data);

  void BindFields(FieldBinder& fields) override;

  void OnActive(bool active) { _active = active; }
  bool isActive() const { return _active; }
  void Refresh();
  void RefreshChat(const Ref<ChatChannel>& channel, const Ref<ChatData>& data);
  void TakeBackUnsent();
  void RefreshClanInfo(const Ref<ClanFullInfo>& clan);

  // Each gives whether something was published.
  bool Send(const std::string& text);
  bool OnEmojiSend(int emojiId);
  bool OnDeckSend(const Ref<DeckProfile>& deck);
  bool OnBattleSend(BattleType type, const std::string& roomId);

  ClanChatButtonsPanel& buttonsPanel() const { return *_buttonsPanel; }
  const std::vector<Handle<ClanChatMessageView>>& rows() const { return _messages; }

  void OnChatClanChannel(NetworkEntity& entity, const Ref<ChatChannel>& value) override;
  void OnChatData(NetworkEntity& entity, const Ref<ChatData>& value) override;
  void OnClanBattleRoomId(NetworkEntity& entity, BattleType battleType, const String& roomId,
                          bool leave) override;
  void OnClanCurrentInfo(ProfileEntity& entity, const Ref<ClanFullInfo>& value) override;
  // A premium bought from this page's own button shows at once.
  void OnClanPremium(ProfileEntity& entity, DateTime endDate) override;
  void OnWaiting(GlobalEntity& entity, WaitingSource value) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  template <class Record>
  bool Post(Record message);
  void CreateMessage(const ChatEntry& entry);
  // One row, laid out at once: the player's own message, shown before the channel echoes it.
  void SendCreateMessage(const ChatEntry& entry);
  void Clear();
  void LayoutPass();
  void ShowPremium();
  void OnTextChange(const std::string& text);
  void OnClanTap();
  void OnPremiumTap();
  void OnBattleLeave(const String& roomId);
  void HideWithdrawnCopies();
  void OnScroll();
  void RecordSeen(std::int32_t lastId);

  Handle<ClanEmblemView> _clanEmblem;
  Handle<Label> _clanNameText, _clanMembersOnlineText;
  Handle<Button> _clanButton, _clanPremiumButton;
  Handle<Node> _clanPremiumTimerText, _clanPremiumStaticText, _clanPremiumBought;
  Handle<Node> _chatGrid;
  Prefab<ClanChatMessageView> _rowPrefab;
  Handle<ScrollView> _chatScrollRect;
  Handle<ClanInfoPopup> _clanInfoPopup;
  Handle<ClanPremiumPurchasePopup> _clanPremiumPurchasePopup;
  Handle<InputField> _messageInput;
  Handle<Button> _sendButton;
  Handle<Node> _emojiObject, _sendObject;
  Handle<ClanChatButtonsPanel> _buttonsPanel;
  Handle<ClanChatEmojisPanel> _emojisPanel;
  Prefab<Sound> _messageSound;

  Contexts* _contexts = nullptr;
  bool _active = false;
  std::vector<Handle<ClanChatMessageView>> _messages;
  // The channel that the rows came from: another one starts the list afresh.
  std::string _channelName;
  // The channel's last id at the previous building of the list; 0 while it held nothing, as before
  // its history comes.
  std::int32_t _heardLastId = 0;
  // Rooms left while their invitation was still a local copy: the channel's copy is hidden as it
  // comes.
  std::set<std::string> _withdrawnRooms;
};

}  // namespace qx
