// The clan chat page: how its rows follow the channel, what a peer's odd or garbled message does
// to it, what the input keeps, and how an invitation is withdrawn; against the real local server.

#include <set>

#include "battle/net/network_controller.h"
#include "data/battle/library_data.h"
#include "data/chat/chat_message.h"
#include "data/meta/lib_clan.h"
#include "data/meta/lib_clan_war.h"
#include "data/meta/lib_cosmetics.h"
#include "data/rest/chat.h"
#include "data/rest/clan_info.h"
#include "data/rest/pvp.h"
#include "data/wire/chat_protocol.h"
#include "engine/text/string_hash.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "profile/profile_extension.h"
#include "server/faulty_proxy.h"
#include "social/clans/chat_controller.h"
#include "social/clans/chat_service.h"
#include "social/clans/clan_chat_buttons_panel.h"
#include "social/clans/clan_chat_invitations.h"
#include "social/clans/clan_chat_menu.h"
#include "social/clans/clan_chat_message_view.h"
#include "social/clans/clan_menu_test.h"
#include "social/clans/clans_menu_ui.h"
#include "ui/framework/emoji_animation.h"
#include "ui/framework/format_utils.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/sound_manager.h"
#include "ui/framework/time_utils.h"

namespace qx {
namespace {

Ref<ChatChannel> Channel(std::int32_t lastId, int count) {
  Ref<ChatChannel> channel = Share(ChatChannel{.name = "clan_1_dev", .lastMsgId = lastId});
  for (int i = 0; i < count; ++i) {
    channel->messages.emplace_back(R"({"type":"TEXT","msg":"hi"})");
    channel->senders.emplace_back("u");
  }
  return channel;
}

std::vector<std::int32_t> Ids(const std::vector<ChatEntry>& entries) {
  std::vector<std::int32_t> ids;
  for (const ChatEntry& entry : entries) {
    ids.push_back(entry.id);
  }
  return ids;
}

TEST(ClanChatRows, FollowTheChannelDropLocalCopiesAndHiddenOnesAndSkipGarbledTexts) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> rows;
    std::int32_t lastId;
    int count;
    List<std::int32_t> hidden;
    std::vector<int> drop;
    std::vector<std::int32_t> add;
  };
  const List<std::int32_t> none;
  const std::vector<Case> cases = {
      {"an empty list takes all held", {}, 5, 3, none, {}, {3, 4, 5}},
      {"all but the hidden", {}, 5, 3, {4}, {}, {3, 5}},
      {"a local copy gives way to the channel's", {3, 4, -1}, 5, 3, none, {2}, {5}},
      {"one that left the history goes", {2, 3, 4}, 5, 3, none, {0}, {5}},
      {"a newly hidden row goes wherever it stands", {3, 4, 5}, 5, 3, {4}, {1}, {}},
      {"nothing new, nothing done", {3, 4, 5}, 5, 3, none, {}, {}},
  };
  for (const Case& c : cases) {
    ChatData data;
    data.hideMessages = c.hidden;
    const ClanChatMenu::RowPlan plan =
        ClanChatMenu::PlanRows(c.rows, *Channel(c.lastId, c.count), data);
    EXPECT_EQ(plan.drop, c.drop) << c.what;
    EXPECT_EQ(Ids(plan.add), c.add) << c.what;
  }

  // A text that does not read is left out, and the others keep their ids.
  Ref<ChatChannel> garbled = Channel(4, 4);
  garbled->messages[1] = "{not json";
  garbled->messages[2] = R"({"type":"SHOUT"})";
  EXPECT_EQ(Ids(ClanChatMenu::PlanRows({}, *garbled, ChatData{}).add),
            (std::vector<std::int32_t>{1, 4}));
}

TEST(ClanChatInvitations, AMemberJoinsOnlyARegionOfTheServerList) {
  using enum ClanChatInvitations::JoinStep;
  const std::vector<std::string> listed = {"eu", "us"};
  EXPECT_EQ(ClanChatInvitations::ChooseJoin("eu", "eu", listed), JOIN);
  EXPECT_EQ(ClanChatInvitations::ChooseJoin("eu", "us", listed), ASK_TO_SWITCH);
  EXPECT_EQ(ClanChatInvitations::ChooseJoin("eu", "../../evil", listed), REFUSE);
  EXPECT_EQ(ClanChatInvitations::ChooseJoin("eu", "", listed), REFUSE);
  EXPECT_EQ(ClanChatInvitations::RoomId(BattleType::COOP, "u7", 42), "clanCoopu742");
}

