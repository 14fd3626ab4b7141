/*
 * Checks how XML templates become nodes with behaviours, and what a faulty template reports. The
 * fixture provides the library to the stage and fills it with a theme and shared parts. Each test
 * then adds its own text on top, fetches it by hash or key and instantiates it under the stage's
 * root. The two behaviours declared here supply the handles, lists, prefab and plain values that
 * have to be bound.
 */
#include "engine/assets/template_library.h"

#include <gmock/gmock.h>

#include "engine/scene/behaviour.h"
#include "engine/scene/stage.h"
#include "engine/text/string_hash.h"

namespace qx {
namespace {

struct Swatch : Behaviour {
  void BindFields(FieldBinder& fields) override;
  Color color;
  String text;
};
QX_BEHAVIOUR(Swatch);
QX_FIELDS(Swatch, Behaviour, color, text);

struct Palette : Behaviour {
  struct Stop {
    void BindFields(FieldBinder& fields) { QX_BIND(fields, at); }
    float at = 0;
  };

  void BindFields(FieldBinder& fields) override;
  // A plain Handle has to find its Swatch or the instantiation fails; the OptionalHandle below may
  // stay empty.
  Handle<Swatch> main;
  OptionalHandle<Swatch> spare;
  List<Handle<Swatch>> row;
  Prefab<Swatch> swatchPrefab;
  List<Stop> stops;
  List<Vec2> points;
};
QX_BEHAVIOUR(Palette);
QX_FIELDS(Palette, Behaviour, main, spare, row, swatchPrefab, stops, points);

struct TemplateTest : testing::Test {
  TemplateTest() {
    stage.Provide<TemplateSource>(library);
    library.AddText("theme.xml", R"(<Theme>
      <Value name="red" value="#ff0000"/>
      <Style name="warm" color="@red 0.5" text="styled" notOfSwatches="1"/>
    </Theme>)");
    // The label given last covers both keys, Chip and Framed. In Framed, the title "?" marks a
    // parameter that each use has to give, while note defaults to empty. The children of a use go
    // where the Slot stands.
    library.AddText("parts.xml", R"(<Templates>
      <Swatch key="Chip" text="chip"/>
      <Template key="Framed" title="?" note="">
        <Node scale="2">
          <Swatch name="main" style="warm" text="[$title]"/>
          <Swatch if="$note" name="spare"/>
          <Node name="row"><Slot/></Node>
        </Node>
      </Template>
    </Templates>)",
                    "parts");
  }

  // Members are destroyed in reverse order, so the library outlives the stage that it is provided
  // to.
  TemplateLibrary library;
  Stage stage;
};

TEST_F(TemplateTest, WorksInIncludesStylesAndParametersAndBindsFields) {
  library.AddText("Good.xml", R"(
    <Framed title="Hi" behaviour="Palette" swatchPrefab="Chip" points="1 2, 3 4" position="5 6">
      <Chip/><Chip text="own" active="false"/><stop at="0.5"/>
    </Framed>)");
  const Palette& palette =
      Prefab<Palette>(library.FindByHash(StringHash("Good"))).Instantiate(stage.root());

  EXPECT_EQ(palette.node().localPosition(), (Vec3{5, 6, 0}));
  EXPECT_EQ(palette.node().localScale(), Vec3::Uniform(2));
  // The element's own text wins over the style's "styled". The style's notOfSwatches is ignored,
  // though an unknown field on the element itself is an error.
  EXPECT_EQ(palette.main->text, "[Hi]");
  EXPECT_EQ(palette.main->color, (Color{1, 0, 0, 0.5f}));
  // note is empty, so the Swatch under its condition is left out and there is nothing to bind.
  EXPECT_FALSE(palette.spare);
  EXPECT_EQ(palette.row[0]->text, "chip");
  EXPECT_EQ(palette.row[1]->text, "own");
  EXPECT_FALSE(palette.row[1]->isRunning());
  EXPECT_EQ(palette.swatchPrefab->text, "chip");
  EXPECT_EQ(palette.stops[0].at, 0.5f);
  EXPECT_EQ(palette.points[1], (Vec2{3, 4}));
  EXPECT_THAT(library.KeysWithLabel("parts"), testing::ElementsAre("Chip", "Framed"));
}

TEST_F(TemplateTest, MistakesNameFileAndLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"<Palette/>", "Palette needs a Swatch named 'main'"},
      {"<Palette main='elsewhere'/>", "there is no Swatch at 'elsewhere'"},
      {"<Swatch colour='#ffffff'/>", "<Swatch> has no field 'colour'"},
      {"<Swatch color='red'/>", "color: 'red' is no colour"},
      {"<Swatch color='@blue'/>", "@blue is not defined"},
      {"<Swatch style='cold'/>", "there is no style 'cold'"},
      {"<Framed/>", "the parameter 'title' is missing"},
      {"<Unknown/>", "there is no behaviour or template 'Unknown'"},
      {"<Swatch", "Error parsing"},
  };
  int number = 0;
  for (const auto& [element, message] : cases) {
    const std::string key = fmt::format("Bad{}", ++number);
    const auto load = [&] {
      library.AddText(key + ".xml", fmt::format("<Node>\n{}</Node>", element));
      library.Get(key).Instantiate(stage.root());
    };
    EXPECT_THAT(load, testing::ThrowsMessage<Error>(
                          testing::HasSubstr(fmt::format("{}.xml:2: {}", key, message))));
  }
  // Failed instantiations must leave no half-built node behind.
  stage.Step(0);
  EXPECT_EQ(stage.root().childCount(), 0);
}

}  // namespace
}  // namespace qx
