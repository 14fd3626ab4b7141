/*
 * Drives real widgets through a running app and checks their place on screen, their answers to
 * input and the events they report. A test shows a piece of XML as a scene, finds nodes by name,
 * posts pointer, text or key events and steps frames by hand. Connected handlers gather reports
 * for comparison. Positions depend on the fixture's screen size, with y growing upwards.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/app/app.h"
#include "engine/assets/template_library.h"
#include "engine/device/device.h"
#include "engine/scene/stage.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/pager.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui.h"

namespace qx {

// Has to stay in the namespace of Rect, outside the unnamed one, for the test library to find it
// and print failed comparisons readably.
void PrintTo(const Rect& rect, std::ostream* out) {
  *out << fmt::format("{},{} {}x{}", rect.x, rect.y, rect.width, rect.height);
}

namespace {

using testing::ElementsAre;

// One unit is one pixel here.
class WidgetsTest : public testing::Test, public Tracked {
 protected:
  Template Define(const std::string& key, const std::string& xml) {
    Service<TemplateLibrary>().AddText(key + ".xml", xml);
    return Service<TemplateLibrary>().Get(key);
  }
  // The frame stepped after loading lets the layout run before a test reads any position.
  void Show(const std::string& xml) {
    app.stage().LoadScene(Define("Tested", "<Canvas>" + xml + "</Canvas>"));
    app.Step();
  }
  template <class T = RectTransform>
  T& Get(std::string_view name) {
    return Handle<Node>(app.stage().root().Find(name))->Require<T>();
  }
  Rect Box(std::string_view name) { return Get(name).screenRect(); }

  // Each event gets a frame of its own, so a press and its release are never handled together.
  void Send(std::initializer_list<InputEvent> events) {
    for (const InputEvent& event : events) {
      app.Post(event);
      app.Step();
    }
  }
  void Tap(Vec2 pixel) { Send({InputEvent::Down(pixel), InputEvent::Up(pixel)}); }
  void Tap(std::string_view name) { Tap(Box(name).center()); }
  // The pointer travels twice the step before it is let go, so a step of 50 drags by 100.
  void Swipe(Vec2 from, Vec2 step) {
    Send({InputEvent::Down(from), InputEvent::Move(from + step), InputEvent::Move(from + step * 2),
          InputEvent::Up(from + step * 2)});
  }
  // Runs 240 frames, for movement that goes on after the input has ended.
  void Settle() {
    for (int frame = 0; frame < 240; ++frame) {
      app.Step();
    }
  }

  App app{{.size = {1060, 2000}}};
  // Built from the app, so it must be declared after it.
  Ui ui{app};
};

TEST_F(WidgetsTest, AnchorsFollowTheScreenAlsoWhileInactive) {
  Show(R"(<Rect name="bar" anchor="top" height="100" margin="10 20" active="false">
            <Node><Rect name="corner" anchor="bottom-right" size="50 40" pos="-5 5"/></Node>
          </Rect>
          <TextButton name="resized" size="300 90"/>)");
  // The top margin and the height come off the screen's 2000: 2000 - 20 - 100 = 1880. The side
  // margins leave 1060 - 20 = 1040.
  EXPECT_EQ(Box("bar"), (Rect{10, 1880, 1040, 100}));
  EXPECT_EQ(Box("corner"), (Rect{995, 1885, 50, 40}));
  EXPECT_EQ(Get("resized").size(), (Vec2{300, 90}));

  app.Resize({530, 1200});
  app.Step();
  // Half the width halves the scale, so margins and height shrink to half as well: 1200 - 10 - 50
  // = 1140. Positions in canvas units stay the same.
  EXPECT_EQ(Box("bar"), (Rect{5, 1140, 520, 50}));
  EXPECT_EQ(Get("corner").anchoredPosition(), (Vec2{-5, 5}));
}

TEST_F(WidgetsTest, PooledRowsTakeTheirAnchorsAndMovedOnesKeepTheirPlace) {
  Show(R"(<Rect name="low" anchor="bottom" height="500"/><Rect name="all"/>)");
  const Template row = Define("Strip", R"(<Rect anchor="top" height="100" pos="0 -10"/>)");
  Pools& pools = app.stage().pools();
  // Leaves a used row in the pool, last placed under the tall parent, so the next spawn must set
  // its anchors afresh under the low one.
  pools.Despawn(pools.Spawn(row, Get("all").node()));
  Node& strip = pools.Spawn(row, Get("low").node());
  // Measured from the top of the low parent: 500 - 10 - 100 = 390.
  EXPECT_EQ(Box("Strip"), (Rect{0, 390, 1060, 100}));
  // The second argument keeps the row where it is on screen, although its new parent is taller.
  strip.SetParent(Get("all").node(), true);
  EXPECT_EQ(Box("Strip"), (Rect{0, 390, 1060, 100}));
}

TEST_F(WidgetsTest, LayoutsShareRoomAndFitTheirContent) {
  Show(R"(<Column name="column" anchor="bottom-left" width="500" padding="10" gap="20">
            <Row height="50" gap="10">
              <Rect name="fixed" width="100"/><Rect name="one"/><Rect name="two" flex="2" height="30"/>
            </Row>
            <Label name="text" text="word"/>
            <Grid cell="200 60" gap="10"><Rect/><Rect/><Rect name="third"/></Grid>
          </Column>)");
  // The line height depends on the font, so it is measured and the other values are built on it.
  // The 240 below is padding 20, row 50, two gaps of 20 and a grid of 130.
  const float line = Get("text").height();
  EXPECT_EQ(Get("column").height(), 240 + line);
  // The row is 480 wide inside the padding. After the fixed 100 and two gaps, 360 is left, shared
  // one to two: 120 and 240.
  EXPECT_EQ(Box("one"), (Rect{120, 180 + line, 120, 50}));
  EXPECT_EQ(Box("two"), (Rect{250, 190 + line, 240, 30}));
  // Two cells and their gap take 410 of the 480, so the grid starts 35 further in, and the third
  // cell wraps to the lower line.
  EXPECT_EQ(Box("third"), (Rect{45, 10, 200, 60}));

  Get("fixed").SetActive(false);
  Get("two").SetHeight(10);
  app.Step();
  // A switched-off child gives up both its width and its gap, so the next one starts at the
  // padding.
  EXPECT_NEAR(Box("one").x, 10, 0.01f);
  EXPECT_EQ(Get("two").height(), 10);

  Get("column").SetActive(false);
  Get<Label>("text").SetText("many words that cannot all stand on a single line");
  // Called directly and while the column is inactive, so the new height must be there without a
  // frame. The text wraps to more lines and its font does not shrink.
  Get("column").RebuildLayout();
  EXPECT_GT(Get("column").height(), 240 + 1.5f * line);
  EXPECT_EQ(Get<Label>("text").layout().fontSize(), Get<Label>("text").fontSize());
}

TEST_F(WidgetsTest, OnlyAnOpenEnabledButtonIsClicked) {
  Show(R"(<CanvasGroup name="group"><Button name="button" size="200"/></CanvasGroup>
          <Image sprite="halo"/><Label text="in front"/>
          <Canvas name="cover" behaviour="Image" color="@dim"/>)");
  Button& button = Get<Button>("button");
  int clicks = 0;
  button.onClick.Connect(this, [&] { ++clicks; });
  std::vector<std::string> sounds;
  ui.onClickSound.Connect(this, [&](const std::string& name) { sounds.push_back(name); });
  // Taps once and puts the count back to zero, so each check stands alone.
  const auto responds = [&] {
    Tap("button");
    return std::exchange(clicks, 0) == 1;
  };
  EXPECT_FALSE(responds());
  // Behind the button the cover no longer takes the tap. The image and label in front of the
  // button do not block it either.
  Get<Canvas>("cover").sortOrder = -1;
  EXPECT_TRUE(responds());
  Get<Canvas>("cover").sortOrder = 1;
  EXPECT_FALSE(responds());
  Get<Canvas>("cover").SetEnabled(false);
  EXPECT_TRUE(responds());

  // The taps so far may have made sounds of their own; only those of the refused taps below are
  // wanted.
  sounds.clear();
  button.SetInteractable(false);
  EXPECT_FALSE(responds());
  button.SetInteractable(true);
  Get<CanvasGroup>("group").interactable = false;
  EXPECT_FALSE(responds());
  Get<CanvasGroup>("group").interactable = true;
  // Only the button switched off says no; a group greyed out for a moment stays silent.
  EXPECT_EQ(sounds, std::vector<std::string>{"denied"});

  const Vec2 middle = Box("button").center();
  // The first press is released away from the button, and the second is still held when input goes
  // off for a frame. Neither may end as a click, even though the last release is over the button.
  Send({InputEvent::Down(middle), InputEvent::Up({5, 5}), InputEvent::Down(middle)});
  ui.SetInputEnabled(false);
  app.Step();
  ui.SetInputEnabled(true);
  Send({InputEvent::Up(middle)});
  EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetsTest, TogglesReportOnlyRealChanges) {
  Show(R"(<Tabs><Toggle name="a" isOn="true" flex="1" height="100"/>
                <Toggle name="b" flex="1" height="100"/></Tabs>)");
  std::vector<std::string> reports;
  for (const std::string name : {"a", "b"}) {
    // The name is captured by value because the loop variable is gone when the handler runs.
    Get<Toggle>(name).onValueChanged.Connect(
        this, [&, name](bool on) { reports.push_back(name + (on ? " on" : " off")); });
  }
  // Already on, and a tap does not switch off the chosen tab, so nothing is reported.
  Tap("a");
  Tap("b");
  Get<Toggle>("b").SetOn(true);
  // Turns "b" off as well, and neither change is reported.
  Get<Toggle>("a").SetOnSilently(true);
  EXPECT_THAT(reports, ElementsAre("a off", "b on"));
  EXPECT_FALSE(Get<Toggle>("b").isOn());
}

TEST_F(WidgetsTest, InputFieldFiltersPastesAndSubmits) {
  Show(R"(<TextInput name="field" contentType="integer" characterLimit="4"/>)");
  InputField& field = Get<InputField>("field");
  std::vector<std::string> reports;
  field.onSubmit.Connect(this, [&](const std::string& text) { reports.push_back("sent " + text); });
  field.onEndEdit.Connect(this, [&](const std::string& text) { reports.push_back(text); });
  Service<Device>().SetClipboard("2a\n3456");

  // The field is not being edited yet, so this text goes nowhere.
  Send({InputEvent::Text("9")});
  Tap("field");
  // The minus is refused after a digit. The paste loses its letter and line break, and the limit
  // of four cuts 123456 to 1234. Enter both submits and ends the edit.
  Send({InputEvent::Text("1-"), InputEvent::Key(EditKey::Paste), InputEvent::Key(EditKey::Enter)});
  Tap("field");
  Send({InputEvent::Key(EditKey::Backspace)});
  // A tap elsewhere ends the edit without submitting it.
  Tap(Vec2{5, 5});
  EXPECT_THAT(reports, ElementsAre("sent 1234", "1234", "123"));
}

// In an empty field the caret stands where the placeholder begins, over none of its letters.
TEST_F(WidgetsTest, AnEmptyFieldsCaretStandsWhereItsPlaceholderBegins) {
  Show(R"(<Column>
            <TextInput name="center" text="XXXXX-XXXX" align="center" label="centerHint"/>
            <TextInput name="left" text="XXXXX-XXXX" align="left" label="leftHint"/>
          </Column>)");
  for (const std::string field : {"center", "left"}) {
    SCOPED_TRACE(field);
    Tap(field);
    Label& hint = Get<Label>(field + "Hint");
    // Turns a place in the hint's text layout, which is relative to the label's box, into screen
    // coordinates.
    const auto onScreen = [&](std::size_t offset) {
      const Rect place = hint.layout().CaretAt(offset);
      return hint.transform().toScreen().Point(hint.box().min() + place.center());
    };
    const Vec2 begins = onScreen(0);
    // The hint must be wide, or a caret at its middle or end could pass for one at its beginning.
    ASSERT_GT(onScreen(hint.text().size()).x - begins.x, 100);
    const RectTransform& caret =
        Get<InputField>(field).node().Find("caret")->Require<RectTransform>();
    ASSERT_TRUE(caret.node().activeInTree());
    // Beside the first letter, and inside the field.
    EXPECT_NEAR(caret.screenRect().center().x, begins.x, caret.width());
    EXPECT_NEAR(caret.screenRect().center().y, begins.y, 1);
  }
}

TEST_F(WidgetsTest, ScrollViewCoastsSpringsBackAndReportsEveryMove) {
  Show(R"(<ScrollView name="list" height="1000" active="false">
            <Column name="content" anchor="top"><Rect height="5000"/></Column>
          </ScrollView>)");
  ScrollView& list = Get<ScrollView>("list");
  std::vector<float> reports;
  list.onValueChanged.Connect(this, [&](Vec2 position) { reports.push_back(position.y); });
  list.SetActive(true);
  Settle();
  // The content is 4000 taller than the view, so 1000 down leaves the position at 1 - 1000 / 4000
  // = 0.75.
  list.content().SetAnchoredY(1000);
  Settle();
  EXPECT_THAT(reports, ElementsAre(1, 0.75f));

  Swipe({500, 600}, {0, 50});
  Settle();
  // The drag itself covers only 100 from 1000; the rest comes from coasting on after the release.
  EXPECT_GT(list.content().anchoredPosition().y, 1200);

  list.SetVerticalPosition(1);
  // Drags the content beyond its top end, where the position may pass 1 until it springs back.
  Swipe({500, 1400}, {0, -200});
  EXPECT_GT(list.normalizedPosition().y, 1);
  Settle();
  EXPECT_EQ(list.content().anchoredPosition(), Vec2{});
}

TEST_F(WidgetsTest, PagerSnapsAndASliderOnItKeepsItsDrag) {
  Show(
      R"(<Pager name="pager"><Rect/><Rect><SliderBar name="slider" max="10" wholeNumbers="true"/></Rect></Pager>)");
  std::vector<int> rests;
  Get<Pager>("pager").onPageChanged.Connect(this, [&](int page) { rests.push_back(page); });
  // These drag by 80, 300 and 600. The first falls back to page 0, and the second turns the page
  // with less than half the 1060 width. The third is on the last page and stays there, yet its
  // rest is reported again.
  for (const float step : {-40.0f, -150.0f, -300.0f}) {
    Swipe({900, 300}, {step, 0});
    Settle();
  }
  // Starts on the slider, so it sets the value and the pager reports no further rest.
  Swipe({100, 1000}, {215, 0});
  Settle();
  EXPECT_THAT(rests, ElementsAre(0, 1, 1));
  EXPECT_EQ(Get<Slider>("slider").value(), 5);
}

}  // namespace
}  // namespace qx
