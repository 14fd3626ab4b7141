// The inbox in the menu: reading, taking a single reward once, taking a reward list with a chest's
// opening between its entries, a chest taken by the shown message after the list was replaced,
// the server's text shown safely, and the community row by language. The proxy answers the takes
// and tells what was sent.
#include "meta/rewards/inbox_popup.h"

#include "core/global_extension.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_chest.h"
#include "data/meta/lib_localization.h"
#include "data/rest/inbox.h"
#include "engine/device/device.h"
#include "engine/serial/json.h"
#include "engine/ui/label.h"
#include "meta/rewards/chest_results.h"
#include "meta/rewards/inbox_item_button.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

using testing::HasSubstr;
using testing::SizeIs;

// The paths serve twice: to place an answer in the proxy and to look up the requests that were
// sent.
constexpr char kTakeReward[] = "/inbox/takeReward";
constexpr char kTakeRewards[] = "/inbox/takeRewards";
constexpr char kMarkReaded[] = "/inbox/markReaded";

List<Ref<LocalizationItem>> English(const char* text) {
  return {Share(LocalizationItem{.lang = "english", .text = text})};
}

// The title repeats the id, so a test can tell by messageTitle which message is shown. Without
// rewards it is plain news. The type is MAILS unless a test changes it afterwards.
Ref<InboxItem> Message(const char* id, Ref<LibCurrency> reward = nullptr,
                       List<Ref<LibCurrency>> rewards = nullptr) {
  return Share(InboxItem{.id = id,
                         .title = English(id),
                         .body = English("A message"),
                         .reward = std::move(reward),
                         .rewards = std::move(rewards),
                         .date = 1'700'000'000'000,
                         .type = InboxItemType::MAILS});
}

// The answer carries the new total of the currency and not the amount gained: a gift of 10 on a
// balance of 50 is answered with 60.
Ref<CurrencyRes> Gained(CurrencyType type, int total) {
  return Share(CurrencyRes{.change = true, .currency = MakeCurrency(type, total)});
}

// Opens the inbox from the menu with a list of the test's own, while the proxy stands in for the
// server's answers and records the requests. Tests enter the menu first, place the answer, and
// only then tap what sends the request.
class InboxPopupTest : public MenuTest {
 protected:
  // Members are built before the constructor's body runs, so the proxy already exists when it is
  // handed over.
  InboxPopupTest() { ThroughProxy(proxy); }

  void Open(List<Ref<InboxItem>> items) {
    // The list is replaced before the tap, so that the popup opens on the test's messages. Opening
    // already marks the first of them as read.
    global().ReplaceInbox(std::move(items));
    driver().Tap("BattleMenuUI/inboxButton");
    driver().Until("InboxPopup/messageTitle", Driver::kPatience);
    driver().Wait(0.5f);
  }
  // Finds the popup while it is closed too, which the social row's test needs to set the languages
  // before it opens.
  InboxPopup& popup() { return FindClosed<InboxPopup>(); }
  int chest() const { return LibraryOf(contexts()).chests[0]->id; }
  std::string BodyText() { return Find<Label>("InboxPopup/messageBody").text(); }

  template <class Answer>
  void AnswerNext(const std::string& path, const Answer& answer) {
    proxy.Spoil(path, {.json = Json::Write(answer)});
  }
  void AwaitAnswers() {
    // When nothing was sent, nothing is waited for and only the half second passes. The check that
    // a second tap sends nothing relies on that pause.
    Await([&] { return global().waiting().value == WaitingSource::NONE; });
    driver().Wait(0.5f);
  }
  void TapThroughOpening() {
    // The limit of 40 taps keeps an opening that never ends from looping forever; the Absent below
    // then reports it.
    for (int tap = 0; tap < 40 && !driver().FindAll("ChestOpenInfoPopup").empty(); ++tap) {
      driver().Tap("ChestOpenInfoPopup/nextButton");
      driver().Wait(1);
    }
    driver().Absent("ChestOpenInfoPopup", Driver::kPatience);
  }
  Ref<ChestOpenResult> Result(int gold) {
    // The result sets the crystal total as well, so it is given the present one. With the default
    // of 0 the opening would wipe the player's crystals and upset the checks on them.
    return GoldChestResult(gold, chest(), profile().crystal().value);
  }

  FaultyProxy proxy;
};

