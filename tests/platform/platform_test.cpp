/*
 * Runs the game against its local platform services and checks what the publisher interface,
 * analytics, ads, links, A/B values and community buttons make of good and bad input. Most tests
 * set options or replacement services first, start the game, act through a manager or the driver,
 * and then read collected records, sent events or the screen. Answers often come on a later frame,
 * so a test waits before it counts them. The publisher interface is reached as a singleton, and a
 * test that wants only its own handler on a signal empties that signal before it connects.
 */
#include <sys/stat.h>
#include <unistd.h>

#include "core/bootstrap_controller.h"
#include "core/scripted_catalogue.h"
#include "data/battle/lib_ab.h"
#include "data/battle/library_manager.h"
#include "data/battle/library_records.h"
#include "data/save/save_data.h"
#include "engine/base/log.h"
#include "engine/device/device.h"
#include "engine/serial/json.h"
#include "engine/storage/settings.h"
#include "engine/ui/canvas.h"
#include "platform/ab_extension.h"
#include "platform/ads_manager.h"
#include "platform/analytics_manager.h"
#include "platform/local/local_platform.h"
#include "platform/publisher/pvantor.h"
#include "platform/publisher/pvantor_stubbed.h"
#include "support/expect_error.h"
#include "ui/menu/update_info_blocks.h"

namespace qx {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

// Serves both as the id asked for and as the id expected back, so a purchase answered for another
// product fails the comparison.
constexpr char kProduct[] = "quorvex.crystals_2.499";

class PlatformTest : public CatalogueTest {
 protected:
  // Gathers what the event sends from this call on; earlier records are not seen. The handler and
  // the caller share ownership of the vector, so it stays valid whichever of them is dropped
  // first. Handlers that are already connected stay so.
  template <class Record>
  std::shared_ptr<std::vector<Record>> Collect(Signal<const Record&>& event) {
    const auto records = std::make_shared<std::vector<Record>>();
    event.Connect(this, [records](const Record& record) { records->push_back(record); });
    return records;
  }

  // Notes the answer before running the confirm action, so the order in adResults is that of the
  // answers even if confirming leads to another request. An unrewarded answer passes an empty
  // action on, and confirm is never run for it.
  void ShowAd(AdsPlace place) {
    AdsBootstrapExtension::ShowAdsAsync(BootstrapController::Instance(), place,
                                        [this](bool rewarded, Action confirm) {
                                          adResults.push_back(rewarded);
                                          Invoke(rewarded ? confirm : nullptr);
                                        });
  }
  // The space in the prefix matters: "Ad view | ..." is kept, while a name that merely starts with
  // the letters "Ad" is dropped. The order of sending is preserved, which the ad tests compare.
  std::vector<std::string> AdEvents() const {
    std::vector<std::string> events = Sent("statistics event");
    std::erase_if(events, [](const std::string& event) { return !event.starts_with("Ad "); });
    return events;
  }

