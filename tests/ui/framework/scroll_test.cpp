/*
 * Checks lists that keep views just for the rows in sight, and the helpers that scroll to an
 * element or measure one rectangle inside another. A sample list of ints logs its calls, and its
 * rows add their removals to the same log. The fixture defines the row template, makes the list
 * from markup and fills it with 0, 1, 2 and so on, so a row's value equals its index. Tests then
 * move the content, step a frame and compare the log or the geometry.
 */
#include <numeric>

#include "engine/ui/pager.h"
#include "ui/framework/dynamic_scroll.h"
#include "ui/framework/preview_test.h"
#include "ui/framework/scroll_utils.h"
#include "ui/framework/transform_extensions.h"

namespace qx {
namespace {

using testing::ElementsAre;

// The row and the list need each other: the list takes the row as a template argument, while the
// row's OnRemove looks up the list. That body therefore comes after both classes.
class SampleScroll;

class SampleRow : public DynamicScrollItem<int> {
 protected:
  void OnRemove(Contexts& contexts, const int& obj, int index) override;
};

class SampleScroll : public DynamicScroll<int, SampleRow> {
 public:
  // Grows over the whole test, so the order across several passes can be checked.
  std::vector<std::string> calls;
  std::vector<int> rowsInSight;  // after the last pass

 protected:
  // The base sets the row up before the call is logged.
  void OnInitItem(Contexts& contexts, int index, const Rect& rect, bool firstPass) override {
    DynamicScroll::OnInitItem(contexts, index, rect, firstPass);
    calls.push_back((firstPass ? "first " : "init ") + std::to_string(index));
  }
  // A pass reports rows from index 0 upwards, hidden ones too, so index 0 marks a new pass and
  // clears the last result. Were hidden rows skipped, a list scrolled past row 0 would keep stale
  // entries.
  void IsVisibleItem(Contexts&, const int& obj, int index, bool isVisible) override {
    if (index == 0) {
      rowsInSight.clear();
    }
    if (isVisible) {
      rowsInSight.push_back(obj);
    }
  }
};

// Finds the list through the row's parents, so it relies on the row still being inside the list
// when it is removed.
void SampleRow::OnRemove(Contexts&, const int& obj, int index) {
  node().GetInParents<SampleScroll>()->calls.push_back("remove " + std::to_string(index) + ":" +
                                                       std::to_string(obj));
}

QX_BEHAVIOUR(SampleRow);
QX_BEHAVIOUR(SampleScroll);

class ScrollTest : public PreviewTest {
 protected:
  // The card is defined before the list whose itemPrefab names it. Each card is 100 long.
  SampleScroll& Fill(int count, std::string xml) {
    Define("SampleCard", R"(<SampleRow size="100"/>)");
    auto& scroll = Make<SampleScroll>(std::move(xml));
    std::vector<int> numbers(count);
    std::iota(numbers.begin(), numbers.end(), 0);
    scroll.Init(contexts(), numbers);
    return scroll;
  }
};

TEST_F(ScrollTest, RowsHaveViewsOnlyWhileInSight) {
  // Inside a closed popup, where no layout has run yet.
  SampleScroll& scroll = Fill(100, R"(<Column size="400 220" active="false">
    <RecyclingList behaviour="SampleScroll" itemPrefab="SampleCard" padding="10" spacing="5"/>
  </Column>)");
  // Rows lie 100 + 5 apart after a padding of 10, so row 99 starts at 10405. The width is 400 less
  // the padding on both sides.
  EXPECT_EQ(scroll.GetItemRect(99), (Rect{10, 10 + 99 * 105, 380, 100}));
  EXPECT_EQ(scroll.content().size(), (Vec2{400, 10 + 100 * 100 + 99 * 5 + 10}));
  // The position is that of the centre: 10 + 105 + 50 down, with y pointing up. Row 1 spans 115 to
  // 215 and row 2 starts at 220, just where the view ends.
  EXPECT_EQ(scroll.GetItem(1)->transform().anchoredPosition(), (Vec2{200, -165}));
  // It only touches the lower edge.
  EXPECT_EQ(scroll.GetItem(2), nullptr);
  EXPECT_THAT(scroll.rowsInSight, ElementsAre(0, 1));

  scroll.node().parent()->SetActive(true);
  // The view now covers 110 to 330. Row 0 ends exactly at 110 and drops out, while row 3, from
  // 325, is partly in sight.
  scroll.content().SetAnchoredY(110);
  driver().Step();
  EXPECT_THAT(scroll.rowsInSight, ElementsAre(1, 2, 3));
  scroll.content().SetAnchoredY(0);
  driver().Step();
  // Each pass walks the indexes in order, which is why row 0 is set up before rows 2 and 3 are
  // removed on the way back. Row 1 stays in sight throughout and gets no further call.
  EXPECT_THAT(scroll.calls, ElementsAre("first 0", "first 1", "remove 0:0", "init 2", "init 3",
                                        "init 0", "remove 2:2", "remove 3:3"));
  // An empty list keeps no rows and is as high as its two paddings.
  scroll.Init(contexts(), {});
  EXPECT_EQ(scroll.content().node().childCount(), 0);
  EXPECT_EQ(scroll.content().height(), 20);
}

// A list that goes hands the views of its rows back to the pool, where the next list finds them.
TEST_F(ScrollTest, ADestroyedListGivesItsRowsBackToThePool) {
  const std::string xml =
      R"(<RecyclingList behaviour="SampleScroll" itemPrefab="SampleCard" size="400 220"/>)";
  SampleScroll& scroll = Fill(100, xml);
  // Handles, not references, because the test asks afterwards whether the rows are still alive.
  const std::vector<Handle<Node>> rows = {&scroll.GetItem(0)->node(), &scroll.GetItem(1)->node()};
  scroll.node().Destroy();
  driver().Step();
  const Node& storage = game().app().stage().storage();
  for (const Handle<Node>& row : rows) {
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->isDestroyed());
    EXPECT_TRUE(row->IsInside(storage));
  }
  EXPECT_EQ(game().app().stage().pools().spawnedCount(Service<TemplateLibrary>().Get("SampleCard")),
            0);