TEST_F(InboxPopupTest, OpeningReadsTheFirstMessageOnlyAndTheBadgeCountsWaitingGifts) {
  EnterMenu();
  const auto gold = MakeCurrency(CurrencyType::GOLD, 10);
  // The three ways to count: a single reward, a reward list, and a message that is merely unread.
  const List<Ref<InboxItem>> items{Message("gift", gold), Message("list", nullptr, {gold}),
                                   Message("news")};
  EXPECT_EQ(UntakenInboxCount(items), 3);
  Open(items);
  // The popup marks the very objects that this list refers to, so the flags can be read here.
  EXPECT_TRUE(items[0]->readed);
  EXPECT_FALSE(items[1]->readed);
  // One request, for the first message alone: opening the inbox does not mark the whole list as
  // read.
  EXPECT_THAT(proxy.Requests(kMarkReaded), SizeIs(1));
  EXPECT_THAT(proxy.Requests(kMarkReaded).back(), HasSubstr(R"("id":"gift")"));
  // A read message still counts while its single reward waits.
  EXPECT_EQ(UntakenInboxCount(items), 3);

  driver().Tap("InboxItemButton[1]");
  driver().Wait(0.5f);
  driver().Expect("InboxPopup/messageTitle", "list");
  // Its reward list waits for the take button and no longer counts.
  EXPECT_EQ(UntakenInboxCount(items), 2);
  EXPECT_TRUE(popup().rewards()[0]);
  driver().Tap("InboxItemButton[2]");
  driver().Wait(0.5f);
  // Only the single gift is left: it has been read, but its reward is still waiting.
  EXPECT_EQ(UntakenInboxCount(items), 1);
  // One request for each message that was shown.
  EXPECT_THAT(proxy.Requests(kMarkReaded), SizeIs(3));
  EXPECT_TRUE(driver().FindAll("InboxPopup/tekeButton").empty());
  EXPECT_TRUE(driver().FindAll("InboxPopup/rewardsContainer").empty());
}

// A message that arrives while the side menu stands open shows on its inbox entry at once.
TEST_F(InboxPopupTest, TheSideMenusCountFollowsTheInboxWhileItIsOpen) {
  EnterMenu();
  // Starts from an empty inbox, so the badge has to be hidden before the message comes.
  global().ReplaceInbox({});
  driver().Tap("BattleMenuUI/menuButtonsButton");
  driver().Until("MainMenuButtonsPopup/inboxButton", Driver::kPatience);
  driver().Absent("MainMenuButtonsPopup/inboxBadge", 1);
  global().ReplaceInbox({Message("news")});
  // The refresh comes after the new list is in place, so that it counts the message. Unread news
  // counts as one even without a reward.
  GlobalExtension::RefreshBadges(global(), BadgeRefreshType::INBOX);
  driver().Expect("MainMenuButtonsPopup/inboxBadge", "1");
}

TEST_F(InboxPopupTest, ASingleGiftIsTakenOnceAndAnUnchangedAnswerStillMarksIt) {
  EnterMenu();
  // The second pass sends the same kind of answer with change = false. Its total is still before +
  // 10, so the balance shows whether the flag was heeded.
  for (const bool change : {true, false}) {
    // Read anew in each pass, because the first one raises the balance by 10.
    const int before = profile().gold().value;
    const Ref<InboxItem> gift = Message("gift", MakeCurrency(CurrencyType::GOLD, 10));
    Ref<CurrencyRes> answer = Gained(CurrencyType::GOLD, before + 10);
    answer->change = change;
    AnswerNext(kTakeReward, InboxRewardTakeRes{.data = answer});
    Open({gift});
    // It has no button of its own, and says how it is taken.
    EXPECT_TRUE(driver().FindAll("InboxPopup/tekeButton").empty());
    driver().Expect("InboxPopup/takeHint", "Tap the gift to take it.");
    driver().Tap("InboxReward");
    AwaitAnswers();
    EXPECT_TRUE(driver().FindAll("InboxPopup/takeHint").empty());
    EXPECT_THAT(proxy.Requests(kTakeReward).back(),
                HasSubstr(R"("id":"gift","type":"MAILS","test":false)"));
    EXPECT_TRUE(gift->taked);
    // An unchanged answer leaves the balance alone, yet the gift is marked as taken in both
    // passes, so it cannot be asked for again.
    EXPECT_EQ(profile().gold().value, change ? before + 10 : before);
    EXPECT_FALSE(driver().FindAll("InboxPopup/taked").empty());
    EXPECT_FALSE(driver().FindAll("InboxItemButton/okObject").empty());
    EXPECT_EQ(UntakenInboxCount({gift}), 0);

    // The second tap is judged by the number of requests, since a taken gift must not reach the
    // server again.
    const std::size_t sent = proxy.Requests(kTakeReward).size();
    driver().Tap("InboxReward");
    AwaitAnswers();
    EXPECT_EQ(proxy.Requests(kTakeReward).size(), sent);
    // The popup has to be gone before the next pass can tap the menu's inbox button.
    driver().Back();
    driver().Absent("InboxPopup", Driver::kPatience);
  }
}

