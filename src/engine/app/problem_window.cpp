#include "engine/app/problem_window.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/app/window.h"
#include "engine/base/error.h"
#include "engine/math/scalar.h"
#include "engine/render/bitmap.h"
#include "engine/render/draw_list.h"
#include "engine/render/painter.h"
#include "engine/render/text_layout.h"

namespace qx::ProblemWindow {
namespace {

constexpr float kMargin = 32;
constexpr float kGap = 24;
constexpr Vec2 kButtonSize{200, 72};
constexpr Color kBackground = Color::Rgb(0x1d2433);
constexpr Color kButton = Color::Rgb(0x3f7fd9);
constexpr Color kTitleColor = Color::Rgb(0xffd25e);
constexpr Color kPathColor = Color::Rgb(0x9fd3ff);
constexpr std::chrono::milliseconds kIdleWait{30};
constexpr std::chrono::seconds kOpenTime{2};
constexpr std::chrono::milliseconds kOpenRetry{50};
constexpr float kSmallestScale = 0.5f;
constexpr float kScaleStep = 0.05f;
// A window no taller than most desktops show whole.
constexpr int kTallest = 960;

struct Block {
  std::string_view text;
  float size;
  Color color;
  bool bold = false;
};

Rect ButtonRect(Vec2 screen) {
  return {(screen.x - kButtonSize.x) / 2, kMargin, kButtonSize.x, kButtonSize.y};
}

struct Placed {
  TextLayout layout;
  Vec2 at;  // its bottom left corner
  Color color;
};

// The blocks from the top down, each as wide as the window allows, with letters of `scale` times
// their size; `bottom` is where the last one ends.
std::vector<Placed> Place(const Problem& problem, Vec2 screen, float scale, float& bottom) {
  std::vector<Placed> placed;
  const float width = screen.x - 2 * kMargin;
  float top = screen.y - kMargin;
  for (const Block& block :
       {Block{problem.title, 40, kTitleColor, true}, Block{problem.line, 26, Color::White()},
        Block{problem.path, 24, kPathColor}, Block{problem.advice, 26, Color::White()}}) {
    const TextStyle style{.size = block.size * scale,
                          .align = TextAlign::Left,
                          .verticalAlign = TextVerticalAlign::Top,
                          .bold = block.bold,
                          .markup = false};
    TextLayout layout(block.text, style, {width, TextLayout::kUnbounded});
    top -= layout.size().y;
    bottom = top;
    placed.push_back({std::move(layout), {kMargin, top}, block.color});
    top -= kGap * scale;
  }
  return placed;
}

// The text's lowest point may come down to here, above the button.
float TextFloor() {
  return kMargin + kButtonSize.y + kGap;
}

// The largest letters, down to half their size, that keep all of the text above the button;
// `fits` tells whether even half does.
std::vector<Placed> Arrange(const Problem& problem, Vec2 screen, bool& fits) {
  float bottom = 0;
  for (float scale = 1; scale > kSmallestScale; scale -= kScaleStep) {
    std::vector<Placed> placed = Place(problem, screen, scale, bottom);
    if (bottom >= TextFloor()) {
      fits = true;
      return placed;
    }
  }
  std::vector<Placed> placed = Place(problem, screen, kSmallestScale, bottom);
  fits = bottom >= TextFloor();
  return placed;
}

void Fill(DrawList& list, const Problem& problem, Vec2 screen) {
  list.Reset(screen);
  list.AddRect({0, 0, screen.x, screen.y}, {}, kBackground);
  bool fits = false;
  for (const Placed& block : Arrange(problem, screen, fits)) {
    block.layout.Draw(list, Affine2::Place(block.at), {.color = block.color});
  }
  const Rect button = ButtonRect(screen);
  list.AddRect(button, {}, kButton);
  const TextLayout label(problem.closeLabel, {.size = 30, .bold = true, .markup = false},
                         {button.width, button.height});
  label.Draw(list, Affine2::Place(button.min()));
}

bool Closes(const InputEvent& event, Vec2 screen) {
  switch (event.type) {
    case InputEvent::Type::Back:
      return true;
    case InputEvent::Type::Key:
      return event.key == EditKey::Enter;
    case InputEvent::Type::PointerUp:
      return ButtonRect(screen).Contains(event.position);
    default:
      return false;
  }
}

// An X server whose last client has just gone, as the game's own window may have been, starts
// afresh and drops the connections that come meanwhile; it takes them again within moments.
std::unique_ptr<Window> Open(const std::string& title, Vec2Int size) {
  const auto deadline = std::chrono::steady_clock::now() + kOpenTime;
  for (;;) {
    try {
      return std::make_unique<Window>(title, size);
    } catch (const Error&) {
      if (std::chrono::steady_clock::now() >= deadline) {
        throw;
      }
    }
    std::this_thread::sleep_for(kOpenRetry);
  }
}

}  // namespace

Vec2Int SizeFor(const Problem& problem) {
  const Vec2 width{static_cast<float>(kSize.x), 0};
  float bottom = 0;
  Place(problem, width, 1, bottom);
  // `bottom` counts down from the window's top margin.
  const int needed = CeilToInt(TextFloor() - bottom);
  return {kSize.x, std::clamp(needed, kSize.y, kTallest)};
}

bool TextFits(const Problem& problem, Vec2Int size) {
  bool fits = false;
  Arrange(problem, {static_cast<float>(size.x), static_cast<float>(size.y)}, fits);
  return fits;
}

Bitmap Draw(const Problem& problem, Vec2Int size) {
  DrawList list;
  Fill(list, problem, {static_cast<float>(size.x), static_cast<float>(size.y)});
  Bitmap picture(size.x, size.y);
  Painter().PaintStill(list, picture);
  return picture;
}

bool Show(const Problem& problem) {
  // The terminal has had the line already.
  if (!Window::DisplayNamed()) {
    return false;
  }
  const std::unique_ptr<Window> window = Open(problem.title, SizeFor(problem));
  Vec2Int shown;
  Bitmap picture;
  for (;;) {
    const Window::News news = window->Poll();
    const Vec2Int size = window->screenSize();
    const Vec2 screen{static_cast<float>(size.x), static_cast<float>(size.y)};
    if (news.closed ||
        std::ranges::any_of(news.input, [&](const auto& event) { return Closes(event, screen); })) {
      return true;
    }
    if (size != shown) {
      shown = size;
      picture = Draw(problem, size);
    }
    // Also after something else has covered the window.
    window->Present(picture);
    std::this_thread::sleep_for(kIdleWait);
  }
}

}  // namespace qx::ProblemWindow
