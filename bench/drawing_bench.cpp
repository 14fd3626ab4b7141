// What drawing a heavy battle costs: two full boards, 200 monsters and 300 bullets at 540x960.
#include <benchmark/benchmark.h>

#include "engine/app/app.h"
#include "engine/render/painter.h"
#include "engine/render/world.h"
#include "engine/scene/stage.h"

namespace qx {
namespace {

// Builds a battle-like scene from fixture templates and moves it by formula, with no battle rules.
// A frame is Step, which places the nodes and steps the app, then FillList, which records the
// world as a draw list, then Paint, which draws that list into the bitmap. Sixty whole frames run
// in the constructor, so first-time work stays out of the timings.
class HeavyScene {
 public:
  HeavyScene() {
    Add("Field");
    for (const float side : {-1.0f, 1.0f}) {
      for (int cell = 0; cell < 15; ++cell) {
        // Rows of five, mirrored by side: cell 7 stands at x 0 and y 3.2 or -3.2.
        Add("Tower").SetLocalPosition(Vec3(cell % 5 - 2, side * (1.9f + cell / 5 * 1.3f), 0));
      }
    }
    for (int i = 0; i < 200; ++i) {
      _monsters.push_back(&Add("Monster"));
      _app.Step();  // so that they do not walk in step
    }
    for (int i = 0; i < 300; ++i) {
      _bullets.push_back(&Add("Bullet"));
    }
    for (int i = 0; i < 60; ++i) {
      Step();
      FillList();
      Paint();
    }
  }

  void Step() {
    const auto time = static_cast<float>(_app.stage().time());
    Circle(_monsters, time * 0.2f, 3.2f, 0);
    Circle(_bullets, time * 2, 3, 2.4f);
    _app.Step();
  }

  void FillList() {
    World& world = _app.stage().Get<World>();
    _list.Reset(world.screenSize());
    _list.AddRect(_list.clip(), {}, Color::Black());
    world.Draw(_list);
  }

  void Paint() { _painter.PaintFrame(_list, _frame); }

 private:
  Node& Add(std::string_view key) {
    return _app.stage().Get<TemplateSource>().Get(key).Instantiate(_app.stage().root());
  }

  // Without scatter the nodes share one ellipse, twice as high as wide. With 2.4 over 300 bullets,
  // each turns 2.4 radians further than even spacing and sits 0.008 further in, from 3 down to
  // about 0.6.
  static void Circle(const std::vector<Node*>& nodes, float angle, float radius, float scatter) {
    for (Node* node : nodes) {
      angle += 2 * kPi / static_cast<float>(nodes.size()) + scatter;
      node->SetLocalPosition({radius * std::cos(angle), 2 * radius * std::sin(angle), 0});
      radius -= scatter / static_cast<float>(nodes.size());
      if (scatter > 0) {
        node->SetLocalAngle(angle * kRadToDeg);
      }
    }
  }

  App _app{{.contentFolder = "fixtures/drawing"}};

  // Plain pointers to nodes under the stage's root, so none may be removed while Step still moves
  // them.
  std::vector<Node*> _monsters;
  std::vector<Node*> _bullets;
  DrawList _list;
  Painter _painter;
  Bitmap _frame{540, 960};
};

void HeavySceneDrawList(benchmark::State& state) {
  HeavyScene scene;
  for ([[maybe_unused]] auto round : state) {
    // Moving the nodes and stepping the app stay off the clock here; the painted benchmark times
    // them as well.
    state.PauseTiming();
    scene.Step();
    state.ResumeTiming();
    scene.FillList();
  }
}
BENCHMARK(HeavySceneDrawList)->Unit(benchmark::kMillisecond);

void HeavyScenePainted(benchmark::State& state) {
  HeavyScene scene;
  for ([[maybe_unused]] auto round : state) {
    scene.Step();
    scene.FillList();
    scene.Paint();
  }
}
BENCHMARK(HeavyScenePainted)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qx
