/*
 * Builds the engine's services, provides them to the stage and drives the frames. Run paces Step
 * in real time; Step polls the window and the network, then delivers input, updates the stage,
 * lays out and draws. Input from the window passes through Post into the same queue as input from
 * callers. FillDrawList gathers the world and the overlay into one list, from which Present,
 * Capture and BlurredScreen each make their picture.
 */
#include "engine/app/app.h"

#include <SDL.h>

#include "engine/app/heap_pages.h"
#include "engine/app/overlay.h"
#include "engine/app/window.h"
#include "engine/assets/template_library.h"
#include "engine/audio/audio_device.h"
#include "engine/device/device.h"
#include "engine/math/random.h"
#include "engine/net/http_client.h"
#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/render/snapshot.h"
#include "engine/render/world.h"
#include "engine/scene/stage.h"
#include "engine/storage/disk_room.h"
#include "engine/storage/files.h"
#include "engine/storage/settings.h"
#include "engine/time/clock.h"

namespace qx {
namespace {

constexpr Color kBackgroundWithoutCamera = Color::Rgb(0x0e1736);
// After a stall the game goes on from where it was, and does not leap.
constexpr double kLongestStep = 1.0 / 3;

std::unique_ptr<Device> CreateDevice(bool hasWindow) {
  if (hasWindow) {
    return std::make_unique<DesktopDevice>();
  }
  return std::make_unique<HeadlessDevice>();
}

}  // namespace

// The order of the members matters: `settings` takes the address of `diskRoom`, and `audio` and
// `sprites` read `content`. `stage` comes after the services, so it is destroyed before them.
struct App::Parts {
  explicit Parts(const AppOptions& options)
      : window(options.window ? std::make_unique<Window>(options.title, options.size) : nullptr),
        content(options.contentFolder.empty() ? Files::ProgramFolder() + "/content"
                                              : options.contentFolder),
        settings(options.settingsFile.empty() ? Settings()
                                              : Settings(options.settingsFile, &diskRoom)),
        random(options.seed),
        device(CreateDevice(options.window)),
        audio(content + "/sounds", window ? AudioOutput::Speakers : AudioOutput::Silent),
        sprites(content + "/art") {
    templates.AddFolder(content + "/templates");
  }

  std::unique_ptr<Window> window;
  std::string content;
  SystemClock systemClock;
  DiskRoom diskRoom;
  Settings settings;
  Random random;
  std::unique_ptr<Device> device;
  AudioDevice audio;
  HttpClient http;
  SpriteLibrary sprites;
  TemplateLibrary templates;
  World world;
  Stage stage;