TEST(ClanChatMessageViewSides, TheSharerStandsLeftAndMissingPlayersAreNone) {
  ChatMessageData result;
  result.users = {Share(ChatMessageBattleUserData{.userId = "a"}),
                  Share(ChatMessageBattleUserData{.userId = "b"})};
  EXPECT_EQ(ClanChatMessageView::ResultSides(result, "b"), std::pair(1, 0));
  // Without the sharer, the second of the others stands left.
  EXPECT_EQ(ClanChatMessageView::ResultSides(result, "c"), std::pair(1, 0));
  result.users = {nullptr, Share(ChatMessageBattleUserData{.userId = "b"})};
  EXPECT_EQ(ClanChatMessageView::ResultSides(result, "b"), std::pair(1, -1));
  result.users = {};
  EXPECT_EQ(ClanChatMessageView::ResultSides(result, "b"), std::pair(-1, -1));
}

class ClanChatPageTest : public ClanMenuTest {
 protected:
  // In the seeded open clan, on its chat.
  void JoinClan() {
    EnterMenu();
    JoinFromMenu();
  }

  void JoinFromMenu() {
    ReachClanRank();
    // The tab shows the search from its next opening.
    driver().Tap("battleTab");
    driver().Tap("clansTab");
    JoinIronWardens();
  }

  ClanChatMenu& chat() { return FindClosed<ClanChatMenu>(); }
  ChatController& controller() { return *contexts().network.chatController().value; }
  Ref<ChatChannel> channel() { return contexts().network.chatClanChannel().value; }

  std::vector<ChatMessageType> Kinds() {
    std::vector<ChatMessageType> kinds;
    for (const Handle<ClanChatMessageView>& row : chat().rows()) {
      kinds.push_back(row->Message()->type);
    }
    return kinds;
  }

  // As if another member had sent it: straight into the channel object.
  void FromPeer(std::string text, std::string sender = "peer") {
    Ref<ChatChannel> held = channel();
    held->messages.push_back(std::move(text));
    held->senders.emplace_back(std::move(sender));
    ++held->lastMsgId;
    contexts().network.ReplaceChatClanChannel(held);
    driver().Wait(0.1f);
  }
};

