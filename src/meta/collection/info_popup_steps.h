// What the tower and the defender info popups share: the pulse with which a changed value shows
// itself after an upgrade, and the question that sends a player short of gold to the shop.
#pragma once

#include "engine/base/handle.h"
#include "engine/base/types.h"

namespace qx {

class Node;
class PopupController;
class Tracked;
struct Contexts;

namespace InfoPopupSteps {

inline constexpr float kCardPulse = 0.4f;
inline constexpr float kRowPulse = 0.2f;
// Between the starts of two changed rows.
inline constexpr float kPulseStep = 0.1f;

// After `delay`, `target` swells and settles over `time`; then `action` runs and `window` shakes.
void Pulse(const Tracked* owner, Node& target, Node& window, Action action, float delay,
           float time);

// "Not enough gold": yes closes `popup`, runs `beforeShop` and opens the shop at its gold.
void AskForGold(Contexts& contexts, Handle<PopupController> popup, Action beforeShop);

}  // namespace InfoPopupSteps
}  // namespace qx