TEST_F(InboxPopupTest, TakingAllCreditsInOrderWithTheChestOpeningBetween) {
  EnterMenu();
  const Ref<InboxItem> mail =
      Message("three", nullptr,
              {MakeCurrency(CurrencyType::GOLD, 100), MakeCurrency(CurrencyType::CHEST, 1, chest()),
               MakeCurrency(CurrencyType::CRYSTAL, 9)});
  // The chest's entry brings its own gold total, 4321, which differs from the 1234 of the gold
  // entry before it. The balance therefore tells which of the two was applied last.
  Ref<CurrencyRes> chestAnswer =
      Share(CurrencyRes{.change = true,
                        .currency = MakeCurrency(CurrencyType::CHEST, 1, chest()),
                        .chestOpenResult = Result(4321)});
  AnswerNext(kTakeRewards,
             InboxRewardsTakeRes{.data = {Gained(CurrencyType::GOLD, 1234), chestAnswer,
                                          Gained(CurrencyType::CRYSTAL, 77)}});
  const int crystals = profile().crystal().value;
  Open({mail});
  EXPECT_TRUE(driver().FindAll("InboxPopup/takeHint").empty());
  driver().Tap("InboxPopup/tekeButton");
  driver().Until("ChestOpenInfoPopup", Driver::kPatience);
  EXPECT_THAT(proxy.Requests(kTakeRewards).back(), HasSubstr(R"("id":"three","type":"MAILS")"));
  // The chest's result is in; the crystals wait for its opening to close.
  EXPECT_EQ(profile().gold().value, 4321);
  EXPECT_EQ(profile().crystal().value, crystals);
  // The message counts as taken only once its whole list has been credited, not while an opening
  // holds up the rest.
  EXPECT_FALSE(mail->taked);

  TapThroughOpening();
  // 77 is the total from the last entry's answer, not the 9 that the message promised.
  EXPECT_EQ(profile().crystal().value, 77);
  EXPECT_TRUE(mail->taked);
  EXPECT_TRUE(driver().FindAll("InboxPopup/tekeButton").empty());
  // Each of the three rewards carries its own mark.
  EXPECT_THAT(driver().FindAll("InboxPopup/taked"), SizeIs(3));

  // A chest of a taken message only shows what it holds.
  driver().Tap("InboxReward[1]");
  driver().Until("ChestInfoPopup", Driver::kPatience);
  EXPECT_TRUE(driver().FindAll("ChestInfoPopup/openButton").empty());
}

TEST_F(InboxPopupTest, AChestIsTakenByTheShownMessageAfterTheListWasReplaced) {
  EnterMenu();
  const Ref<InboxItem> chestMail = Message("chest", MakeCurrency(CurrencyType::CHEST, 1, chest()));
  // Differs from the default MAILS, so the request checked below must take the type from the
  // message itself.
  chestMail->type = InboxItemType::NEWS;
  Open({Message("first"), chestMail});
  driver().Tap("InboxItemButton[1]");
  driver().Wait(0.5f);
  driver().Tap("InboxReward");
  driver().Until("ChestInfoPopup/openButton", Driver::kPatience);
  // A push reloads the inbox meanwhile: the chest's message is no longer at its position.
  global().ReplaceInbox({Message("other"), Message("another")});
  // The new list also has two messages, so going by position would find "another" at index 1 and
  // ask for the wrong one.
  AnswerNext(kTakeReward,
             InboxRewardTakeRes{.data = Share(CurrencyRes{.chestOpenResult = Result(5555)})});
  driver().Tap("ChestInfoPopup/openButton");
  AwaitAnswers();
  TapThroughOpening();
  EXPECT_THAT(proxy.Requests(kTakeReward).back(), HasSubstr(R"("id":"chest","type":"NEWS")"));
  EXPECT_EQ(profile().gold().value, 5555);
  // The test still holds the replaced message, so the mark can be seen on it although the inbox no
  // longer lists it.
  EXPECT_TRUE(chestMail->taked);
}