TEST_F(ClanChatPageTest, TextsGoOutAndComeBackAndAPeersGarbledMessageBreaksNothing) {
  JoinClan();
  // The player's own notice of entering came through the channel.
  Await([&] { return Kinds() == std::vector{ChatMessageType::SERVICE}; });
  driver().Expect("ClanChatMessageView/serviceText", "* joined the clan");

  driver().Tap("messageInput");
  driver().Type("Hello, Wardens!");
  driver().Until("sendButton", Driver::kPatience);
  driver().Tap("sendButton");
  EXPECT_EQ(chat().rows().back()->Id(), -1);
  driver().Expect("ClanChatMessageView/messageText", "Hello, Wardens!");
  Await([&] { return chat().rows().back()->Id() > 0; });
  EXPECT_EQ(chat().rows().size(), 2u);
  EXPECT_TRUE(Find<InputField>("messageInput").text().empty());

  // An emoji of the panel goes out, and the panel closes.
  driver().Tap("emojisToggle");
  driver().Tap("ClanChatEmojiButton[0]");
  driver().Absent("emojisObject", Driver::kPatience);
  EXPECT_EQ(chat().rows().back()->Message()->type, ChatMessageType::EMOJI);
  Await([&] { return chat().rows().back()->Id() > 0; });

  // Unknown avatar, tower and emoji, too many towers, a result with one player, then garbage: each
  // readable one makes a row with placeholders, and the chat goes on.
  FromPeer(
      R"({"type":"DECK","avatar":999,"name":"Peer","role":"MEMBER","deck":[{"id":9999,"level":3},
    {"id":1,"level":1},{"id":1,"level":1},{"id":1,"level":1},{"id":1,"level":1},{"id":1,"level":1},
    {"id":1,"level":1}]})");
  FromPeer(R"({"type":"EMOJI","emojiId":4242,"name":"Peer"})");
  FromPeer(R"({"type":"BATTLE_RESULT","battleType":"PVP","users":[null,{"userId":"peer"}]})");
  FromPeer("\xff\xfe not a message");
  FromPeer(R"({"type":"TEXT","msg":"still here","name":"Peer"})");
  EXPECT_EQ(Kinds(),
            (std::vector{ChatMessageType::SERVICE, ChatMessageType::TEXT, ChatMessageType::EMOJI,
                         ChatMessageType::DECK, ChatMessageType::EMOJI,
                         ChatMessageType::BATTLE_RESULT, ChatMessageType::TEXT}));
  EXPECT_EQ(chat().rows().back()->Id(), channel()->lastMsgId);
  driver().Expect("ClanChatMessageView/messageText", "still here");
  Shot("clan_chat");

  // With no channel nothing goes out, and the text stays to be sent again.
  const String clanId = profile().clanCurrent().clanId;
  controller().ClanIdUpdate(String());
  driver().Wait(0.1f);
  EXPECT_FALSE(chat().Send("lost?"));
  controller().ClanIdUpdate(clanId);
  driver().Tap("messageInput");
  driver().Type("kept");
  driver().Until("sendButton", Driver::kPatience);
  controller().ClanIdUpdate(String());
  driver().Tap("sendButton");
  EXPECT_EQ(Find<InputField>("messageInput").text(), "kept");
  EXPECT_TRUE(chat().rows().empty());
  // Back on the channel, its history comes again: the peers' messages above were only local.
  controller().ClanIdUpdate(clanId);
  Await([&] {
    return Kinds() ==
           std::vector{ChatMessageType::SERVICE, ChatMessageType::TEXT, ChatMessageType::EMOJI};
  });
}

// Emojis tapped as fast as the panel opens all reach the channel; one past the chat's pace is held
// back with a word of how long to wait, and goes once that has passed. None of them is dropped.
TEST_F(ClanChatPageTest, EmojisTappedInARowAllArriveAndOnePastThePaceWaitsWithAWord) {
  JoinClan();
  Await([&] { return Kinds() == std::vector{ChatMessageType::SERVICE}; });
  const auto tapEmoji = [&] {
    driver().Tap("emojisToggle");
    driver().Tap("ClanChatEmojiButton[0]");
    driver().Absent("emojisObject", Driver::kPatience);
  };
  for (std::size_t emoji = 0; emoji < ChatProtocol::kTextsInWindow; ++emoji) {
    tapEmoji();
  }
  tapEmoji();
  driver().Until("InfoPopup", Driver::kPatience);
  driver().Expect("InfoPopup/headerText", "Clans");
  driver().Expect("InfoPopup/bodyText",
                  "You can send 10 messages in 10 seconds. Your next one can go in * s.");
  Shot("clan_chat_held_back");
  driver().Tap("InfoPopup/actionButton");
  driver().Absent("InfoPopup", Driver::kPatience);
  const std::size_t sent = ChatProtocol::kTextsInWindow + 1;
  Await([&] { return chat().rows().size() == sent && chat().rows().back()->Id() > 0; });
  EXPECT_EQ(channel()->lastMsgId, static_cast<int>(sent));

  driver().Wait(ChatProtocol::kTextWindow.totalSeconds() + 1);
  tapEmoji();
  Await([&] { return chat().rows().size() == sent + 1 && chat().rows().back()->Id() > 0; });
  EXPECT_EQ(Kinds().back(), ChatMessageType::EMOJI);
}

