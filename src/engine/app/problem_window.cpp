#include "engine/app/problem_window.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/app/window.h"
#include "engine/base/error.h"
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

struct Block {
  std::string_view text;
  float size;
  Color color;
  bool bold = false;
};

Rect ButtonRect(Vec2 screen) {
  return {(screen.x - kButtonSize.x) / 2, kMargin, kButtonSize.x, kButtonSize.y};
}

// The blocks from the top down, each as wide as the window allows.
void Fill(DrawList& list, const Problem& problem, Vec2 screen) {
  list.Reset(screen);
  list.AddRect({0, 0, screen.x, screen.y}, {}, kBackground);
  const float width = screen.x - 2 * kMargin;
  float top = screen.y - kMargin;
  for (const Block& block :
       {Block{problem.title, 40, kTitleColor, true}, Block{problem.line, 26, Color::White()},
        Block{problem.path, 24, kPathColor}, Block{problem.advice, 26, Color::White()}}) {
    const TextStyle style{.size = block.size,
                          .align = TextAlign::Left,
                          .verticalAlign = TextVerticalAlign::Top,
                          .bold = block.bold,
                          .markup = false};
    const TextLayout layout(block.text, style, {width, TextLayout::kUnbounded});
    top -= layout.size().y;
    layout.Draw(list, Affine2::Place({kMargin, top}), {.color = block.color});
    top -= kGap;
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
std::unique_ptr<Window> Open(const std::string& title) {
  const auto deadline = std::chrono::steady_clock::now() + kOpenTime;
  for (;;) {
    try {
      return std::make_unique<Window>(title, kSize);
    } catch (const Error&) {
      if (std::chrono::steady_clock::now() >= deadline) {
        throw;
      }
    }
    std::this_thread::sleep_for(kOpenRetry);
  }
}

}  // namespace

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
  const std::unique_ptr<Window> window = Open(problem.title);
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