TEST_F(InboxPopupTest, TheServersTextIsShownSafelyWhateverItsBraces) {
  EnterMenu();
  struct Case {
    const char* body;
    List<String> values;
    const char* shown;
  };
  // Only placeholders with a value are filled. In the first case {0} becomes 3 and the doubled
  // brace becomes a single one, while {oops} and {5}, which have no value, stay as written.
  // Without a list of values the body is not formatted at all, so {0} stays. An unclosed brace is
  // kept as text.
  for (const Case& test : std::vector<Case>{
           {"Win {0} and {oops} {{ {5} }", List<String>{"3"}, "Win 3 and {oops} { {5} }"},
           {"{", List<String>{"3"}, "{"},
           {"Just {0} {", nullptr, "Just {0} {"},
           // The values are texts, which a number's format leaves as they are.
           {"{0:00} {1", List<String>{"7"}, "7 {1"},
       }) {
    const Ref<InboxItem> item = Message("text");
    item->body = English(test.body);
    item->values = test.values;
    Open({item});
    EXPECT_EQ(BodyText(), test.shown) << test.body;
    driver().Back();
    driver().Absent("InboxPopup", Driver::kPatience);
  }
}

// The community row as the language's entry gives it, with English standing in for a language
// without one; a button of a network the entry lacks hides, and so does a row with none shown.
TEST_F(InboxPopupTest, TheSocialRowShowsTheNetworksOfThePlayersLanguage) {
  constexpr std::int32_t kOtherLanguage = 30;
  constexpr std::int32_t kUnlistedLanguage = 15;
  // The videos are listed before the chat, but the row shows the chat's button first: the order is
  // the row's and not the entry's. The second Discord page adds no second button.
  const SocialLanguage english{kEnglishLanguage,
                               {{SocialButtonType::YouTube, "https://en.example/videos"},
                                {SocialButtonType::Discord, "https://en.example/chat"},
                                {SocialButtonType::Discord, "https://en.example/second-chat"}}};
  const SocialLanguage other{kOtherLanguage,
                             {{SocialButtonType::Reddit, "https://xx.example/forum"}}};
  const SocialLanguage unknownOnly{kOtherLanguage,
                                   {{SocialButtonType::VK, "https://xx.example/vk"}}};
  struct Case {
    std::int32_t language;
    std::vector<SocialLanguage> languages;
    std::vector<std::string> shown;  // in row order
  };
  // The language's own entry is used alone and is not filled up from the English one. English
  // steps in only when there is no entry, wherever it stands in the list. In the last case the
  // entry exists but its one network has no button to show, so the row stays empty although
  // English is there.
  const Case cases[] = {
      {kOtherLanguage, {english, other}, {"redditButton"}},
      {kUnlistedLanguage, {other, english}, {"discordButton", "youtubeButton"}},
      {kUnlistedLanguage, {other}, {}},
      {kOtherLanguage, {unknownOnly, english}, {}},
  };
  EnterMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "language " << c.language << ", " << c.languages.size() << " entries");
    global().ReplaceLanguage(c.language);
    // The languages are set while the popup is closed, so that the opening builds the row from
    // them.
    popup().socialLanguages = c.languages;
    Open({Message("news")});
    std::vector<std::string> shown;
    for (Node* button : driver().FindAll("InboxPopup/SocialLinkView")) {
      shown.push_back(button->name());
    }
    EXPECT_EQ(shown, c.shown);
    // The row's container has to be hidden exactly when no button is expected.
    EXPECT_EQ(driver().FindAll("InboxPopup/socialButtonsContainer").empty(), c.shown.empty());
    driver().Back();
    driver().Absent("InboxPopup", Driver::kPatience);
  }
}

// Each opening sets the button's page anew: a tap opens the first page of its network, once.
TEST_F(InboxPopupTest, ASocialButtonOpensItsPageOncePerTap) {
  EnterMenu();
  // A reference to the device's own list, so it grows with each tap. The cast relies on the tests
  // running on the headless device.
  const auto& opened = static_cast<HeadlessDevice&>(Service<Device>()).openedUrls();
  // The second opening is the point: if each one added a further handler to the button, the second
  // tap would open two pages and the total would be 3 instead of 2.
  for (int opening = 1; opening <= 2; ++opening) {
    Open({Message("news")});
    driver().Tap("InboxPopup/SocialLinkView:Chat");
    EXPECT_EQ(opened.size(), static_cast<std::size_t>(opening));
    driver().Back();
    driver().Absent("InboxPopup", Driver::kPatience);
  }
  EXPECT_THAT(opened, testing::Each(HasSubstr("/chat")));
}

}  // namespace
}  // namespace qx