// A text that the service could not keep for a full disk is told with the folder that needs room,
// and comes back into the input to be sent again.
TEST_F(ClanChatPageTest, ATextThatAFullDiskKeptFromTheChannelComesBackIntoTheInput) {
  JoinClan();
  Await([&] { return Kinds() == std::vector{ChatMessageType::SERVICE}; });
  ChatMessageTextData text;
  text.msg = "Hold the left lane!";
  static_cast<ChatListener&>(controller())
      .OnNotKept(channel()->name, Json::Write(text), "/games/quorvex/server");
  driver().Until("InfoPopup", Driver::kPatience);
  driver().Expect("InfoPopup/headerText", "The disk is full");
  driver().Expect("InfoPopup/bodyText",
                  "Your message was not sent: the disk that holds /games/quorvex/server has no "
                  "room left. Make some room on it, then send it again.");
  EXPECT_EQ(Find<InputField>("messageInput").text(), "Hold the left lane!");
  EXPECT_EQ(Kinds(), std::vector{ChatMessageType::SERVICE});
  Shot("clan_chat_not_kept");
  driver().Tap("InfoPopup/actionButton");
  driver().Absent("InfoPopup", Driver::kPatience);
  driver().Tap("sendButton");
  Await([&] { return chat().rows().size() == 2u && chat().rows().back()->Id() > 0; });
  EXPECT_TRUE(Find<InputField>("messageInput").text().empty());
}

// A peer's message sounds, once for all that came together; the player's own messages and the
// history, on joining or on coming back to the page, make none.
TEST_F(ClanChatPageTest, APeersMessagesSoundOnceAndTheHistoryAndOwnOnesNever) {
  const auto lastSound = [] {
    return SoundManager::Instance().GetSoundTime(StringHash("message"));
  };
  JoinClan();
  Await([&] { return Kinds() == std::vector{ChatMessageType::SERVICE}; });
  EXPECT_EQ(lastSound(), 0);

  EXPECT_TRUE(chat().Send("mine"));
  Await([&] { return chat().rows().back()->Id() > 0; });
  driver().Wait(0.1f);
  EXPECT_EQ(lastSound(), 0);

  Ref<ChatChannel> held = channel();
  for (const char* text : {"one", "two"}) {
    held->messages.push_back(fmt::format(R"({{"type":"TEXT","msg":"{}","name":"Peer"}})", text));
    held->senders.emplace_back("peer");
    ++held->lastMsgId;
  }
  contexts().network.ReplaceChatClanChannel(held);
  driver().Wait(0.1f);
  const double heard = lastSound();
  EXPECT_GT(heard, 0);
  EXPECT_EQ(SoundManager::Instance().GetSoundCount(StringHash("message")), 1);

  // What came while the player was on another tab is there, unannounced, on coming back.
  driver().Tap("battleTab");
  FromPeer(R"({"type":"TEXT","msg":"while away","name":"Peer"})");
  driver().Tap("clansTab");
  driver().Expect("ClanChatMessageView/messageText", "while away");
  EXPECT_EQ(lastSound(), heard);

  // Subscribed afresh, the channel comes empty and then its history, a peer's message in it.
  contexts().network.ReplaceChatClanChannel(nullptr);
  Ref<ChatChannel> again = Share(ChatChannel{.name = held->name});
  contexts().network.ReplaceChatClanChannel(again);
  driver().Wait(0.1f);
  again->messages = {R"({"type":"TEXT","msg":"from before","name":"Peer"})"};
  again->senders = {"peer"};
  again->lastMsgId = 7;
  contexts().network.ReplaceChatClanChannel(again);
  driver().Expect("ClanChatMessageView/messageText", "from before");
  EXPECT_EQ(lastSound(), heard);
}

// A row's part by its name.
Node& Part(const ClanChatMessageView& row, std::string_view name) {
  Node* part = row.node().Find(name);
  Check(part, "The row has no {}", name);
  return *part;
}

