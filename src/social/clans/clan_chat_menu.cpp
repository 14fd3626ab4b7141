/*
 * Keeps the chat page's rows in step with the clan channel and posts what the player writes or
 * picks. While the page is enabled, a change of the channel or of the hidden ids leads to
 * RefreshChat, which has PlanRows compare ids and then drops and appends rows. Texts, emojis,
 * decks and invitations all go out through Post, which shows a local copy at once, before the
 * channel brings the message with its real id. An invitation withdrawn in that gap is remembered
 * in _withdrawnRooms and hidden when its real row arrives.
 */
#include "social/clans/clan_chat_menu.h"

#include <algorithm>

#include "battle/net/network_controller.h"
#include "core/global_extension.h"
#include "data/battle/lib_tower.h"
#include "data/chat/chat_message.h"
#include "data/player/deck_profile.h"
#include "data/player/tower_profile.h"
#include "data/rest/chat.h"
#include "data/wire/chat_protocol.h"
#include "engine/scene/stage.h"
#include "engine/serial/json.h"
#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "server/tcp_controller.h"
#include "social/clans/chat_controller.h"
#include "social/clans/chat_service.h"
#include "social/clans/clan_chat_buttons_panel.h"
#include "social/clans/clan_chat_emojis_panel.h"
#include "social/clans/clan_chat_invitations.h"
#include "social/clans/clan_chat_message_view.h"
#include "social/clans/clan_extension.h"
#include "social/clans/clan_info_popup.h"
#include "social/clans/clan_premium_purchase_popup.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/sound_manager.h"
#include "ui/menu/clan_emblem_view.h"

