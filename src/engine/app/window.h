// The resizable portrait window. Its screen is the centred part that the game gets: all of it,
// unless it is wider than 3:4.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/app/input_event.h"

struct SDL_Window;
union SDL_Event;

namespace qx {

class Bitmap;

class Window {
 public:
  // What happened since the last look.
  struct News {
    std::vector<InputEvent> input;
    std::optional<bool> minimised;
    bool closed = false;
  };

  // As large as `size`, where the display has room. Throws when there is no display.
  Window(const std::string& title, Vec2Int size);

  // Whether the environment names a display, or a video driver, to open a window on.
  static bool DisplayNamed();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  News Poll();
  Vec2Int screenSize() const;
  void Present(const Bitmap& screen);

 private:
  Vec2Int size() const;
  Vec2 ToScreen(int x, int y) const;
  std::optional<InputEvent> Translate(const SDL_Event& event) const;

  SDL_Window* _window = nullptr;
};

}  // namespace qx