TEST_F(ClanChatPageTest, EachKindHasItsLookAndNeitherScrollingNorNewMessagesMoveTheList) {
  JoinClan();
  Await([&] { return !chat().rows().empty(); });
  // No premium: the static label, no timer.
  EXPECT_FALSE(chat().node().Find("clanPremiumTimerText")->activeSelf());
  EXPECT_TRUE(chat().node().Find("clanPremiumStaticText")->activeSelf());

  driver().Tap("emojisToggle");
  driver().Tap("ClanChatEmojiButton[0]");
  Await([&] { return chat().rows().back()->Id() > 0; });
  const ClanChatMessageView& ownEmoji = *chat().rows().back();
  const int emojiId = ownEmoji.Message()->emojiId;
  FromPeer(R"({"type":"EMOJI","name":"Peer","role":"OWNER","emojiId":)" + std::to_string(emojiId) +
           "}");
  const ClanChatMessageView& peerEmoji = *chat().rows().back();
  // Each side's emoji stands on its sender's side of the row.
  EXPECT_TRUE(Part(ownEmoji, "myEmojiSpace").activeSelf());
  EXPECT_FALSE(Part(ownEmoji, "otherEmojiSpace").activeSelf());
  EXPECT_FALSE(Part(peerEmoji, "myEmojiSpace").activeSelf());
  EXPECT_TRUE(Part(peerEmoji, "otherEmojiSpace").activeSelf());
  // Both play the emoji's animation, round and round through its frames.
  const std::string& animName = LibraryOf(contexts()).GetEmoji(emojiId)->animName;
  for (const ClanChatMessageView* row : {&ownEmoji, &peerEmoji}) {
    const auto& animation = *Part(*row, "emojiAnimation").Get<EmojiAnimation>();
    const auto& image = *Part(*row, "emojiAnimation").Get<Image>();
    EXPECT_EQ(animation.animationName(), animName);
    ASSERT_GT(animation.frameCount(), 1);
    std::set<std::string> shown;
    for (int step = 0; step <= 2 * animation.frameCount(); ++step) {
      shown.emplace(image.sprite().name());
      driver().Wait(EmojiAnimation::kFrameSeconds);
    }
    EXPECT_EQ(std::ssize(shown), animation.frameCount());
    EXPECT_TRUE(shown.contains(animName));
  }
  const auto roleIcon = [&](const ClanChatMessageView& row) {
    return Part(row, "memberRoleIcon").Get<Image>()->sprite().name();
  };
  const auto name = [&](const ClanChatMessageView& row) {
    return Part(row, "memberNameText").Get<Label>()->text();
  };
  // Whatever a text claims, the clan's list names its sender and gives the role: one who is not
  // in it is a guest, a former member with no name or avatar of the text's.
  EXPECT_EQ(roleIcon(peerEmoji), "icon_clan_role_none");
  EXPECT_EQ(name(peerEmoji), Localize("str_chat_former_member"));
  const ChatMessageData& ownLooks = *ownEmoji.Message();
  FromPeer(fmt::format(
      R"({{"type":"TEXT","msg":"hi","name":"Owner","role":"OWNER","avatar":{},"avatarFrame":{}}})",
      ownLooks.avatar, ownLooks.avatarFrame));
  const ClanChatMessageView& formerText = *chat().rows().back();
  EXPECT_EQ(name(formerText), Localize("str_chat_former_member"));
  EXPECT_EQ(roleIcon(formerText), "icon_clan_role_none");
  EXPECT_FALSE(Part(formerText, "otherAvatarFrame").activeSelf());
  EXPECT_NE(Part(formerText, "otherAvatar").Get<Image>()->sprite().name(),
            Part(ownEmoji, "myAvatar").Get<Image>()->sprite().name());
  EXPECT_EQ(roleIcon(ownEmoji),
            "icon_clan_role_" + Text::ToLower(EnumName(profile().clanCurrent().role)));
  const Ref<ClanMember> owner = profile().clanCurrentInfo().value->members.Find(
      [](const Ref<ClanMember>& member) { return member->role == ClanRoleType::OWNER; });
  ASSERT_TRUE(owner);
  for (const char* claim : {R"("name":"Impostor","role":"MEMBER")", R"("name":"Peer","role":9)"}) {
    FromPeer(fmt::format(R"({{"type":"TEXT","msg":"who am I",{}}})", claim),
             std::string(owner->userId));
    EXPECT_EQ(roleIcon(*chat().rows().back()), "icon_clan_role_owner") << claim;
    EXPECT_EQ(name(*chat().rows().back()), std::string(owner->name)) << claim;
  }
  FromPeer(
      R"({"type":"DECK","name":"Peer","role":"MODERATOR","deck":[{"id":1,"level":3},{"id":2,"level":1}]})");
  EXPECT_EQ(roleIcon(*chat().rows().back()), "icon_clan_role_none");
  FromPeer(
      R"({"type":"SERVICE","service":"MEMBER_ROLE_CHANGES","name":"Peer","who":"Boss","role":"DEPUTY"})");
  FromPeer(R"({"type":"BATTLE_RESULT","battleType":"COOP","waves":12,"winnerUserId":"peer",
    "users":[{"userId":"peer","name":"Peer"},{"userId":"other","name":"Other"}]})");
  // Kinds of battle that a later version may add keep the middle and the tint: not a duel's.
  FromPeer(R"({"type":"BATTLE_RESULT","battleType":7,"winnerUserId":"peer",
    "users":[{"userId":"peer","name":"Peer"},{"userId":"other","name":"Other"}]})");
  const ClanChatMessageView& oddResult = *chat().rows().back();
  EXPECT_FALSE(Part(oddResult, "middlePvp").activeSelf());
  for (const char* mark :
       {"leftWin", "leftLoose", "rightWin", "rightLoose", "leftRed", "rightRed"}) {
    EXPECT_FALSE(Part(oddResult, mark).activeSelf()) << mark;
  }
  FromPeer(R"({"type":"BATTLE","battleType":7,"roomId":"clanOdd1","serverRegion":"eu","name":"Peer",
    "deck":[{"id":1,"level":2}]})");
  const ClanChatMessageView& oddInvitation = *chat().rows().back();
  EXPECT_EQ(Part(oddInvitation, "battleTypeText").Get<Label>()->text(),
            Localize("str_chat_battle_invite"));
  FromPeer(
      R"({"type":"BATTLE","battleType":"PVP","roomId":"clanPvp1","serverRegion":"eu","name":"Peer",
    "deck":[{"id":1,"level":2}]})");
  EXPECT_EQ(Part(*chat().rows().back(), "battleTypeText").Get<Label>()->text(),
            Localize("str_pvp_battle_invite"));
  EXPECT_NE(Part(*chat().rows().back(), "battlePanel").Get<Image>()->color(),
            Part(oddInvitation, "battlePanel").Get<Image>()->color());
  for (int i = 0; i < 6; ++i) {
    FromPeer(R"({"type":"TEXT","name":"Peer","role":"MEMBER","msg":"line )" + std::to_string(i) +
             R"( of a longer talk"})");
  }

  // Premium, bought while the page is shown, brings the timer, which counts down to its end.
  profile().ReplaceClanPremium(TimeUtils::ServerNow() + TimeSpan::FromMinutes(50 * 60 + 30));
  driver().Wait(0.2f);
  EXPECT_TRUE(chat().node().Find("clanPremiumTimerText")->activeSelf());
  EXPECT_FALSE(chat().node().Find("clanPremiumStaticText")->activeSelf());
  EXPECT_EQ(Find<Label>("clanPremiumTimerText/timerText").text(),
            FormatUtils::Countdown(TimeUtils::TimeLeft(profile().clanPremium().endDate)));
  Shot("clan_chat_kinds");

  // Culling rows in and out of sight changes no row's height, so the list keeps its length.
  ScrollView& scroll = Find<ScrollView>("chatScrollRect");
  const auto heights = [&] {
    std::vector<float> all{scroll.content().height()};
    for (const Handle<ClanChatMessageView>& row : chat().rows()) {
      all.push_back(row->transform().height());
    }
    return all;
  };
  const auto culled = [&] {
    std::vector<bool> all;
    for (const Handle<ClanChatMessageView>& row : chat().rows()) {
      all.push_back(row->node().Get<CanvasGroup>()->alpha() == 0);
    }
    return all;
  };
  driver().Wait(0.2f);
  ASSERT_GT(scroll.content().height(), scroll.viewport().height());
  const std::vector<float> atNewest = heights();
  const std::vector<bool> culledAtNewest = culled();
  scroll.SetVerticalPosition(1);
  driver().Wait(0.2f);
  EXPECT_NE(culled(), culledAtNewest);
  EXPECT_EQ(heights(), atNewest);
  Shot("clan_chat_oldest");

  // Neither a member's message nor the player's own moves the list where the player left it.
  const Vec2 left = scroll.content().anchoredPosition();
  FromPeer(R"({"type":"TEXT","msg":"one more","name":"Peer","role":"MEMBER"})");
  EXPECT_EQ(scroll.content().anchoredPosition(), left);
  ASSERT_TRUE(chat().Send("and mine"));
  driver().Wait(0.1f);
  EXPECT_EQ(scroll.content().anchoredPosition(), left);
}

