// What the tower and the defender info popups share: the pulse with which a changed value shows
// itself after an upgrade, and the question that sends a player short of gold to the shop.
#pragma once

#include "engine/base/handle.h"
#include "engine/base/types.h"
#include "profile/profile_extension.h"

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

// Asks the server for the next level of `profile`, which the popup has seen to be paid for.
// `upgrading` holds until the answer, which reaches `answered` while the popup lives.
template <class Popup, class Profile>
void SendUpgrade(Contexts& contexts, Popup& popup, const Ref<Profile>& profile, bool& upgrading,
                 void (Popup::*answered)(const Ref<Profile>&, bool)) {
  upgrading = true;
  const Handle<Popup> self(&popup);
  ProfileExtension::Upgrade(contexts, profile, [self, profile, answered](bool success) {
    if (self) {
      ((*self).*answered)(profile, success);
    }
  });
}

// The answer, for a popup that still shows that profile: a refused upgrade has changed nothing
// and earns no celebration, so it only refreshes; a done one also tells `onUpgrade`.
void EndUpgrade(bool& upgrading, bool success, const std::function<void(bool)>& refresh,
                const Action& onUpgrade);

}  // namespace InfoPopupSteps
}  // namespace qx
