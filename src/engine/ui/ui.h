// The interface as a whole: it lays out and draws the canvases and hands them the player's input.
// A service of the stage: `Service<Ui>()`.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/app/overlay.h"
#include "engine/base/signal.h"
#include "engine/ui/pointer_router.h"

namespace qx {

class App;
class Canvas;
class InputField;
class RectTransform;
struct Look;

// The pointer itself, whatever it is over and whether or not input is switched on.
struct PointerState {
  Vec2 position;  // screen pixels
  bool isDown = false;
  bool wentDown = false;  // in this frame
  bool wentUp = false;
};

class Ui : public Overlay {
 public:
  // Lies over the app's world from now on. Its end clears the stage, whose widgets need it.
  explicit Ui(App& app);
  ~Ui() override;

  Vec2 screenSize() const { return _screenSize; }

  // While it is off no widget hears of the pointer or the keys. The back key is still reported.
  bool inputEnabled() const { return _inputEnabled; }
  void SetInputEnabled(bool enabled) { _inputEnabled = enabled; }

  const PointerState& pointer() const { return _pointer; }
  // True during the frame in which the back key went down.
  bool backPressed() const { return _backPressed; }
  // The same, once: a screen that closes on it leaves it to nothing else of the frame, a screen
  // that its closing opens among them.
  bool TakeBackPress() { return std::exchange(_backPressed, false); }

  // The topmost node that takes the pointer at this pixel, or null.
  Node* HitTest(Vec2 pixel) const;

  // Lays out now everything that waits for the frame's end.
  void UpdateLayout();

  // The field that takes the keys, or null.
  InputField* focus() const;
  void SetFocus(InputField* field);

  // A button or toggle was clicked, and names this sound.
  Signal<const std::string&> onClickSound;

  bool HandleInput(const InputEvent& event) override;
  void Layout(Vec2 screenSize) override;
  void Draw(DrawList& list) override;

 private:
  friend class Canvas;
  friend class RectTransform;

  void AddCanvas(Canvas& canvas);
  void QueueLayout(RectTransform& rect);
  bool HandlePointer(const InputEvent& event);
  // The canvases that are sorted on their own, from back to front.
  std::vector<Canvas*> Layers() const;
  static bool IsLeftOut(RectTransform& rect, const Node& layer);
  static bool BlocksPointer(RectTransform& rect);
  static Node* HitTest(Node& node, const Node& layer, Vec2 pixel);
  static void DrawWidgets(DrawList& list, RectTransform& rect, Look look);
  static void Draw(DrawList& list, Node& node, const Node& layer, Look look);

  App& _app;
  Vec2 _screenSize;
  std::vector<Handle<Canvas>> _canvases;
  std::vector<Handle<RectTransform>> _layoutQueue;
  bool _layingOut = false;

  PointerRouter _router;
  PointerState _pointer;
  Handle<InputField> _focus;
  bool _inputEnabled = true;
  bool _backPressed = false;
};

}  // namespace qx