  std::vector<InputEvent> input;
  DrawList list;
  Painter painter;
  Bitmap frame;
};

App::App(const AppOptions& options) : _parts(std::make_unique<Parts>(options)) {
  Stage& stage = _parts->stage;
  stage.Provide(*this);
  stage.Provide<Clock>(options.clock ? *options.clock : _parts->systemClock);
  stage.Provide(_parts->diskRoom);
  stage.Provide(_parts->settings);
  stage.Provide(_parts->random);
  stage.Provide(*_parts->device);
  stage.Provide(_parts->audio);
  stage.Provide(_parts->http);
  stage.Provide(_parts->sprites);
  stage.Provide(_parts->templates);
  // Provided a second time under its base type, for those who ask for a TemplateSource and not for
  // the library.
  stage.Provide<TemplateSource>(_parts->templates);
  stage.Provide(_parts->world);
  // The window has the last word on the size, which may differ from the one asked for.
  Resize(_parts->window ? _parts->window->screenSize() : options.size);
}

App::~App() {
  // Done while the app and all its parts still exist, so that what the stage takes down can still
  // reach the services.
  stage().Clear();
}

Stage& App::stage() const {
  return _parts->stage;
}

const std::string& App::contentFolder() const {
  return _parts->content;
}

Vec2 App::screenSize() const {
  return _parts->world.screenSize();
}

void App::Resize(Vec2Int size) {
  _parts->world.SetScreenSize(Vec2(size.x, size.y));
}

void App::Post(InputEvent event) {
  if (!_paused) {
    _parts->input.push_back(std::move(event));
  }
}

void App::Step(float seconds) {
  if (_parts->window) {
    PollWindow();
  }
  // From here to the poll of the network, everything also runs while the app is paused.
  HeapPages::Follow();
  onStep.Emit();
  _parts->http.Poll();
  if (!_paused) {
    DeliverInput();
    stage().Update(seconds);
    stage().LateUpdate();
    LayOut();
    if (_parts->window) {
      Guarded("Drawing", [this] { Present(); });
    }
    stage().EndFrame();
  }
  // Announced once, also while paused. Run waits for the announcement and not for `_quitting`, so
  // behaviours have been told before it returns.
  if (_quitting && !std::exchange(_quitAnnounced, true)) {
    stage().NotifyAppQuit();
  }
}

void App::Run() {
  // Set one frame back, so that the first step gets about a sixtieth of a second and not zero.
  double last = MonotonicSeconds() - kFrameSeconds;
  double due = last;
  while (!_quitAnnounced) {
    const double now = MonotonicSeconds();
    Step(static_cast<float>(std::min(now - std::exchange(last, now), kLongestStep)));
    // Counting from when the frame was due keeps the rate exact, though sleeps are not.
    due = std::max(due + kFrameSeconds, now);
    // After a late frame `due` is `now`, so no rush of frames makes up for the loss. The wait must
    // not be negative: SDL_Delay takes an unsigned number, and -1 would be weeks.
    SDL_Delay(std::max(TruncToInt((due - MonotonicSeconds()) * 1000), 0));
  }
}

void App::SetPaused(bool paused) {
  if (std::exchange(_paused, paused) != paused) {
    stage().NotifyAppPause(paused);
    // Saved after the behaviours were told, so that settings they change in response are kept too.
    _parts->settings.Save();
  }
}

void App::PollWindow() {
  Window::News news = _parts->window->Poll();
  Resize(_parts->window->screenSize());
  // Comes before the input is posted: what arrives together with minimising is dropped, and what
  // arrives with restoring is kept.
  if (news.minimised) {
    SetPaused(*news.minimised);
  }
  for (InputEvent& event : news.input) {
    Post(std::move(event));
  }
  // Added to the flag, so that a poll without news does not withdraw an earlier Quit.
  _quitting |= news.closed;
}

void App::DeliverInput() {
  // The queue is emptied before the first handler runs. An event that a handler posts waits for
  // the next frame and does not disturb the loop.
  for (const InputEvent& event : std::exchange(_parts->input, {})) {
    Guarded("Input", [&] {
      if (!_overlay || !_overlay->HandleInput(event)) {
        onUnhandledInput.Emit(event);
      }
    });
  }
}

void App::LayOut() {
  if (_overlay) {
    Guarded("Layout", [this] { _overlay->Layout(screenSize()); });
  }
}

void App::FillDrawList() {
  DrawList& list = _parts->list;
  const Camera* camera = _parts->world.camera();
  list.Reset(screenSize());
  // The background is made opaque because Present reuses its bitmap, where the previous frame
  // would otherwise show through.
  list.AddRect(list.clip(), {},
               camera ? camera->background.WithAlpha(1) : kBackgroundWithoutCamera);
  _parts->world.Draw(list);
  if (_overlay) {
    _overlay->Draw(list);
  }
}

void App::Present() {
  Bitmap& frame = _parts->frame;
  if (frame.size() != screenSize()) {
    frame = Bitmap(RoundToInt(screenSize().x), RoundToInt(screenSize().y));
  }
  FillDrawList();
  _parts->painter.PaintFrame(_parts->list, frame);
  _parts->window->Present(frame);
}

Bitmap App::Capture() {
  // May be called between frames, so the overlay is laid out afresh for the current size.
  LayOut();
  FillDrawList();
  Bitmap picture(RoundToInt(screenSize().x), RoundToInt(screenSize().y));
  _parts->painter.PaintStill(_parts->list, picture);
  return picture;
}

void App::SaveScreenshot(const std::string& pngPath) {
  Capture().SavePng(pngPath);
}

Sprite App::BlurredScreen(int height, Color tint) {
  // Without a layout of its own, this shows the overlay as it was last laid out.
  FillDrawList();
  return BlurredSnapshot(_parts->list, height, tint);
}

}  // namespace qx
