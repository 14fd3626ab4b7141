/*
 * Fills a progress bar, a counter badge and a line of statistics from the values handed in. The
 * bar does the most: it turns a current and a maximum value into a fraction from 0 to 1, which
 * drives the fill, its colour, the glow and the marker for a full bar. Optional parts that a
 * template leaves out are skipped.
 */
#include "ui/framework/status_views.h"

#include "engine/math/scalar.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "ui/framework/localization_text.h"

namespace qx {
namespace {

// Nearer to an end, the glow would stick out of the bar.
constexpr float kGlowFrom = 0.1f;
constexpr float kGlowTo = 0.9f;

// 3 of 4 gives 0.75, and 5 of 4 gives 1. The first test also catches 5 of 0; only 0 of 0 or less
// reaches the check that avoids a division by zero. With a negative maximum, any current value
// from 0 up counts as full.
float FractionOf(float current, float max) {
  if (current > max) {
    return 1;
  }
  return max == 0 ? 0 : Clamp01(current / max);
}

// Fractions are cut off, not rounded: 7.9 of 10 reads "7/10", and with a maximum of -1 just "7".
std::string CountText(float current, float max) {
  return Format(max >= 0 ? "{0}/{1}" : "{0}", TruncToInt(current), TruncToInt(max));
}

}  // namespace

QX_BEHAVIOUR(ProgressView);
QX_FIELDS(ProgressView, Widget, count, _back, _glow, _up, fullColor, notFullColor, fillImage,
          _elements);

void ProgressView::PgogressElements::BindFields(FieldBinder& fields) {
  QX_BIND(fields, value, elementObject);
}

void ProgressView::Set(float current, float max, bool showMax) {
  for (const PgogressElements& element : _elements) {
    element.elementObject->SetActive(element.value == max);
  }
  if (count) {
    count->SetText(showMax ? Localize("str_max") : CountText(current, max));
  }
  const float fraction = showMax ? 1 : FractionOf(current, max);
  ShowFraction(fraction);
  // At the highest level the bar is drawn full, yet this marker stays hidden.
  if (_up) {
    _up->SetActive(!showMax && fraction >= 1);
  }
}

void ProgressView::ShowFraction(float fraction) {
  if (fillImage) {
    fillImage->SetFillAmount(fraction);
    fillImage->SetColor(fraction < 1 ? notFullColor : fullColor);
  }
  if (_glow) {
    // Anchored there, it stays at the fill's edge when a layout gives the bar its width later.
    const RectTransform& back = _back ? *_back : transform();
    // Anchors are fractions of the parent, so they serve only when the glow lies directly in the
    // bar. Otherwise its place is worked out from the present width: 0.25 of 200 puts it at 50.
    if (_glow->parentRect() == &back) {
      _glow->SetAnchors({fraction, 0.5f}, {fraction, 0.5f});
    } else {
      _glow->SetAnchoredPosition({fraction * back.width(), 0});
    }
    _glow->SetActive(fraction > kGlowFrom && fraction < kGlowTo);
  }
}

QX_BEHAVIOUR(BadgeView);
QX_FIELDS(BadgeView, Widget, _countText);

void BadgeView::Set(int count) {
  SetActive(count > 0);
  if (count > 0 && _countText) {
    _countText->SetNumber(count);
  }
}

QX_BEHAVIOUR(StatFriendView);
QX_FIELDS(StatFriendView, Widget, _title, _count);

void StatFriendView::Init(std::string_view newTitle, std::string_view newCount) {
  _title->SetText(newTitle);
  _count->SetText(newCount);
}

}  // namespace qx
