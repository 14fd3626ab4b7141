/*
 * Opens the game's window through SDL, turns SDL's events into the engine's input events and
 * copies finished pictures into the window. The constructor starts SDL's video first, as the
 * display's bounds and the window itself depend on it. From then on a caller takes the news with
 * `Poll`, draws at `screenSize` and hands the picture to `Present`. Pointer positions and pictures
 * share one frame: a centred screen no wider than 3:4, counted from the bottom left, while SDL
 * counts from the window's top left.
 */
#include "engine/app/window.h"

#include <algorithm>
#include <string_view>

#include <SDL.h>

#include "engine/base/error.h"
#include "engine/render/bitmap.h"

namespace qx {
namespace {

constexpr Vec2Int kSmallest{270, 480};
constexpr float kShareOfDisplay = 0.92f;

// The hints have to be in place before `SDL_InitSubSystem` picks and starts a driver. The first
// lets the click that focuses the window reach the game as well; the second keeps SDL from asking
// the window manager to switch its compositor off.
void StartVideo() {
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // With none of these nothing is tried, as Wayland's library would print a complaint of its own.
  const char* x = SDL_getenv("DISPLAY");
  const bool wayland = SDL_getenv("WAYLAND_DISPLAY");
  const bool chosen = SDL_getenv("SDL_VIDEODRIVER");
  // Nor with X alone: it would be tried first all the same.
  if (x && !wayland && !chosen) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  const bool started = (x || wayland || chosen) && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  const std::string_view driver = started ? SDL_GetCurrentVideoDriver() : "";
  // Where X alone is named, its failure is told with SDL's own reason; other failures get the
  // general message below.
  Check(started || !x || wayland || chosen, "Cannot open the display {}: {}", x ? x : "",
        SDL_GetError());
  // Without a display SDL falls back on a driver that shows nothing.
  const bool unseen = (driver == "offscreen" || driver == "dummy") && !chosen;
  Check(started && !unseen,
        "There is no display to open a window on. Start the game from a desktop session, where "
        "DISPLAY or WAYLAND_DISPLAY is set.");
  if (driver == "x11") {
    // X takes finished pixels as they are; going through OpenGL would only load a driver.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
}

// Shrinks a size that is too tall for the first display and keeps its proportions. With 800 usable
// pixels, 540 by 960 gets a height of 736, and 540 * 736 / 960 makes the width 414.
Vec2Int FitToDisplay(Vec2Int size) {
  SDL_Rect display;
  if (SDL_GetDisplayUsableBounds(0, &display) != 0) {
    return size;
  }
  const int height = std::min(size.y, static_cast<int>(display.h * kShareOfDisplay));
  return {size.x * height / size.y, height};
}

std::optional<InputEvent> TranslateKey(const SDL_KeyboardEvent& event) {
  constexpr std::pair<SDL_Keycode, EditKey> kEditKeys[] = {
      {SDLK_BACKSPACE, EditKey::Backspace}, {SDLK_DELETE, EditKey::Delete},
      {SDLK_LEFT, EditKey::Left},           {SDLK_RIGHT, EditKey::Right},
      {SDLK_HOME, EditKey::Home},           {SDLK_END, EditKey::End},
      {SDLK_RETURN, EditKey::Enter},        {SDLK_KP_ENTER, EditKey::Enter}};
  const SDL_Keycode code = event.keysym.sym;
  // A held Escape repeats, and only its first press counts as going back. The editing keys below
  // do repeat, so holding Backspace goes on deleting.
  if (code == SDLK_ESCAPE && !event.repeat) {
    return InputEvent::Back();
  }
  if (code == SDLK_v && (event.keysym.mod & KMOD_CTRL)) {
    return InputEvent::Key(EditKey::Paste);
  }
  for (const auto& [known, key] : kEditKeys) {
    if (known == code) {
      return InputEvent::Key(key);
    }
  }
  return std::nullopt;
}

}  // namespace

bool Window::DisplayNamed() {
  return SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY") || SDL_getenv("SDL_VIDEODRIVER");
}

Window::Window(const std::string& title, Vec2Int size) {
  StartVideo();
  size = FitToDisplay(size);
  _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                             size.y, SDL_WINDOW_RESIZABLE);
  if (!_window) {
    Fail("Cannot open a window: {}", SDL_GetError());
  }
  SDL_SetWindowMinimumSize(_window, kSmallest.x, kSmallest.y);
}

Window::~Window() {
  SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Window::News Window::Poll() {
  News news;
  for (SDL_Event event; SDL_PollEvent(&event);) {
    if (event.type == SDL_QUIT) {
      news.closed = true;
    } else if (event.type == SDL_WINDOWEVENT) {
      // The window's flags are asked, whatever the event was about. Without a window event
      // `minimised` stays empty, which means no news rather than not minimised.
      news.minimised = (SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED) != 0;
    } else if (auto input = Translate(event)) {
      news.input.push_back(std::move(*input));
    }
  }
  return news;
}

std::optional<InputEvent> Window::Translate(const SDL_Event& event) const {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      return InputEvent::Move(ToScreen(event.motion.x, event.motion.y));
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.button != SDL_BUTTON_LEFT) {
        return std::nullopt;
      }
      const Vec2 position = ToScreen(event.button.x, event.button.y);
      return event.button.state == SDL_PRESSED ? InputEvent::Down(position)
                                               : InputEvent::Up(position);
    }
    case SDL_MOUSEWHEEL:
      return InputEvent::Wheel(ToScreen(event.wheel.mouseX, event.wheel.mouseY),
                               event.wheel.preciseY);
    case SDL_TEXTINPUT:
      return InputEvent::Text(event.text.text);
    case SDL_KEYDOWN:
      return TranslateKey(event.key);
    default:
      return std::nullopt;
  }
}