// A tab plays its collection's first emoji in both its looks, and while on it keeps only that
// collection's buttons.
TEST_F(ClanChatPageTest, AnEmojiTabShowsItsLookAndItsCollection) {
  JoinClan();
  driver().Tap("emojisToggle");
  Node& tabs = *chat().node().Find("emojiGroupsGrid");
  Node& buttons = *chat().node().Find("emojisGrid");
  ASSERT_FALSE(tabs.children().empty());
  Node& tab = *tabs.children().front();
  const LibraryData& library = LibraryOf(contexts());
  const auto& collection = *Present(library.emojiCollections).front();
  const std::string& first = library.GetEmoji(collection.emojis.front())->animName;
  for (const char* look : {"onLook", "offLook"}) {
    EXPECT_EQ(tab.Find(look)->Get<EmojiAnimation>()->animationName(), first) << look;
  }
  const auto shown = [&] {
    return std::ranges::count_if(buttons.children(),
                                 [](const auto& button) { return button->activeSelf(); });
  };
  const auto all = std::ssize(buttons.children());
  EXPECT_FALSE(tab.Find("onLook")->activeInTree());
  EXPECT_TRUE(tab.Find("offLook")->activeInTree());
  EXPECT_EQ(shown(), all);

  driver().Tap("ClanChatEmojiTab[0]");
  EXPECT_TRUE(tab.Find("onLook")->activeInTree());
  EXPECT_FALSE(tab.Find("offLook")->activeInTree());
  const auto inCollection = std::ranges::count_if(
      Present(contexts().profile.emojis().unlocked),
      [&](int id) { return collection.emojis.Contains(static_cast<std::uint16_t>(id)); });
  EXPECT_EQ(shown(), inCollection);

  driver().Tap("ClanChatEmojiTab[0]");
  EXPECT_EQ(shown(), all);
}

