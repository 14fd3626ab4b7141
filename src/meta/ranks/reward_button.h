// The rows of the rank track's steps.
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

class Button;
class RewardViewItem;

// One row of a step: the free or the paid reward.
class RewardButton : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  // What the row shows: taken, open to claim, or neither.
  void Show(bool taken, bool claimable);

  Handle<Button> button;
  Handle<Node> takeIcon;
  Handle<Node> lockIcon;
  Handle<Node> takeGlow;
  Handle<RewardViewItem> rewardView;
};

}  // namespace qx
