#include "ui/menu/tutorial_highlight.h"

#include "ecs/contexts.h"
#include "engine/ui/button.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/transform_extensions.h"
#include "ui/menu/tutorial_system.h"

namespace qx {
namespace {

// Between the control and the frame around it, and between the control and the text.
constexpr float kFrameMargin = 16;
constexpr float kTextGap = 40;
// Where the text goes without a control: below the opponent's panel.
constexpr float kTextTopInset = 440;

void Place(RectTransform& shade, Vec2 min, Vec2 max) {
  shade.SetAnchors({0, 0}, {0, 0});
  shade.SetPivot({0, 0});
  shade.SetAnchoredPosition(min);
  shade.SetSize({std::max(max.x - min.x, 0.0f), std::max(max.y - min.y, 0.0f)});
}

}  // namespace

QX_BEHAVIOUR(TutorialHighlight);
QX_FIELDS(TutorialHighlight, PopupController, _topShade, _bottomShade, _leftShade, _rightShade,
          _frame, _textPanel, _text, _skipButton);

void TutorialHighlight::OnCreate() {
  _skipButton->onClick.Connect(this, [] { TutorialSystem::SkipTutorials(); });
}

void TutorialHighlight::Init(Contexts& contexts, std::string_view path, std::int32_t text,
                             Mode mode) {
  PopupController::Init(contexts);
  Release();
  _path = path;
  _mode = mode;
  _textPanel->SetActive(text != 0);
  if (text != 0) {
    _text->SetText(text);
  }
  for (RectTransform* shade : {&*_topShade, &*_bottomShade, &*_leftShade, &*_rightShade}) {
    shade->SetActive(mode == Mode::Control);
  }
  Follow(FindElement(_path));
  Show();
}

void TutorialHighlight::Close() {
  Release();
  if (isOpen() && !isClosing()) {
    Hide({}, /*disable=*/true, /*tutorialEvent=*/false);
  }
}

void TutorialHighlight::CloseNow() {
  Release();
  Kill();
  SetActive(false);
}

Node* TutorialHighlight::FindElement(std::string_view path) {
  if (path.empty()) {
    return nullptr;
  }
  Node* element = TransformExtensions::FindChildByPath(nullptr, path);
  return element && element->activeInTree() ? element : nullptr;
}

// Controls move, and may come later than the step: a grade-up button shows with the first tower.
void TutorialHighlight::OnLateUpdate() {
  if (isOpen() && !isClosing()) {
    Follow(_target ? &_target->node() : FindElement(_path));
  }
}

void TutorialHighlight::OnDisable() {
  Release();
  PopupController::OnDisable();
}

void TutorialHighlight::Follow(Node* element) {
  RectTransform& own = node().Require<RectTransform>();
  const Rect room = own.rect();
  RectTransform* target = element ? element->Get<RectTransform>() : nullptr;
  // Without the element the whole screen is covered but the skip button.
  const Rect hole =
      target ? target->RectIn(own) : Rect{room.center().x, room.max().y - kTextTopInset, 0, 0};
  Cover({hole.x - room.x, hole.y - room.y, hole.width, hole.height});
  _frame->SetActive(target != nullptr);
  PlaceText(hole);
  if (_mode == Mode::Control && element && !_target) {
    if (Button* button = element->Get<Button>()) {
      _target = button;
      button->onClick.Connect(this, &TutorialHighlight::OnUsed);
    }
  }
}

// `hole` is measured from the lower left corner.
void TutorialHighlight::Cover(const Rect& hole) {
  const Vec2 size = node().Require<RectTransform>().rect().size();
  const Vec2 low = hole.min();
  const Vec2 high = hole.max();
  Place(*_bottomShade, {0, 0}, {size.x, low.y});
  Place(*_topShade, {0, high.y}, size);
  Place(*_leftShade, {0, low.y}, {low.x, high.y});
  Place(*_rightShade, {high.x, low.y}, {size.x, high.y});
  Place(*_frame, low - Vec2{kFrameMargin, kFrameMargin}, high + Vec2{kFrameMargin, kFrameMargin});
}

// Above a control in the lower half of the screen, below one in the upper half.
void TutorialHighlight::PlaceText(const Rect& hole) {
  RectTransform& panel = *_textPanel;
  const Rect room = node().Require<RectTransform>().rect();
  const bool above = hole.center().y < room.center().y;
  panel.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  panel.SetPivot({0.5f, above ? 0.0f : 1.0f});
  const float y = above ? hole.max().y + kTextGap : hole.min().y - kTextGap;
  panel.SetAnchoredPosition({0, y - room.center().y});
}

void TutorialHighlight::Release() {
  if (Button* button = _target.get()) {
    button->onClick.Disconnect(this);
  }
  _target = nullptr;
}

void TutorialHighlight::OnUsed() {
  contexts().global.SetTutorialHighlightEnd(true);
  Close();
}

}  // namespace qx