namespace qx {
namespace {

// Rows made ready when the page is made, so that a full history takes none from the heap.
constexpr int kPooledRows = 100;
// Marks a row that the channel has not numbered yet. PlanRows drops such rows, and
// ClanChatInvitations::Hide ignores the value because it is not above 0.
constexpr std::int32_t kLocalCopy = -1;
// The level travels in 16 bits.
constexpr std::int32_t kLevelMask = 0xFFFF;

bool IsHidden(const ChatData& data, std::int32_t id) {
  // A null list means that nothing is hidden.
  return !data.hideMessages.isNull() && data.hideMessages.Contains(id);
}

// Reduces a deck to the ids and levels that a message carries. A null deck gives an empty list
// rather than null, and towers without a library entry are left out.
List<Ref<TowerInfo>> TowersOf(const Ref<DeckProfile>& deck) {
  List<Ref<TowerInfo>> towers = List<Ref<TowerInfo>>::Empty();
  if (!deck) {
    return towers;
  }
  for (const Ref<TowerProfile>& tower : Present(deck->towers)) {
    if (tower->lib) {
      // The mask keeps the low 16 bits: a level of 12 stays 12, while 70000 would become 4464.
      towers.push_back(Share(TowerInfo{.id = tower->lib->id, .level = tower->level & kLevelMask}));
    }
  }
  return towers;
}

}  // namespace

QX_BEHAVIOUR(ClanChatMenu);
QX_FIELDS(ClanChatMenu, Widget, _clanEmblem, _clanNameText, _clanMembersOnlineText, _clanButton,
          _clanPremiumButton, _clanPremiumTimerText, _clanPremiumStaticText, _clanPremiumBought,
          _chatGrid, _rowPrefab, _chatScrollRect, _clanInfoPopup, _clanPremiumPurchasePopup,
          _messageInput, _sendButton, _emojiObject, _sendObject, _buttonsPanel, _emojisPanel,
          _messageSound);

// Works on ids alone and touches no row. With lastMsgId 50 and 10 messages, base is 40; rows 39,
// 45 and -1 then give drop = {2, 0}, since -1 is a local copy and 39 is no longer in the channel.
// Row 45 stays, and the visible entries above 45 are added.
ClanChatMenu::RowPlan ClanChatMenu::PlanRows(const std::vector<std::int32_t>& rowIds,
                                             const ChatChannel& channel, const ChatData& data) {
  RowPlan plan;
  const std::int32_t base = channel.lastMsgId - channel.messageCount();
  std::int32_t maxId = base;
  // Running backwards puts the highest index first in plan.drop. RefreshChat erases in that order,
  // so an erase does not shift the indices still to come.
  for (int row = static_cast<int>(rowIds.size()) - 1; row >= 0; --row) {
    const std::int32_t id = rowIds[row];
    if (id == kLocalCopy || id <= base || IsHidden(data, id)) {
      plan.drop.push_back(row);
    } else {
      maxId = std::max(maxId, id);
    }
  }
  for (ChatEntry& entry : ReadChannel(channel)) {
    // Only ids above the newest kept row are added, so they can go at the end. With no row kept,
    // maxId is still base and the whole visible history is added.
    if (entry.id > maxId && !IsHidden(data, entry.id)) {
      plan.add.push_back(std::move(entry));
    }
  }
  return plan;
}

void ClanChatMenu::OnCreate() {
  _contexts = &Contexts::sharedInstance();
  _clanButton->onClick.Connect(this, &ClanChatMenu::OnClanTap);
  _clanPremiumButton->onClick.Connect(this, &ClanChatMenu::OnPremiumTap);
  // The chat service takes no longer texts than such a message makes.
  _messageInput->characterLimit = ChatProtocol::kMaxTypedCharacters;
  // The keyboard's submit and the send button share Send, and so its checks.
  _messageInput->onSubmit.Connect(this, [this](const std::string& text) { Send(text); });
  _sendButton->onClick.Connect(this, [this] { Send(_messageInput->text()); });
  _messageInput->onValueChanged.Connect(this, &ClanChatMenu::OnTextChange);
  _chatScrollRect->onValueChanged.Connect(this, [this](Vec2) { OnScroll(); });
  // The panels keep these callbacks, so they capture a handle and do nothing once the page is
  // gone.
  const Handle<ClanChatMenu> self = this;
  _buttonsPanel->Init(
      [self](const Ref<DeckProfile>& deck) {
        if (self) {
          self->OnDeckSend(deck);
        }
      },
      [self](BattleType type, const std::string& roomId) {
        if (self) {
          self->OnBattleSend(type, roomId);
        }
      });
  _emojisPanel->Init([self](int emojiId) {
    if (self) {
      self->OnEmojiSend(emojiId);
    }
  });
  stage().pools().Prefill(_rowPrefab, kPooledRows);
  // No change event has come yet, so the emoji and send buttons are set once by hand.
  OnTextChange(_messageInput->text());
  Clear();
}

void ClanChatMenu::OnEnable() {
  _contexts = &Contexts::sharedInstance();
  NetworkContext& network = _contexts->network;
  network.chatClanChannelEntity()->AddChatClanChannelListener(this);
  network.chatDataEntity()->AddChatDataListener(this);
  network.clanBattleRoomIdEntity()->AddClanBattleRoomIdListener(this);
  _contexts->profile.clanCurrentInfoEntity()->AddClanCurrentInfoListener(this);
  _contexts->profile.clanPremiumEntity()->AddClanPremiumListener(this);
  _contexts->global.waitingEntity()->AddWaitingListener(this);
  // Changes made while the page was disabled reached no listener, so the present values are read
  // here.
  Refresh();
  TakeBackUnsent();
  RefreshClanInfo(_contexts->profile.hasClanCurrentInfo()
                      ? _contexts->profile.clanCurrentInfo().value
                      : nullptr);
}

// Mirrors OnEnable: a listener added there must be removed here too, or it would still be called
// while the page is disabled.
void ClanChatMenu::OnDisable() {
  NetworkContext& network = _contexts->network;
  network.chatClanChannelEntity()->RemoveChatClanChannelListener(this);
  network.chatDataEntity()->RemoveChatDataListener(this);
  network.clanBattleRoomIdEntity()->RemoveClanBattleRoomIdListener(this);
  // The clan info can be gone by now, for instance after the clan was left, so its entity is only
  // asked for while it exists.
  if (_contexts->profile.hasClanCurrentInfo()) {
    _contexts->profile.clanCurrentInfoEntity()->RemoveClanCurrentInfoListener(this);
  }
  _contexts->profile.clanPremiumEntity()->RemoveClanPremiumListener(this);
  _contexts->global.waitingEntity()->RemoveWaitingListener(this);
}

void ClanChatMenu::OnDestroy() {
  Clear();
}

// What came while the page was closed is history: it makes no sound.
void ClanChatMenu::Refresh() {
  // Zero fails the "> 0" test in RefreshChat, which stores the channel's last id in the same step;
  // only later messages can then play the sound.
  _heardLastId = 0;
  ShowPremium();
  const NetworkContext& network = _contexts->network;
  RefreshChat(network.hasChatClanChannel() ? network.chatClanChannel().value : nullptr,
              network.hasChatData() ? network.chatData().value : nullptr);
}

void ClanChatMenu::ShowPremium() {
  const bool premium = ProfileExtension::IsClanPremium(_contexts->profile);
  _clanPremiumBought->SetActive(premium);
  // The timer reads the end of the premium whenever it is shown.
  _clanPremiumTimerText->SetActive(premium);
  _clanPremiumStaticText->SetActive(!premium);
}

void ClanChatMenu::OnClanPremium(ProfileEntity&, DateTime) {
  ShowPremium();
}

void ClanChatMenu::OnChatClanChannel(NetworkEntity&, const Ref<ChatChannel>& value) {
  const NetworkContext& network = _contexts->network;
  // The event brings the new channel, while the hidden ids come from the contexts; OnChatData does
  // the reverse.
  RefreshChat(value, network.hasChatData() ? network.chatData().value : nullptr);
  TakeBackUnsent();
}

// A text that the service could not keep comes back into an empty input, to be sent again.
void ClanChatMenu::TakeBackUnsent() {
  const NetworkContext& network = _contexts->network;
  // An input that holds something is left alone, so that a half-typed text is not overwritten. The
  // unsent one is then not taken from the controller, and a later call can still fetch it.
  if (!network.hasChatController() || !network.chatController().value ||
      !_messageInput->text().empty()) {
    return;
  }
  if (const std::optional<std::string> text = network.chatController().value->TakeUnsentText()) {
    _messageInput->SetText(*text);
  }
}

void ClanChatMenu::OnChatData(NetworkEntity&, const Ref<ChatData>& value) {
  const NetworkContext& network = _contexts->network;
  RefreshChat(network.hasChatClanChannel() ? network.chatClanChannel().value : nullptr, value);
}

// Rows are only appended in id order or dropped, never rebuilt; a local copy gives way to the
// channel's own copy of the message.
void ClanChatMenu::RefreshChat(const Ref<ChatChannel>& channel, const Ref<ChatData>& data) {
  _emojisPanel->Refresh();
  // Both parts are needed. Clearing the name makes the next channel count as new, even if it is
  // the same one.
  if (!channel || !data) {
    Clear();
    _channelName.clear();
    return;
  }
  // Ids of different channels cannot be compared, so the rows, the withdrawn rooms and the last
  // heard id all start afresh.
  if (channel->name != _channelName) {
    Clear();
    _withdrawnRooms.clear();
    _channelName = channel->name;
    _heardLastId = 0;
  }
  // The ids match _messages index for index, and plan.drop refers to those indices: _messages must
  // not change before the drops are done.
  std::vector<std::int32_t> ids;
  for (const Handle<ClanChatMessageView>& row : _messages) {
    ids.push_back(row->Id());
  }
  const RowPlan plan = PlanRows(ids, *channel, *data);
  for (const int row : plan.drop) {
    stage().pools().Despawn(_messages[row]->node());
    _messages.erase(_messages.begin() + row);
  }
  for (const ChatEntry& entry : plan.add) {
    CreateMessage(entry);
  }
  // A refresh that changed no row skips the layout.
  if (!plan.drop.empty() || !plan.add.empty()) {
    LayoutPass();
  }
  // One sound for a batch that a peer's message is in, once the history has come.
  const String& self = RestOf(*_contexts).UserId;
  // The exchange is the first operand, so the new id is stored even when the page is inactive.
  // Going from 0 to 57 is history and stays silent; 58 from a peer then finds 57 > 0 and plays the
  // sound, while the player's own message does not.
  if (std::exchange(_heardLastId, channel->lastMsgId) > 0 && _active &&
      std::ranges::any_of(plan.add, [&](const ChatEntry& entry) { return entry.sender != self; })) {
    SoundManager::Instance().Play(_messageSound);
  }
  // Comes after the new rows are made, because a withdrawn invitation can only be hidden once it
  // has a row with a real id.
  HideWithdrawnCopies();
  // Messages count as seen only while the page is active.
  if (_active) {
    RecordSeen(channel->lastMsgId);
  }
}

void ClanChatMenu::RecordSeen(std::int32_t lastId) {
  // The id is replaced before the save, so that the saved profile contains it.
  _contexts->profile.ReplaceChatLastMessageId(lastId);
  ProfileExtension::Save(*_contexts);
  GlobalExtension::RefreshBadges(_contexts->global, BadgeRefreshType::CHAT);
}

void ClanChatMenu::RefreshClanInfo(const Ref<ClanFullInfo>& clan) {
  // Without clan info the header keeps what it showed before.
  if (!clan || !clan->info) {
    return;
  }
  const ClanInfo& info = *clan->info;
  // A clan without an emblem gets the default one.
  _clanEmblem->Init(*_contexts, info.emblem ? *info.emblem : ClanEmblem{});
  _clanNameText->SetText(std::string(info.name));
  const auto online = std::ranges::count_if(
      Present(clan->members), [](const Ref<ClanMember>& member) { return member->online; });
  _clanMembersOnlineText->SetText(Localize("str_clan_online", online));
}

void ClanChatMenu::OnClanCurrentInfo(ProfileEntity&, const Ref<ClanFullInfo>& value) {
  RefreshClanInfo(value);
}

void ClanChatMenu::CreateMessage(const ChatEntry& entry) {
  ClanChatMessageView& row = stage().pools().Spawn(_rowPrefab, *_chatGrid);
  // A pooled row may come back at any place among the children; moving it to the end keeps the
  // screen in the order of _messages.
  row.node().SetAsLastSibling();
  row.Init(*_contexts, entry.id, entry.sender, entry.data);
  _messages.emplace_back(&row);
}

void ClanChatMenu::SendCreateMessage(const ChatEntry& entry) {
  CreateMessage(entry);
  // No RefreshChat follows directly here, so the single new row needs its own layout.
  LayoutPass();
}

void ClanChatMenu::Clear() {
  for (const Handle<ClanChatMessageView>& row : _messages) {
    // A row may already be destroyed, as when the page goes down with its children; only living
    // ones go back to the pool.
    if (row) {
      stage().pools().Despawn(row->node());
    }
  }
  _messages.clear();
}

// The scroll position stays where the player left it: the list, anchored at its newest end,
// follows new messages by itself.
void ClanChatMenu::LayoutPass() {
  // The rebuild comes first, because the rows then keep the height that it gave them.
  _chatGrid->Require<RectTransform>().RebuildLayout();
  for (const Handle<ClanChatMessageView>& row : _messages) {
    row->KeepLaidOutHeight();
  }
}

// Fills in the sender's fields that the four kinds of message share, then sends. Returns true only
// when the message went out and its local copy is on the page; with false, no row was added.
template <class Record>
bool ClanChatMenu::Post(Record message) {
  Contexts& contexts = *_contexts;
  const ProfileContext& profile = contexts.profile;
  if (!contexts.network.hasChatController() || !contexts.network.chatController().value) {
    return false;
  }
  message.avatar = profile.currentAvatar().value;
  message.avatarFrame = profile.currentAvatarFrame().value;
  message.name = RestOf(contexts).Name;
  // Prefers the server's time, so that members with different clocks get comparable stamps; the
  // local clock stands in when there is no TCP controller. Either is turned into UTC ticks.
  const DateTime serverNow = contexts.network.hasTcpController()
                                 ? contexts.network.tcpController().value->STime()
                                 : Service<Clock>().Now();
  message.time = Service<Clock>().ToUtc(serverNow).ticks();
  message.role = ClanExtension::OwnRole(profile);
  ChatController& chat = *contexts.network.chatController().value;
  // The waiting time applies to emojis, decks and invitations as well as texts, since they all
  // pass here. The player is told, and nothing is sent.
  if (const TimeSpan wait = chat.WaitBeforeNextText(); wait > TimeSpan()) {
    ChatController::TellHeldBack(wait);
    return false;
  }
  // Gives the serialized message, or null when nothing was sent. The local row is read back from
  // this text, so it shows what went out rather than what was asked for.
  const String text = chat.SendClanMessage(message);
  if (text.isNull()) {
    return false;
  }
  SendCreateMessage({.id = kLocalCopy,
                     .sender = RestOf(contexts).UserId,
                     .data = Json::Read<ChatMessageData>(std::string(text))});
  return true;
}

// The text stays in the input when nothing went out, so that it can be sent again.
bool ClanChatMenu::Send(const std::string& text) {
  if (text.empty()) {
    return false;
  }
  ChatMessageTextData message;
  message.msg = text;
  if (!Post(std::move(message))) {
    return false;
  }
  // Reached only after a successful Post; clearing earlier would lose a text that was held back.
  _messageInput->SetText("");
  return true;
}

bool ClanChatMenu::OnEmojiSend(int emojiId) {
  ChatMessageEmojiData message;
  message.emojiId = emojiId;
  return Post(std::move(message));
}

bool ClanChatMenu::OnDeckSend(const Ref<DeckProfile>& deck) {
  ChatMessageDeckData message;
  // A null deck is posted as an empty list.
  message.deck = TowersOf(deck);
  return Post(std::move(message));
}

bool ClanChatMenu::OnBattleSend(BattleType type, const std::string& roomId) {
  ChatMessageBattleData message;
  message.battleType = type;
  // The id that ClanChatInvitations::Create returned; OnBattleLeave later finds this invitation's
  // row by it.
  message.roomId = roomId;
  const NetworkContext& network = _contexts->network;
  message.serverRegion =
      network.hasNetworkController() ? network.networkController().value->Region : String();
  message.deck = TowersOf(_contexts->profile.currentDeck().value);
  return Post(std::move(message));
}

void ClanChatMenu::OnTextChange(const std::string& text) {
  // Just one of the two is shown: emojis for an empty input, send for one with text.
  _emojiObject->SetActive(text.empty());
  _sendObject->SetActive(!text.empty());
}

void ClanChatMenu::OnClanTap() {
  Contexts* contexts = _contexts;
  const Handle<ClanChatMenu> self = this;
  ClanChatInvitations::LeavePendingFirst(*contexts, [self, contexts] {
    // The player may have answered the dialog much later, so the clan info is read now rather than
    // at the tap, and the page is tested again.
    const ProfileContext& profile = contexts->profile;
    const Ref<ClanFullInfo> clan =
        profile.hasClanCurrentInfo() ? profile.clanCurrentInfo().value : nullptr;
    if (self && clan && clan->info) {
      self->_clanInfoPopup->Init(*contexts, clan->info);
    }
  });
}

void ClanChatMenu::OnPremiumTap() {
  Contexts* contexts = _contexts;
  const Handle<ClanChatMenu> self = this;
  ClanChatInvitations::LeavePendingFirst(*contexts, [self, contexts] {
    if (self) {
      self->_clanPremiumPurchasePopup->Init(*contexts, /*first=*/true);
    }
  });
}

void ClanChatMenu::OnClanBattleRoomId(NetworkEntity&, BattleType, const String& roomId,
                                      bool leave) {
  // Creating a room raises this event too, with leave false, and must not hide the new invitation.
  if (roomId.isNull() || !leave) {
    return;
  }
  // The parameter is a reference and may refer to the component's own id, so a copy is used while
  // the invitation is dealt with.
  const String left = roomId;
  OnBattleLeave(left);
  // With a null id IsPending is false, and a repeated event returns at the top.
  _contexts->network.clanBattleRoomId().roomId = String();
}

// The last invitation to the room goes; one that is still a local copy waits for its id.
void ClanChatMenu::OnBattleLeave(const String& roomId) {
  // Searches from the newest row and stops at the first match, since a room's invitation is most
  // likely near the end.
  for (auto row = _messages.rbegin(); row != _messages.rend(); ++row) {
    const Ref<ChatMessageData>& message = (*row)->Message();
    if (message && message->type == ChatMessageType::BATTLE && message->roomId == roomId) {
      // Hide would do nothing for a local copy, so the room is noted and HideWithdrawnCopies
      // finishes the work after a later refresh.
      if ((*row)->Id() == kLocalCopy) {
        _withdrawnRooms.insert(std::string(roomId));
      } else {
        ClanChatInvitations::Hide(*_contexts, (*row)->Id());
      }
      return;
    }
  }
}

void ClanChatMenu::HideWithdrawnCopies() {
  if (_withdrawnRooms.empty()) {
    return;
  }
  for (const Handle<ClanChatMessageView>& row : _messages) {
    // Only the player's own invitations are looked at, and only once the channel has numbered
    // them.
    if (row->Id() != kLocalCopy && row->isOwnInvitation()) {
      const auto room = _withdrawnRooms.find(std::string(row->Message()->roomId));
      if (room != _withdrawnRooms.end()) {
        ClanChatInvitations::Hide(*_contexts, row->Id());
        // Erased after the request, so that later refreshes do not hide the same message again.
        _withdrawnRooms.erase(room);
      }
    }
  }
}

void ClanChatMenu::OnWaiting(GlobalEntity&, WaitingSource value) {
  // The player's own open room should not keep the game in the waiting state, so just the ROOM
  // flag is taken out and other sources stay. If the replacement raises this event again, the flag
  // is already gone and the chain ends.
  if (ClanChatInvitations::IsPending(*_contexts) && HasFlag(value, WaitingSource::ROOM)) {
    _contexts->global.ReplaceWaiting(value & ~WaitingSource::ROOM);
  }
}

void ClanChatMenu::OnScroll() {
  // Both rectangles are in screen coordinates, so they compare directly. A row that overlaps the
  // viewport only partly still counts as visible.
  const Rect viewport = _chatScrollRect->viewport().screenRect();
  for (const Handle<ClanChatMessageView>& row : _messages) {
    row->SetVisible(row->transform().screenRect().Overlaps(viewport));
  }
}

}  // namespace qx
