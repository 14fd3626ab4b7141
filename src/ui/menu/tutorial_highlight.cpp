#include "ui/menu/tutorial_highlight.h"

#include "ecs/contexts.h"
#include "engine/math/scalar.h"
#include "engine/ui/button.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/transform_extensions.h"
#include "ui/menu/tutorial_system.h"

namespace qx {
namespace {

// Between the control and the frame around it, and between the control and the text.
constexpr float kFrameMargin = 16;
constexpr float kTextGap = 40;
// Between the text and the screen's edges. Without a control the text stands at the top, over the
// opponent's panel, so that both boards stay in sight.
constexpr float kScreenMargin = 16;
// The least width of the text beside a control; with less room on both sides it goes above or
// below the control.
constexpr float kLeastWidthBeside = 520;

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
  if (_textWidth <= 0) {
    _textWidth = _textPanel->sizeDelta().x;
  }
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
  const Rect hole = target ? target->RectIn(own) : Rect{room.center().x, room.max().y, 0, 0};
  Cover({hole.x - room.x, hole.y - room.y, hole.width, hole.height});
  _frame->SetActive(target != nullptr);
  if (target) {
    PlaceTextBy(hole);
  } else {
    PlaceTextAtTop();
  }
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

// Beside the control where a side leaves room enough, so that what lies above and below it stays in
// sight: the vital power beside the build and grade-up buttons. Else above a control in the lower
// half of the screen, below one in the upper half.
void TutorialHighlight::PlaceTextBy(const Rect& hole) {
  RectTransform& panel = *_textPanel;
  const Rect room = node().Require<RectTransform>().rect();
  panel.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  const float right = room.max().x - hole.max().x - kTextGap - kScreenMargin;
  const float left = hole.min().x - room.min().x - kTextGap - kScreenMargin;
  if (std::max(left, right) >= kLeastWidthBeside) {
    const bool onRight = right >= left;
    panel.SetWidth(std::min(_textWidth, onRight ? right : left));
    panel.SetPivot({onRight ? 0.0f : 1.0f, 0.5f});
    const float x = onRight ? hole.max().x + kTextGap : hole.min().x - kTextGap;
    // Its height is that of its last layout; it stays on the screen.
    const float half = panel.height() / 2;
    const float y = Clamp(hole.center().y, room.min().y + kScreenMargin + half,
                          room.max().y - kScreenMargin - half);
    panel.SetAnchoredPosition({x - room.center().x, y - room.center().y});
    return;
  }
  const bool above = hole.center().y < room.center().y;
  panel.SetWidth(_textWidth);
  panel.SetPivot({0.5f, above ? 0.0f : 1.0f});
  const float y = above ? hole.max().y + kTextGap : hole.min().y - kTextGap;
  panel.SetAnchoredPosition({0, y - room.center().y});
}

void TutorialHighlight::PlaceTextAtTop() {
  RectTransform& panel = *_textPanel;
  const Rect room = node().Require<RectTransform>().rect();
  panel.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  panel.SetWidth(_textWidth);
  panel.SetPivot({0.5f, 1.0f});
  panel.SetAnchoredPosition({0, room.max().y - kScreenMargin - room.center().y});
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
