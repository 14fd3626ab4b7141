/*
 * Sorts the canvases into layers and walks each layer's tree of nodes to draw it and to find what
 * lies under the pointer. Drawing goes from back to front with a node before its children; the hit
 * test takes the same layers and children in reverse, so what was drawn last is hit first. Input
 * updates the pointer's state and goes on to the router or to the focused field. Layout then works
 * off the queue of rectangles and clears the flags that last one frame, so these must be read
 * between the input and Layout.
 */
#include "engine/ui/ui.h"

#include <algorithm>

#include "engine/app/app.h"
#include "engine/render/draw_list.h"
#include "engine/scene/stage.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"

namespace qx {
namespace {

// Of the screen's height.
constexpr float kDragThreshold = 0.01f;
// Listeners of sizes may ask for further rounds. What is left then waits for the next frame.
constexpr int kMaxLayoutRounds = 16;

// The search begins at the parent, so that it does not find this canvas itself. One stopped canvas
// on the way up hides all that are nested in it.
bool IsShown(const Canvas& canvas) {
  const Canvas* outer = canvas.node().parent()->GetInParents<Canvas>();
  return canvas.isRunning() && (!outer || IsShown(*outer));
}

// A canvas that is sorted apart still fades with the groups around it.
Look LookAround(const Node& node) {
  Look look;
  // Starts above the node, because Draw restyles the node itself.
  for (const Node* above = node.parent(); above; above = above->parent()) {
    if (const auto* group = above->Get<CanvasGroup>(); group && group->enabled()) {
      group->Restyle(look);
    }
  }
  return look;
}

}  // namespace

Ui::Ui(App& app) : _app(app), _screenSize(app.screenSize()) {
  app.stage().Provide(*this);
  app.SetOverlay(this);
}

// The stage is cleared here, before the members go, so widgets that end with it can still reach
// the focus and the queues.
Ui::~Ui() {
  _app.stage().Clear();
  _app.SetOverlay(nullptr);
}

void Ui::AddCanvas(Canvas& canvas) {
  // Drops the handles whose canvases are gone. The rest stay in order of creation, on which Layers
  // relies.
  std::erase(_canvases, nullptr);
  _canvases.push_back(&canvas);
}

// Of two with the same order the one created later is nearer.
std::vector<Canvas*> Ui::Layers() const {
  const auto isBehind = [](const Canvas* a, const Canvas* b) {
    return a->sortOrder.value_or(0) < b->sortOrder.value_or(0);
  };
  std::vector<Canvas*> layers;
  for (const Handle<Canvas>& handle : _canvases) {
    // A nested canvas without an order of its own is no layer: it is drawn within the tree of the
    // canvas around it.
    if (Canvas* canvas = handle.get();
        canvas && IsShown(*canvas) && (canvas->sortOrder || canvas->isRoot())) {
      // upper_bound inserts behind equal orders: canvases created with orders 0, 5, 0 come out as
      // first, third, second.
      layers.insert(std::upper_bound(layers.begin(), layers.end(), canvas, isBehind), canvas);
    }
  }
  return layers;
}

// A nested canvas with its own order is a layer already and would be drawn twice. The layer's own
// node is exempt, or a sorted canvas would leave out itself.
bool Ui::IsLeftOut(RectTransform& rect, const Node& layer) {
  const Canvas* canvas = rect.parts().canvas;
  return canvas && &rect.node() != &layer && (!canvas->enabled() || canvas->sortOrder);
}

void Ui::QueueLayout(RectTransform& rect) {
  _layoutQueue.push_back(&rect);
}

void Ui::UpdateLayout() {
  // A call from within a layout returns at once; the next round of the outer call takes what was
  // queued meanwhile.
  if (std::exchange(_layingOut, true)) {
    return;
  }
  for (int round = 0; round < kMaxLayoutRounds && !_layoutQueue.empty(); ++round) {
    // The queue is swapped out first, so that rectangles queued during the round do not disturb
    // the loop.
    for (const Handle<RectTransform>& rect : std::exchange(_layoutQueue, {})) {
      if (rect) {
        rect->_queued = false;
        // An error that escaped here would leave `_layingOut` set, and no later layout would run.
        Guarded("Layout", [&] { rect->UpdateLayout(); });
      }
    }
  }
  _layingOut = false;
}

void Ui::Layout(Vec2 screenSize) {
  if (std::exchange(_screenSize, screenSize) != screenSize) {
    // Runs over a copy, since fitting a canvas may lead to new ones being added.
    for (const Handle<Canvas>& canvas : std::vector(_canvases)) {
      if (canvas) {
        canvas->FitScreen();
      }
    }
  }
  if (!_inputEnabled) {
    _router.Cancel();
  }
  UpdateLayout();
  _pointer.wentDown = _pointer.wentUp = _backPressed = false;
}

void Ui::Draw(DrawList& list) {
  for (const Canvas* canvas : Layers()) {
    Draw(list, canvas->node(), canvas->node(), LookAround(canvas->node()));
  }
}

void Ui::DrawWidgets(DrawList& list, RectTransform& rect, Look look) {
  // Changes only this function's copy. `toScreen` already leads all the way to the screen, so
  // children that inherited the product would be transformed twice.
  look.onScreen = look.onScreen * rect.toScreen();
  for (Widget* widget : rect.parts().widgets) {
    if (widget->enabled()) {
      widget->Draw(list, look);
    }
  }
}

void Ui::Draw(DrawList& list, Node& node, const Node& layer, Look look) {
  RectTransform* rect = RectTransform::Of(node);
  const bool clips = rect && rect->clip;
  if (rect) {
    // Only a rectangle that clips may be skipped for lying outside: the children of others can
    // stick out of it.
    if (IsLeftOut(*rect, layer) || (clips && !rect->screenRect().Overlaps(list.clip()))) {
      return;
    }
    // All widgets restyle before the first one draws, so their order on the node does not decide
    // which of them a tint reaches.
    for (const Widget* widget : rect->parts().widgets) {
      if (widget->enabled()) {
        widget->Restyle(look);
      }
    }
    if (look.tint.a <= 0) {
      return;
    }
    DrawWidgets(list, *rect, look);
  }
  const Renderer* renderer = rect ? rect->parts().renderer : node.Get<Renderer>();
  if (renderer && renderer->enabled()) {
    // Only the offset and the x scale of the look reach a renderer.
    renderer->Draw(list, {look.onScreen.origin, look.onScreen.right.x}, look.tint.a);
  }
  if (clips) {
    // Pushed after the node's own widgets, so it clips the children alone. The clip is the
    // bounding box of the transformed rectangle.
    list.PushClip((look.onScreen * Affine2::Onto(rect->screenRect())).bounds());
  }
  for (const auto& child : node.children()) {
    if (child->activeSelf()) {
      Draw(list, *child, layer, look);
    }
  }
  if (clips) {
    list.PopClip();
  }
}

Node* Ui::HitTest(Vec2 pixel) const {
  const std::vector<Canvas*> layers = Layers();
  for (auto canvas = layers.rbegin(); canvas != layers.rend(); ++canvas) {
    if (Node* hit = HitTest((*canvas)->node(), (*canvas)->node(), pixel)) {
      return hit;
    }
  }
  return nullptr;
}

Node* Ui::HitTest(Node& node, const Node& layer, Vec2 pixel) {
  RectTransform* rect = RectTransform::Of(node);
  const bool inside = rect && rect->rect().Contains(rect->ScreenToLocal(pixel));
  if (rect) {
    const CanvasGroup* group = rect->parts().group;
    if (IsLeftOut(*rect, layer) || (rect->clip && !inside) || (group && group->ignoresPointer)) {
      return nullptr;
    }
  }
  // Children are tried before the node, and even when the pixel is outside it, as they lie over it
  // and may stick out.
  for (auto child = node.children().rbegin(); child != node.children().rend(); ++child) {
    if (Node* hit = (*child)->activeSelf() ? HitTest(**child, layer, pixel) : nullptr) {
      return hit;
    }
  }
  return inside && BlocksPointer(*rect) ? &node : nullptr;
}

bool Ui::BlocksPointer(RectTransform& rect) {
  const RectTransform::Parts& parts = rect.parts();
  // A set `blocksPointer` decides by itself; otherwise one enabled handler or solid widget is
  // enough.
  return rect.blocksPointer.value_or(
      std::any_of(parts.handlers.begin(), parts.handlers.end(),
                  [](const Behaviour* handler) { return handler->enabled(); }) ||
      std::any_of(parts.widgets.begin(), parts.widgets.end(),
                  [](const Widget* widget) { return widget->enabled() && widget->isSolid(); }));
}

InputField* Ui::focus() const {
  return _focus.get();
}

void Ui::SetFocus(InputField* field) {
  // The focus changes before the old field ends its edit, so whoever asks for it meanwhile gets
  // the new one.
  const Handle<InputField> previous = std::exchange(_focus, field);
  if (previous && previous != field) {
    previous->EndEdit();
  }
}

bool Ui::HandleInput(const InputEvent& event) {
  switch (event.type) {
    case InputEvent::Type::Back:
      _backPressed = true;
      return false;
    case InputEvent::Type::Text:
    case InputEvent::Type::Key:
      return _focus && _inputEnabled &&
             Guarded(typeid(InputField), [&] { _focus->HandleKeys(event); });
    default:
      return HandlePointer(event);
  }
}

bool Ui::HandlePointer(const InputEvent& event) {
  const bool down = event.type == InputEvent::Type::PointerDown;
  const bool up = event.type == InputEvent::Type::PointerUp;
  // The flags add up over the events of a frame: a press and release within one frame leave
  // `isDown` false but both `wentDown` and `wentUp` true.
  _pointer = {event.position, down || (_pointer.isDown && !up), _pointer.wentDown || down,
              _pointer.wentUp || up};

  Node* hit = HitTest(event.position);
  if (!_inputEnabled) {
    _router.Cancel();
  } else if (down) {
    // A press elsewhere ends the edit before the pressed node hears of the press.
    if (_focus && PointerRouter::PressTarget(hit) != &_focus->node()) {
      SetFocus(nullptr);
    }
    _router.Press(event.position, hit);
  } else if (up) {
    _router.Release(event.position, hit);
  } else if (event.type == InputEvent::Type::Wheel) {
    _router.Wheel(event.wheel, hit);
  } else {
    // On a screen 1080 pixels high the threshold is 10.8 pixels.
    _router.Move(event.position, hit, kDragThreshold * _screenSize.y);
  }
  // A node under the pointer counts as a hit even while input is off.
  return hit != nullptr;
}

}  // namespace qx