  auto& next = Make<SampleScroll>(xml);
  next.Init(contexts(), {7, 8});
  for (const int index : {0, 1}) {
    const Handle<Node> view = &next.GetItem(index)->node();
    // The pool may hand the two views out in either order.
    EXPECT_TRUE(view == rows[0] || view == rows[1]) << index;
  }
}

TEST_F(ScrollTest, ScrollingMakesNoNewRows) {
  SampleScroll& scroll = Fill(
      10'000, R"(<RecyclingList behaviour="SampleScroll" itemPrefab="SampleCard" size="500"/>)");
  // The rows alone are 1,000,000 long, so a hundredth moves about 10,000, far more than the 500 in
  // sight. Every step thus swaps all visible rows, the hardest case for reuse.
  for (int step = 100; step >= 0; --step) {
    scroll.SetVerticalPosition(step / 100.0f);
    driver().Step();
  }
  EXPECT_NE(scroll.GetItem(9'999), nullptr);
  EXPECT_LE(game().app().stage().storage().GetAllInChildren<SampleRow>().size() +
                scroll.node().GetAllInChildren<SampleRow>().size(),
            8);
}

TEST_F(ScrollTest, AHorizontalListStartsAtTwiceItsPadding) {
  const SampleScroll& scroll = Fill(2, R"(<RecyclingList behaviour="SampleScroll"
    itemPrefab="SampleCard" horizontal="true" padding="20" spacing="5" size="500 140"/>)");
  // The padding of 20 counts twice before the first row but once after the last: 40 + 100 + 5 +
  // 100 + 20. Across the list it counts once on each side, leaving 100 of 140.
  EXPECT_EQ(scroll.GetItemRect(0), (Rect{40, 20, 100, 100}));
  EXPECT_EQ(scroll.content().size(), (Vec2{40 + 205 + 20, 140}));
}

TEST_F(ScrollTest, ADragAcrossAListTurnsThePageAroundIt) {
  auto& pager =
      Make<Pager>(R"(<Pager><ScrollList><Rect height="5000"/></ScrollList><Rect/></Pager>)");
  const RectTransform& content = pager.node().GetInChildren<ScrollView>()->content();
  driver().Step();
  // Mostly sideways, 450 against 100, so the pager takes the drag and the list must not move at
  // all.
  driver().DragBetween({500, 400}, {50, 500});
  EXPECT_EQ(pager.page(), 1);
  EXPECT_EQ(content.anchoredPosition().y, 0);

  pager.JumpTo(0);
  driver().Step();
  // Still 350 sideways, but 800 along the list, so this time the list takes it and the page stays.
  driver().DragBetween({400, 100}, {50, 900});
  EXPECT_EQ(pager.page(), 0);
  EXPECT_GT(content.anchoredPosition().y, 1000);
}

TEST_F(ScrollTest, AnElementIsScrolledIntoSightOrToTheMiddle) {
  auto& view = Make<ScrollView>(R"(<ScrollList size="400" gap="0" padding="0">
    <Rect height="1000"/><Rect name="goal" height="100"/><Rect height="1000"/></ScrollList>)");
  Node* node = TransformExtensions::FindChildByPath(nullptr, "Canvas//content/goal");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(ScrollUtils::FindScrollInParents(*node), &view);
  auto& goal = node->Require<RectTransform>();

  // Moves no further than needed: the goal ends at 1100, and 1100 - 400 puts it at the lower edge.
  // Centring it gives 1050 - 200 = 850.
  ScrollUtils::ScrollTo(view, goal, 0.1f);
  driver().Wait(0.2f);
  EXPECT_NEAR(view.content().anchoredPosition().y, 700, 0.1);
  ScrollUtils::ScrollToCentralForce(view, goal);
  EXPECT_NEAR(view.content().anchoredPosition().y, 850, 0.1);
  EXPECT_EQ(ScrollUtils::FindTargetScrollPosition(view, goal), view.normalizedPosition());
}

TEST_F(ScrollTest, ATurnedRectangleHasBoundsAndCornersInAnother) {
  auto& frame = Make<RectTransform>(R"(<Rect size="400 200">
    <Rect name="box" size="100 50" pos="50 0" angle="90"/></Rect>)");
  const auto& box = frame.node().Find("box")->Require<RectTransform>();
  driver().Step();
  const auto expectRect = [](const Rect& rect, const Rect& expected) {
    EXPECT_NEAR(rect.x, expected.x, 0.01);
    EXPECT_NEAR(rect.y, expected.y, 0.01);
    EXPECT_NEAR(rect.width, expected.width, 0.01);
    EXPECT_NEAR(rect.height, expected.height, 0.01);
  };
  expectRect(TransformExtensions::GetLocalBounds(box), {-50, -25, 100, 50});
  // Turned by 90 degrees, the 100 by 50 box is 50 wide and 100 high around its centre at (50, 0).
  // Its local bounds ignore the turn.
  expectRect(TransformExtensions::GetRelativeBounds(box, frame), {25, -50, 50, 100});
  // Its lower left corner has turned to the lower right, and its upper right to the upper left.
  expectRect(TransformExtensions::FindRelativeRect(box, frame), {75, -50, -50, 100});
  // Drawn as an overlay: its corners reach the screen without a camera.
  EXPECT_EQ(TransformExtensions::GetAssociatedCamera(box), nullptr);
  const Rect world = TransformExtensions::GetWorldBounds(box);
  EXPECT_NEAR(world.height / world.width, 2, 0.01);
  // The centre lies 50 to the right of the frame's, and the turned box is 50 wide. The offset is
  // therefore one box width, whatever the scale of the screen.
  EXPECT_NEAR(world.center().x, frame.screenRect().center().x + world.width, 0.01);
}

}  // namespace
}  // namespace qx