  std::vector<bool> adResults;
};

TEST_F(PlatformTest, TheSdksMessagesBecomeRecordsAndMissingOnesFailures) {
  Game game({.scene = "Backdrop"});
  PVantor& sdk = PVantor::GetInstance();
  sdk.Receive("OnGetProductsResult", R"({"products_list": [{"product_id": "a"}]})");
  EXPECT_THAT(sdk.GetAllProducts(), IsEmpty());

  const auto results = Collect(sdk.AuthorizeResultEvent);
  // An unknown field such as x is ignored. The last three texts, being empty, null and malformed,
  // must still give a record each, because a caller waiting for an answer would otherwise wait for
  // ever.
  for (const char* text :
       {R"({"access_token_id": "t", "x": 1})", R"({"error_message": ""})", "", "null", "{oops"}) {
    sdk.Receive("OnAuthorizeResult", text);
  }
  ASSERT_EQ(results->size(), 5u);
  EXPECT_EQ((*results)[0].access_token_id, "t");
  // A null message means success and an empty one still means failure, so callers have to test for
  // null and not for emptiness.
  EXPECT_TRUE((*results)[0].error_message.isNull());
  EXPECT_FALSE((*results)[1].error_message.isNull());
  for (int i = 2; i < 5; ++i) {
    EXPECT_EQ((*results)[i].error_message, "AuthorizeResult is null");
  }

  // The conversion data is a map of texts, or none at all.
  sdk.AnalyticsConversionDataEvent = {};
  const auto conversions = Collect(sdk.AnalyticsConversionDataEvent);
  for (const char* text : {R"({"af_status": "Organic", "is_first_launch": true})", "", "null"}) {
    sdk.Receive("OnAnalyticsConversionData", text);
  }
  ASSERT_EQ(conversions->size(), 3u);
  ASSERT_TRUE((*conversions)[0]);
  // The JSON true arrives as the text "true", in lower case, unlike the "True" that analytics
  // events write for a bool.
  EXPECT_EQ(Describe(*(*conversions)[0]), "af_status=Organic, is_first_launch=true");
  EXPECT_FALSE((*conversions)[1]);
  EXPECT_FALSE((*conversions)[2]);

  std::string log;
  const LogSink sink([&](LogLevel, std::string_view line) { log += fmt::format("{}\n", line); });
  sdk.sdkPlugin = std::make_unique<PVantorStubbed>();
  // The log is compared whole below, so this also shows that the purchase's token is not written
  // out: the stub's line has the product and the order id alone.
  sdk.FinishPurchase({.order_id = "7", .product_id = "gem", .token = "secret"});
  // An empty id is answered without a line from the stub, and again below without any plug-in, so
  // the id is checked before the plug-in is needed.
  EXPECT_FALSE(sdk.GetProduct(""));
  sdk.ForcedAppReview();
  sdk.ErrorHandle("no store");
  sdk.sdkPlugin = nullptr;
  sdk.Authorize();
  sdk.ErrorHandle("unheard");
  // The store's two unguarded calls need the plug-in.
  EXPECT_FALSE(sdk.GetProduct(""));
  EXPECT_THROW(sdk.GetProduct("gem"), Error);
  EXPECT_THROW(sdk.FinishPurchase({.order_id = "8"}), Error);
  EXPECT_EQ(log,
            "Stub: call FinishPurchase(gem 7)\nStub: call ForcedApplicationReview()\n"
            "Stub: call LogEvent(PVantor error: no store)\n"
            "Stub: call ShowMessage(PVantor error: no store)\n"
            "Sdk Plugin is Null\nSdk Plugin is Null\nSdk Plugin is Null\n");
}

TEST_F(PlatformTest, TheSignInTokenIsPrivateAndStaysWithTheDataFolder) {
  // Each call starts the game again on the same data folder, so an equal token from the second
  // call can only come from what the first one kept.
  const auto signIn = [&] {
    StartIdle();
    const auto results = Collect(PVantor::GetInstance().AuthorizeResultEvent);
    PVantor::GetInstance().Authorize();
    // The answer must not come from inside Authorize; callers may rely on having time to connect
    // or set state after the call.
    EXPECT_THAT(*results, IsEmpty());
    Await([&] { return !results->empty(); });
    return results->front().access_token_id;
  };
  const std::string token = signIn();
  EXPECT_EQ(token.size(), 64u);
  EXPECT_EQ(signIn(), token);

  struct stat file{};
  // The mode is meaningless if the call fails, so this stops the test instead of going on to the
  // next check.
  ASSERT_EQ(stat((options.dataDir + "/" + LocalPublisher::kTokenFile).c_str(), &file), 0);
  // Masks out the owner's bits: a mode of 0600 leaves 0 and passes, while 0644 would leave 044 and
  // fail.
  EXPECT_EQ(file.st_mode & (S_IRWXG | S_IRWXO), 0u);
}

// The back key answers the popup of a token that cannot be read as its button does: the sign-in is
// tried again, and a popup that it opens anew waits for the next press, so the game goes on and can
// be closed.
TEST_F(PlatformTest, EachBackPressOnAnUnreadableTokenTriesTheSignInOnce) {
  const std::string token = options.dataDir + "/" + LocalPublisher::kTokenFile;
  // The link leads to a file that does not exist, so the name is taken but nothing can be read
  // through it. It has to be in place before the sign-in.
  ASSERT_EQ(symlink((options.dataDir + "/nowhere").c_str(), token.c_str()), 0);
  StartIdle();
  const auto results = Collect(PVantor::GetInstance().AuthorizeResultEvent);
  PVantor::GetInstance().Authorize();
  driver().Until("LocalTokenUnreadable", Driver::kPatience);
  // Finding the popup again after each press shows that one press makes one try, and that the new
  // popup is not closed by the press that led to it.
  for (int press = 0; press < 3; ++press) {
    driver().Back();
    driver().Until("LocalTokenUnreadable", Driver::kPatience);
  }
  EXPECT_THAT(*results, IsEmpty());
  // Removes the link itself, not its target; with the name free, the next try can make a token.
  ASSERT_EQ(unlink(token.c_str()), 0);
  driver().Back();
  Await([&] { return !results->empty(); });
  EXPECT_EQ(results->front().access_token_id.size(), 64u);
  driver().Absent("LocalTokenUnreadable", 0);
}

TEST_F(PlatformTest, EveryPurchaseGetsOneAnswerAndOnlyAConfirmedOneIsCredited) {
  StartIdle();
  PVantor& sdk = PVantor::GetInstance();
  // The shop's own reaction is not under test.
  sdk.PurchaseResultEvent = {};
  const auto results = Collect(sdk.PurchaseResultEvent);
  std::vector<std::string> credited;
  std::string receipt;
  // Captured by reference in the cashier, so setting it later changes the answer to the purchases
  // that follow. Left empty, it means success.
  Failure serverFailure;
  game().platform().publisher.SetCashier([&](const LocalPublisher::Order& order, auto done) {
    // The store service made the purchase, and its receipt goes on with the version.
    const PaymentParameters payment = order.payment();
    credited.push_back(order.productId + " " + payment.type);
    EXPECT_EQ(payment.gameVersion, "1.0+" + order.receipt);
    EXPECT_TRUE(order.receipt.starts_with(order.id + "."));
    receipt = order.receipt;
    done(serverFailure);
  });
  TextMap properties{
      {"type", "CRYSTAL"}, {"userId", "buyer"}, {"gameProductId", "1"}, {"gameVersion", "1.0"}};
  // Clearing the results first and waiting after the answer makes the size check count this
  // purchase alone, and gives a second, unwanted answer time to show up. The properties are
  // captured by reference, so a later change to them applies to the next purchase.
  const auto buy = [&](const char* product, const Action& answer) {
    results->clear();
    sdk.PurchaseProduct(product, "1", properties);
    answer();
    driver().Wait(1);
    EXPECT_EQ(results->size(), 1u);
    return results->at(0).error_message.isNull() ? results->at(0).product_id : String("failed");
  };
  const Action confirm = [&] {
    driver().Expect("LocalStore", "$4.99");
    driver().Expect("LocalStore", "*No money is charged.");
    driver().Tap("LocalStore/acceptButton");
  };

  EXPECT_EQ(sdk.GetProduct(kProduct)->price_value, "4.99");
  EXPECT_FALSE(sdk.GetProduct("unknown"));
  // No answer is given on the screen here: an unknown product fails without asking the player.
  EXPECT_EQ(buy("unknown", [] {}), "failed");
  EXPECT_EQ(buy(kProduct, [&] { driver().Tap("LocalStore/cancelButton"); }), "failed");
  EXPECT_EQ(buy(kProduct, [&] { driver().Back(); }), "failed");
  // The player who cancelled needs no word of it.
  driver().Absent("LocalStoreFailed", 0);
  EXPECT_THAT(credited, IsEmpty());
  EXPECT_EQ(buy(kProduct, confirm), kProduct);
  EXPECT_THAT(credited, ElementsAre("quorvex.crystals_2.499 CRYSTAL"));
  EXPECT_EQ(results->at(0).signature, receipt);
  // Properties that the order lacks are written as null and not left out, so the JSON has the same
  // keys for each order.
  const LocalPublisher::Order order{.properties = {{"type", "OFFER"}, {"gameProductId", "2"}}};
  EXPECT_EQ(Json::Write(order.payment()),
            R"({"type":"OFFER","userId":null,"targetUserId":null,"gameProductId":"2",)"
            R"("gameVersion":null,"holiday":null})");
  // A purchase that fails tells the player why, and that nothing was charged.
  const auto toldOfFailure = [&](const std::string& reason) {
    driver().Expect("LocalStoreFailed/subjectText", reason);
    driver().Expect("LocalStoreFailed", "Nothing was charged.*");
    driver().Tap("LocalStoreFailed/acceptButton");
    driver().Absent("LocalStoreFailed", 5);
  };
  serverFailure = "refused";
  EXPECT_EQ(buy(kProduct, confirm), "failed");
  // The cashier notes the order before it refuses, so the count grows from 1 to 2 although the
  // buyer gets a failure.
  EXPECT_EQ(credited.size(), 2u);
  toldOfFailure("The game's server did not take the order.");
  // A purchase that the store does not make never reaches the server.
  properties = TextMap{{"type", "CRYSTAL"}};
  EXPECT_EQ(buy(kProduct, confirm), "failed");
  EXPECT_EQ(credited.size(), 2u);
  toldOfFailure("The store cannot be reached.");
  game().platform().publisher.SetStore([] { return std::string(); });
  EXPECT_EQ(buy(kProduct, confirm), "failed");
  toldOfFailure("The store cannot be reached.");
}

TEST_F(PlatformTest, AnEventGoesToEachSinkInItsOwnForm) {
  Start();
  AnalyticsManager::LogEvent("Too early");
  script.stalls = true;
  AwaitEvent("[Loading] Init bundles");
  // The profile's rank is 3 and the event brings a Rank of 4. In the publisher's form the event's
  // value replaces the common one where it stands, so rank=4 comes once, ahead of env.
  contexts().profile.ReplaceRank(3);
  contexts().profile.ReplaceAbValues({Share(AbValueSaveData{ABType::START_BOARD, 2.5f})});
  AnalyticsManager::LogEvent(
      "PvP Rank",
      {{"Won it", true}, {"Rank", 4}, {"Clan", String()}, {"Place", AdsPlace::COOP_FIRE}});

  // Names become lower case with underscores, common values are added, and the null Clan is left
  // out.
  EXPECT_THAT(Sent("publisher event").back(),
              testing::MatchesRegex("pvp_rank \\| platform=Android, rank=4, env=DEV, fps=60, "
                                    "version=[0-9.]+, ab_start_board=2.5, won_it=True, "
                                    "place=COOP_FIRE"));
  // Here the names stay as given and the null Clan is kept as an empty value.
  EXPECT_EQ(Sent("statistics event").back(),
            "PvP Rank | Won it=True, Rank=4, Clan=, Place=COOP_FIRE, FPS=60");
  EXPECT_EQ(Sent("crash log").back(), "PvP Rank");

  // Just past one minute, so exactly one online event is due, carrying minute=1.
  driver().Wait(61);
  EXPECT_THAT(Sent("publisher event"), Contains(StartsWith("online")).Times(1));
  EXPECT_THAT(Sent("publisher event").back(), testing::EndsWith("minute=1"));
  EXPECT_THAT(Events(), Not(Contains(testing::AnyOf("Online", "Too early"))));
}

TEST_F(PlatformTest, AnalyticsStartsWithoutACrashReporterThatFailsOrNeverAnswers) {
  // Fails the test if anything but Start reaches it, since a reporter that has not started must
  // get no ids, keys or lines.
  struct Broken : CrashReporter {
    void Start(std::function<void(Failure)> done) override {
      // With answers false the callback is dropped, which stands for a reporter that stays silent;
      // with it true the start is answered by the failure "Old".
      Invoke(answers ? done : nullptr, "Old");
    }
    void SetUserId(const std::string&) override { ADD_FAILURE(); }
    void SetKey(std::string_view, std::string_view) override { ADD_FAILURE(); }
    void Log(std::string_view) override { ADD_FAILURE(); }
    bool answers = false;
  };
  Broken& reporter = Replace<CrashReporter, Broken>();
  StartIdle();
  reporter.answers = true;
  // Made after the first start, so the error is looked for in the second start only, where the
  // reporter does answer.
  const ExpectError logged("could not start: Old");
  StartIdle();
}

TEST_F(PlatformTest, WithCheatsTheFirstExceptionIsShownButNoPlainError) {
  options.cheats = true;
  StartIdle();
  const ExpectError logged("trouble");
  Log::Error("plain trouble");
  // The name given to Guarded becomes the prefix of the shown text. The later exception must not
  // replace this one on the screen.
  Guarded("Here", [] { Fail("first trouble"); });
  Guarded("There", [] { Fail("second trouble"); });
  driver().Wait(1);
  driver().Expect("errorInfo", "Tap to copy!\nHere: first trouble");
}

TEST_F(PlatformTest, ALinkWaitsInTheSettingsUntilThereIsAProfile) {
  options.link = "https://host/dynamicLink?friend=42&x=1";
  StartIdle();
  const auto follow = [&](const char* address) {
    game().platform().links.Open(address);
    driver().Wait(0.1f);
  };
  follow("https://host/?wobbet=yes");
  EXPECT_EQ(Service<Settings>().GetString("player_req_uid"), "42");
  // The setting is a mark and not the link's text: "yes" is stored as 1.
  EXPECT_EQ(Service<Settings>().GetInt("wobbet_reward"), 1);

  contexts().profile.ReplaceFriendsLinkReq({});
  // Only two users come of these: the "#top" fragment is cut off and the repeated 7 is added once.
  // A friend without a value, a text without a question mark and another key add nothing, and
  // "10=11" gives 10.
  for (const char* address : {"h?friend=7#top", "h?friend=7#top", "h?friend", "friend=8",
                              "h?other=9", "h?friend=10=11"}) {
    follow(address);
  }
  EXPECT_THAT(contexts().profile.friendsLinkReq().users, ElementsAre("7", "10"));
}

TEST_F(PlatformTest, AbValuesAreDrawnByWeightOnceAndResetWhenTheirGroupIsOff) {
  Boot();
  const Ref<LibraryData> library = LibraryManager::Load(R"({"ab": {"groups": [
    {"active": true, "defaultValue": 1, "values": [
      {"value": 9, "weight": 0}, {"value": 2.5}, {"value": 3.9, "weight": 300}]}]}})");
  LibAbGroup& group = *library->ab->groups[0];
  std::map<float, int> draws;
  for (int i = 0; i < 4000; ++i) {
    ++draws[AbExtension::GenValue(group)];
  }
  // A value without a weight counts as 100, so 3.9 is due 300 / (300 + 100) of 4000 draws, or
  // 3000. The standard deviation is about 27, so a margin of 120 rarely fails by chance.
  EXPECT_NEAR(draws[3.9f], 3000, 120);
  // Together these make up all the draws, so the value of weight 0 was never drawn.
  EXPECT_EQ(draws[2.5f] + draws[3.9f], 4000);

  // Gives an empty text when the call sent no event at all, which is how the checks below tell
  // that nothing changed.
  const auto apply = [&](bool newPlayer) {
    const std::size_t before = Events().size();
    AbExtension::InitAb(contexts(), *library, newPlayer);
    return Events().size() == before ? "" : Sent("statistics event").back();
  };
  // Leaves 3.9 as the only value with a weight, so the draw for the new player is certain.
  group.values[1]->weight = 0;
  contexts().profile.ReplaceAbValues({});
  EXPECT_THAT(apply(true), StartsWith("Init AB | AB_START_BOARD=3.9,"));
  // The board is the drawn value cut to a whole number: 3.9 gives 3, not 4.
  EXPECT_EQ(contexts().profile.currentBoard().value, 3);
  EXPECT_EQ(apply(false), "");
  group.active = false;
  EXPECT_THAT(apply(false), StartsWith("Init AB | AB_START_BOARD=1,"));
  EXPECT_EQ(apply(false), "");
  // Resetting the value to the group's default of 1 does not move the player off the board already
  // set.
  EXPECT_EQ(contexts().profile.currentBoard().value, 3);
}

