// One running client: its window, or none, its stage, and the engine's services, of which the app
// itself is one. A frame is input, update, late update, layout and, with a window, drawing.
#pragma once

#include <memory>
#include <string>

#include "engine/app/input_event.h"
#include "engine/base/signal.h"
#include "engine/render/sprite.h"

namespace qx {

class Clock;
class Overlay;
class Stage;

struct AppOptions {
  std::string title;
  bool window = false;  // without one, nothing is rasterised unless a picture is asked for
  Vec2Int size{540, 960};
  std::string contentFolder;  // default: "content" beside the program
  std::string settingsFile;   // default: the settings are not kept
  std::uint64_t seed = 0;     // of the stage's `Random`
  Clock* clock = nullptr;     // default: the system's
};

class App {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60;

  explicit App(const AppOptions& options = {});
  ~App();

  Stage& stage() const;
  const std::string& contentFolder() const;
  Vec2 screenSize() const;

  // The interface above the world. The caller keeps it alive.
  void SetOverlay(Overlay* overlay) { _overlay = overlay; }

  // For the next frame, exactly as if the window had reported it.
  void Post(InputEvent event);
  // One frame. While the app is paused no time passes and input is dropped.
  void Step(float seconds = kFrameSeconds);
  // Steps in real time until the app quits.
  void Run();

  bool paused() const { return _paused; }
  void SetPaused(bool paused);
  // Ends `Run`. Behaviours are told at the end of the frame.
  void Quit() { _quitting = true; }
  bool quitting() const { return _quitting; }

  // Without a window only; a window's size is the player's choice.
  void Resize(Vec2Int size);

  // What the screen would show now.
  Bitmap Capture();
  void SaveScreenshot(const std::string& pngPath);
  Sprite BlurredScreen(int height, Color tint = Color::White());

  // Before each frame, also while the app is paused.
  Signal<> onStep;
  // What the interface did not take, such as a press on the world.
  Signal<const InputEvent&> onUnhandledInput;

 private:
  struct Parts;

  void PollWindow();
  void DeliverInput();
  void LayOut();
  void FillDrawList();
  void Present();

  std::unique_ptr<Parts> _parts;
  Overlay* _overlay = nullptr;
  bool _paused = false;
  bool _quitting = false;
  bool _quitAnnounced = false;
};

}  // namespace qx