TEST_F(ClanChatPageTest, AfterARestartTheEmojiPanelOpens) {
  JoinClan();
  Boot();
  driver().Until("MainMenuUI", 30);
  driver().Absent("LoadingUI", 30);
  driver().Tap("clansTab");
  driver().Until("ClanChatMenu", Driver::kPatience);
  driver().Tap("emojisToggle");
  driver().Tap("ClanChatEmojiButton[0]");
}

TEST_F(ClanChatPageTest, AnInvitationLeftWhileStillALocalCopyIsHiddenOnceTheChannelHasIt) {
  JoinClan();
  Await([&] { return !chat().rows().empty(); });
  driver().Tap("buttonsToggle");
  driver().Tap("pvpBattleButton");
  ASSERT_TRUE(ClanChatInvitations::IsPending(contexts()));
  ASSERT_EQ(chat().rows().back()->Id(), -1);
  const String roomId = chat().rows().back()->Message()->roomId;
  EXPECT_TRUE(std::string(roomId).starts_with("clanPvp" + std::string(RestOf(contexts()).UserId)));
  EXPECT_EQ(chat().rows().back()->Message()->serverRegion,
            contexts().network.networkController().value->Region);
  // The creator keeps the chat: no waiting screen.
  driver().Wait(0.2f);
  EXPECT_FALSE(HasFlag(contexts().global.waiting().value, WaitingSource::ROOM));
  driver().Until("ClanChatMessageView/battleButton", Driver::kPatience);
  Shot("clan_chat_invitation");

  contexts().network.networkController().value->LeaveRoom(/*stopSearch=*/true);
  // The server refuses -1 loudly, so a hide of the local copy would fail the test here.
  Await([&] {
    const Ref<ChatData>& data = contexts().network.chatData().value;
    return data && !data->hideMessages.isNull() && !data->hideMessages.empty();
  });
  const std::int32_t hidden = contexts().network.chatData().value->hideMessages.back();
  EXPECT_GT(hidden, 0);
  Await([&] { return Kinds() == std::vector{ChatMessageType::SERVICE}; });
}