Vec2Int Window::size() const {
  Vec2Int size;
  SDL_GetWindowSize(_window, &size.x, &size.y);
  return size;
}

Vec2Int Window::screenSize() const {
  const auto [width, height] = size();
  // A window of 1000 by 800 has a screen of 600 by 800; one of 540 by 960 keeps its full width.
  // Neither side falls below 1.
  return {std::max(std::min(width, height * 3 / 4), 1), std::max(height, 1)};
}

Vec2 Window::ToScreen(int x, int y) const {
  // With a window of 1000 by 800 the bar is 200, so SDL's pixel (200, 799) becomes (0.5, 0.5), the
  // middle of the bottom left pixel. Over the bars, x lies below 0 or beyond the screen's width.
  const int bar = (size().x - screenSize().x) / 2;
  return Vec2(x - bar + 0.5f, size().y - y - 0.5f);
}

void Window::Present(const Bitmap& screen) {
  // Asked for at every call, since a resize makes the earlier surface invalid. It belongs to the
  // window and is not freed here.
  SDL_Surface* surface = SDL_GetWindowSurface(_window);
  // Right after a resize the two can disagree; the next frame fits again.
  if (!surface || surface->w < screen.width() || surface->h < screen.height()) {
    return;
  }
  const int bar = (surface->w - screen.width()) / 2;
  // The right bar is one pixel wider for an odd remainder: a picture of 600 in a surface of 1001
  // leaves 200 on the left and 201 on the right. SDL clips what reaches past the edge.
  const SDL_Rect bars[] = {{0, 0, bar, surface->h}, {bar + screen.width(), 0, bar + 1, surface->h}};
  SDL_FillRects(surface, bars, 2, SDL_MapRGB(surface->format, 0x07, 0x0c, 0x22));
  auto* row = static_cast<std::uint8_t*>(surface->pixels) + bar * surface->format->BytesPerPixel;
  // The picture's rows count from the bottom and the surface's from the top, so the last row is
  // copied first.
  for (int y = screen.height() - 1; y >= 0; --y, row += surface->pitch) {
    SDL_ConvertPixels(screen.width(), 1, SDL_PIXELFORMAT_RGB888, screen.row(y),
                      screen.width() * sizeof(Pixel), surface->format->format, row, surface->pitch);
  }
  SDL_UpdateWindowSurface(_window);
}

}  // namespace qx