TEST_F(PlatformTest, AWatchedVideoRewardsAndASkippedOneDoesNot) {
  StartIdle();
  ShowAd(AdsPlace::DAILY_BONUS);
  driver().Until("LocalVideo", 0);
  // Long enough for the video to run to its end untouched, which is what earns the reward.
  driver().Wait(4);
  ShowAd(AdsPlace::PVP_FIRE);
  driver().Tap("LocalVideo/cancelButton");
  driver().Wait(4);

  EXPECT_THAT(adResults, ElementsAre(true, false));
  EXPECT_THAT(AdEvents(), ElementsAre(StartsWith("Ad view | Ad place=DAILY_BONUS"),
                                      StartsWith("Ad end | Ad place=DAILY_BONUS, Skipped=False"),
                                      StartsWith("Ad reward | Ad place=DAILY_BONUS"),
                                      StartsWith("Ad view | Ad place=PVP_FIRE"),
                                      StartsWith("Ad end | Ad place=PVP_FIRE, Skipped=True")));
}

TEST_F(PlatformTest, ARequestMadeInsideTheResultGetsItsOwn) {
  StartIdle();
  // This callback notes nothing itself, so the single true below belongs to the inner request. It
  // would be missing if the manager still held the first request while answering it.
  AdsManager::Instance().ShowAd(AdsPlace::QUEST_WATCH,
                                [&](bool, Action) { ShowAd(AdsPlace::QUEST_CHANGE); });
  driver().Wait(8);
  EXPECT_THAT(adResults, ElementsAre(true));
}

