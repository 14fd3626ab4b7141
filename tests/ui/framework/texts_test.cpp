/*
 * Checks how texts reach the screen: looked up by key or hash, filled with values, and written as
 * short numbers, percents and times. Labels are made from markup and read back through the
 * fixture, which can also swap in a German table over the English default. The timer tests set
 * dates relative to the server clock and let the view work out its text. The last test needs no
 * game and puts its own clock on a bare stage.
 */
#include "data/battle/lib_modes.h"
#include "data/battle/lib_stat.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_localization.h"
#include "data/rest/inbox.h"
#include "engine/text/string_hash.h"
#include "engine/ui/label.h"
#include "support/expect_error.h"
#include "ui/framework/format_utils.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/preview_test.h"
#include "ui/framework/refresh_timer_view.h"
#include "ui/framework/time_utils.h"

namespace qx {
namespace {

// With this language number set, a server text list yields its item marked "german".
constexpr int kGerman = 15;

class TextsTest : public PreviewTest {
 protected:
  // Replaces just the second table and keeps the default one, so a key that is missing or empty in
  // the German table still has its English text to fall back on.
  static void SpeakGerman(std::vector<std::pair<const char*, const char*>> texts) {
    const auto table = MakeRef<LibLocalization>();
    for (const auto& [key, text] : texts) {
      table->strs.push_back(Share(LibLocalizationStr{key, StringHash(key), text}));
    }
    global().ReplaceLanguage(kGerman);
    global().ReplaceLocalization(global().localization().def, table);
  }
  // Hides the base fixture's Shown, which takes a node and a name and tells whether it is visible.
  static std::string Shown(const Behaviour& view) {
    return view.node().GetInChildren<Label>()->text();
  }
};

TEST_F(TextsTest, LabelsFollowTheLanguageAndFallBackToEnglish) {
  auto& yes = Make<LocalizationText>(R"(<Text key="str_yes"/>)");
  auto& no = Make<LocalizationText>(R"(<TextButton stringKey="str_no"/>)");
  auto& hidden = Make<LocalizationText>(R"(<Text active="false"/>)");
  // Set while inactive, so the text must be worked out when the label wakes, after the language
  // has changed. A value that is a key is translated, one that is not stays as it is, {1:00} pads
  // 7 to 07, and the unclosed brace is copied unchanged.
  hidden.Set("{0} {1:00} {2} {3", "str_yes", 7, "maybe");

  // An empty translation counts as none, so "str_no" shows the English text.
  SpeakGerman({{"str_yes", "Ja"}, {"str_no", ""}});
  driver().Step();
  EXPECT_EQ(Shown(yes), "Ja");
  EXPECT_EQ(Shown(no), "No");
  hidden.SetActive(true);
  EXPECT_EQ(Shown(hidden), "Ja 07 maybe {3");
  const std::optional<FormatArgs> values = hidden.Values();
  ASSERT_TRUE(values);
  EXPECT_EQ(*(*values)[0].text(), "Ja");
  // A number has no text of its own. A label that was never given values returns none at all.
  EXPECT_FALSE((*values)[1].text());
  EXPECT_EQ(*(*values)[2].text(), "maybe");
  EXPECT_FALSE(yes.Values());
}

TEST_F(TextsTest, BeforeTheTextsAreLoadedALabelShowsItsRawKey) {
  global().RemoveLocalization();
  auto& label = Make<LocalizationText>(R"(<Text active="false" key="{0} wins"/>)");
  label.SetValues({3});
  label.SetActive(true);
  // Without a localization the key is shown unformatted, although a value is set. SetTextString
  // then fills the same value in.
  EXPECT_EQ(Shown(label), "{0} wins");
  label.SetTextString("{0} wins");
  EXPECT_EQ(Shown(label), "3 wins");
}

TEST_F(TextsTest, ValuesShowWithTheNextKeyAndStay) {
  auto& text = Make<LocalizationText>("<Text/>");
  text.Set(StringHash("str_ends_in"), 1);
  // Changes nothing on screen yet: the new value appears with the next key and remains for the one
  // after that.
  text.SetValues({2});
  EXPECT_EQ(Shown(text), "Ends in 1");
  text.SetTextString("str_ends_in");
  EXPECT_EQ(Shown(text), "Ends in 2");
  text.SetTextString("{0} left");
  EXPECT_EQ(Shown(text), "2 left");
  // Set without values drops the earlier ones, so the placeholder itself shows.
  text.Set("{0} left");
  EXPECT_EQ(Shown(text), "{0} left");
}

TEST_F(TextsTest, AMissingTextIsReportedOnce) {
  const ExpectError missing("There is no text for");
  auto& text = Make<LocalizationText>("<Text/>");
  text.SetTextString("str_nowhere");
  EXPECT_EQ(Shown(text), "str_nowhere");
  EXPECT_EQ(Localize("str_nowhere"), "str_nowhere");
  // A hash carries no key to show in place of the text, so the label is empty.
  text.SetText(12345);
  EXPECT_EQ(Shown(text), "");
  EXPECT_EQ(Localize(0) + Localize("Plain words"), "Plain words");
  // One report for "str_nowhere", though it was asked for twice, and one for 12345. Neither the
  // hash 0 nor plain words count as missing.
  EXPECT_EQ(missing.count(), 2);
}

TEST_F(TextsTest, AServerTextIsPickedByLanguage) {
  SpeakGerman({});
  auto& text = Make<LocalizationText>(R"(<Text key="str_ok"/>)");
  List<Ref<LocalizationItem>> items;
  // An empty list leaves the label's text alone.
  text.SetTextList(items);
  EXPECT_EQ(Shown(text), "OK");
  // French shows while it is the sole item, English displaces it as the fallback, and German wins
  // once it is there.
  for (const char* language : {"french", "english", "german"}) {
    items.push_back(Share(LocalizationItem{language, language}));
    text.SetTextList(items);
    EXPECT_EQ(Shown(text), language);
  }
}

TEST_F(TextsTest, NumbersAreShort) {
  // Below 1000 a value rounds up, and a negative one becomes 0. Above that the decimals follow
  // from the size before rounding, so 99999 still gets one and reads 100.0 K. Halves go to the
  // even neighbour: 100.5 gives 100 and 101.5 gives 102. M is the largest unit.
  const std::pair<float, const char*> cases[] = {
      {-0.5f, "0"},      {0.1f, "1"},        {999.2f, "1000"},    {1234, "1.23 K"},
      {9999, "10.00 K"}, {12345, "12.3 K"},  {99999, "100.0 K"},  {100500, "100 K"},
      {101500, "102 K"}, {999999, "1000 K"}, {2500000, "2.50 M"}, {5e9f, "5000 M"}};
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(FormatUtils::ShortNumber(value), text);
  }
  EXPECT_EQ(FormatUtils::FormatValue(2, StatViewType::NUMBER), "2");
  EXPECT_EQ(FormatUtils::FormatValue(0.15f, StatViewType::PERCENT), "15%");
  EXPECT_EQ(FormatUtils::FormatValue(1.5f, StatViewType::SECONDS), "1.5 sec");
}

TEST_F(TextsTest, AShareIsWrittenInHundredthsWithoutTrailingZeros) {
  EXPECT_EQ(FormatUtils::Percent(0.25f), "25%");
  EXPECT_EQ(FormatUtils::Percent(0.15f), "15%");
  EXPECT_EQ(FormatUtils::Percent(0.055f), "5.5%");
  EXPECT_EQ(FormatUtils::Percent(1.f), "100%");
  // The whole percent rounds halves to the even neighbour.
  EXPECT_EQ(FormatUtils::RoundedPercent(0.125f), "12%");
  // 37.5 goes up here, as 38 is its even neighbour.
  EXPECT_EQ(FormatUtils::WholePercent(0.375f), 38);
}

TEST_F(TextsTest, ATimerCountsDownInItsTwoLargestUnits) {
  auto& timer = Make<RefreshTimerView>(R"(<Timer type="BATTLE_PASS_QUESTS"/>)");
  // 7380 is 2 * 3600 + 3 * 60, and zero seconds after that are left out. Zero time left is still
  // written out, while a date already past gives dashes.
  const std::pair<double, const char*> cases[] = {
      {29 * 3600, "1d 5h"}, {7380, "2h 3m"}, {3599, "59m 59s"}, {0, "0m 0s"}, {-1, "---"}};
  for (const auto& [seconds, text] : cases) {
    contexts().profile.ReplaceBattlePassQuestsRefreshDate(
        TimeUtils::ServerNow().AddSeconds(seconds));
    timer.UpdateTimer();
    EXPECT_EQ(Shown(timer), text);
  }
  timer.SetCustomRefresh(TimeUtils::ServerNow().AddSeconds(5));
  // Nothing calls UpdateTimer here, so the view has to count down from 5 by itself.
  driver().Expect("timerText", "0m 2s");
}

TEST_F(TextsTest, AStorageTimerNamesWhatComesBack) {
  const auto library = MakeRef<LibraryData>();
  // A full restore takes 30 hours and brings 40 points; these numbers fill {0} and {1} of the
  // text.
  library->pvp = Share(LibPvP{.restoreHours = 30, .restoreCount = 40});
  global().SetLibrary(library);
  ProfileContext& profile = contexts().profile;
  auto& timer = Make<RefreshTimerView>(
      R"(<Timer type="PVP_STORAGE" textString="str_ends_in" active="false"/>)");
  SpeakGerman({{"str_ends_in", "+{0} in {1}"}});
  // Right after the date 30 hours remain, 1d 6h, and after 28 hours 2 remain. The storage is full
  // if nothing was taken, or once the 30 hours have passed.
  const std::tuple<int, int, const char*> cases[] = {
      {0, 5, "+40 in 1d 6h"}, {28, 5, "+40 in 2h 0m"}, {28, 0, "Full"}, {31, 5, "Full"}};
  for (const auto& [hoursAgo, taken, text] : cases) {
    profile.ReplacePvpStorageDate(TimeUtils::ServerNow().AddHours(-hoursAgo));
    profile.ReplacePvpBpPointsTake(taken);
    timer.UpdateTimer();
    EXPECT_EQ(Shown(timer), text);
  }
}

TEST(TimeUtils, TimeLeftIsRightAcrossAChangeOfTheClocks) {
  // The clocks go forward at 1:00 UTC on 30 March, between now and the time asked about. Noon UTC
  // is 13:00 local on the first day and 14:00 on the next.
  struct SpringClock : Clock {
    DateTime UtcNow() const override { return DateTime(2025, 3, 29, 12); }
    TimeSpan UtcOffset(DateTime utc) const override {
      return TimeSpan::FromHours(utc < DateTime(2025, 3, 30, 1) ? 1 : 2);
    }
    TimeSpan StandardUtcOffset() const override { return TimeSpan::FromHours(1); }
  } clock;
  Stage stage;
  // The clock is declared before the stage and so outlives it.
  stage.Provide<Clock>(clock);
  const std::int64_t tomorrow = clock.UtcNow().AddDays(1).ToUnixMilliseconds();
  const DateTime local = TimeUtils::ToDateTime(tomorrow);
  EXPECT_EQ(local.hour(), 14);
  EXPECT_EQ(TimeUtils::ToUnix(local), tomorrow);
  // The local times differ by 25 hours, but just 24 really pass, so the difference must be taken
  // in UTC.
  EXPECT_EQ(TimeUtils::TimeLeft(local).totalHours(), 24);
}

}  // namespace
}  // namespace qx