TEST_F(ClanChatPageTest, AnotherScreensClanBattleRequestOpensAnInvitationOnlyInAClan) {
  EnterMenu();
  global().ReplaceMoveToClan(/*coop=*/true, /*pvp=*/false);
  driver().Wait(0.2f);
  EXPECT_EQ(global().mainMenuTab().value, MainMenuTab::Clans);
  EXPECT_FALSE(ClanChatInvitations::IsPending(contexts()));
  EXPECT_TRUE(contexts().network.clanBattleRoomId().roomId.isNull());

  // The clan war opens at the clans' rank here, so that its button is live.
  LibraryOf(contexts()).clan->war->fromRank = LibraryOf(contexts()).clan->fromRank;
  JoinFromMenu();
  Await([&] { return !chat().rows().empty(); });
  driver().Tap("battleTab");
  global().ReplaceMoveToClan(/*coop=*/true, /*pvp=*/false);
  Await([&] { return ClanChatInvitations::IsPending(contexts()); });
  EXPECT_EQ(global().mainMenuTab().value, MainMenuTab::Clans);
  EXPECT_EQ(contexts().network.clanBattleRoomId().battleType, BattleType::COOP);
  EXPECT_EQ(chat().rows().back()->Message()->battleType, BattleType::COOP);

  // Leaving the tab asks first; "no" keeps the room and the tab.
  driver().Tap("battleTab");
  driver().Expect("DialogPopup/headerText", "*");
  driver().Tap("DialogPopup/cancelButton");
  driver().Absent("DialogPopup", Driver::kPatience);
  EXPECT_EQ(global().mainMenuTab().value, MainMenuTab::Clans);
  EXPECT_TRUE(ClanChatInvitations::IsPending(contexts()));
  // So does the clan-war button.
  driver().Tap("toClansWar");
  driver().Expect("DialogPopup/headerText", "*");
  driver().Tap("DialogPopup/cancelButton");
  driver().Absent("DialogPopup", Driver::kPatience);
  EXPECT_TRUE(ClanChatInvitations::IsPending(contexts()));
  // So does the clan's page, and "yes" leaves the room first.
  driver().Tap("clanInfoButton");
  driver().Tap("DialogPopup/acceptButton");
  driver().Until("ClanInfoPopup", Driver::kPatience);
  EXPECT_FALSE(ClanChatInvitations::IsPending(contexts()));
}

class ClanChatResultTest : public ClanChatPageTest {
 protected:
  ClanChatResultTest() { ThroughProxy(proxy); }

  FaultyProxy proxy;
};

// A co-op result that a clan mate shares opens from the chat however the server's answer holds
// its players: without their co-op standing, which the viewer has no need of, and without the
// sharer, whose message names the battle apart from the players that it had.
TEST_F(ClanChatResultTest, ASharedCoopResultOpensWithoutItsPlayersStandingOrItsSharer) {
  JoinClan();
  struct Case {
    const char* what;
    const char* users;
    const char* side;  // whose side the result shows
  };
  const std::vector<Case> cases = {
      {"the sharer among its players",
       R"([{"userId":"other","name":"Other"},{"userId":"peer","name":"Peer"}])", "Peer"},
      {"a battle that the sharer did not play",
       R"([{"userId":"third","name":"Third"},{"userId":"other","name":"Other"}])", "Third"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    FromPeer(fmt::format(R"({{"type":"BATTLE_RESULT","battleType":"COOP","waves":12,
      "winnerUserId":"peer","nBattleId":"battle-{}","users":{}}})",
                         i, c.users));
    proxy.Spoil("/coop/battleResult",
                {.json = fmt::format(R"({{"users":{},"wave":12}})", c.users)});
    driver().Tap(fmt::format("ClanChatMessageView/detailsButton[{}]", i));
    driver().Until(fmt::format("BattleEndUI/playerPanel:*{}*", c.side), Driver::kPatience);
    driver().Expect("BattleEndUI/header/coopWave", Localize("str_wave", 12));
    driver().Absent("networkError", 0);
    Shot(fmt::format("clan_chat_coop_result_{}", i));
    driver().Back();
    driver().Absent("BattleEndUI", Driver::kPatience);
  }
}

}  // namespace
}  // namespace qx