TEST_F(PlatformTest, ARequestWaitsForAVideoAndAnswersFalseWhenNoneComes) {
  // Keeps the listener so that the test can send the video's events by hand, and only counts the
  // calls to show one, so a video never ends by itself.
  struct Scarce : VideoAds {
    void Start(const std::string&, Listener& to) override { listener = &to; }
    void Stop() override {}
    bool isVideoAvailable() const override { return available; }
    void ShowVideo() override { ++shown; }
    void SetUserId(const std::string&) override {}
    void SetPaused(bool) override {}
    Listener* listener = nullptr;
    bool available = false;
    int shown = 0;
  };
  Scarce& videos = Replace<VideoAds, Scarce>();
  StartIdle();
  ShowAd(AdsPlace::SUPPORT_CHEST);
  // Still within the waiting time, so there must be no answer yet; the false comes once the player
  // has closed the notice that no video was found.
  driver().Wait(9.5f);
  driver().Until("WaitingUI", 0);
  EXPECT_THAT(adResults, IsEmpty());
  driver().Tap("info:No*video*/actionButton");
  driver().Wait(1);
  EXPECT_THAT(adResults, ElementsAre(false));

  ShowAd(AdsPlace::SUPPORT_CHEST);
  driver().Wait(3);
  // The request is already waiting, so it has to notice the change by itself and show the video
  // once.
  videos.available = true;
  driver().Absent("WaitingUI", 2);
  EXPECT_EQ(videos.shown, 1);
  // Closed before rewarded is a skip.
  videos.listener->RewardedVideoAdClosedEvent();
  // A reward that comes after the close must neither turn the answer to true nor add another one,
  // so the results end at two.
  videos.listener->RewardedVideoAdRewardedEvent({});
  driver().Wait(1);
  EXPECT_THAT(adResults, ElementsAre(false, false));
}

TEST_F(PlatformTest, ALanguageWithoutCommunityPagesGetsTheEnglishButtons) {
  StartIdle();
  global().ReplaceLanguage(15);
  Node& canvas = Stage::Current().root().CreateChild("Canvas");
  AttachOnce<Canvas>(canvas);
  canvas.Get<Canvas>()->sortOrder = 2000;
  const Prefab<SocialUpdateInfo> source = Service<TemplateSource>().Get("SocialUpdateBlock");
  SocialUpdateInfo& block = source.Instantiate(canvas);
  block.Init(contexts(), nullptr, nullptr);
  // Run twice on purpose: the second call must replace the buttons, so 3 are found below and not
  // 6.
  block.Init(contexts(), nullptr, nullptr);

  EXPECT_EQ(driver().FindAll("SocialLinkView").size(), 3u);
  driver().Tap("SocialLinkView:Forum");
  // One address after one tap shows that the repeated Init did not leave a second handler on the
  // button.
  EXPECT_THAT(static_cast<HeadlessDevice&>(Service<Device>()).openedUrls(),
              ElementsAre(HasSubstr("/forum")));
}

}  // namespace
}  // namespace qx
