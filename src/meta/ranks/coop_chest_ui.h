// The co-op key chest on the battle tab: the chest that co-op keys open, a bar of the keys towards
// the next one, and a badge with the chests that the keys pay for now. A tap opens the chest popup,
// which opens one chest or all of them.
#pragma once

#include "ecs/contexts.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/tween.h"

namespace qx {

class Animator;
class BadgeView;
class Button;
class ChestInfoPopup;
class Image;
class ProgressView;

class CoopChestUI : public Behaviour, public ICoopKeysListener {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts);
  void OnCoopKeys(ProfileEntity& entity, int value) override;
  void OnTap();
  // Counts the bar up by `change` keys, flashing the chest and the badge at each new chest.
  void OnCoopKeysChanged(int change);

  // What bar and badge show for the keys owned: never below nothing.
  struct Shown {
    int keys = 0;
    int chests = 0;
  };
  static Shown ShownFor(int keys, int chestKeysCost);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowKeys(int keys);
  void ChestAnimation();
  void BadgeAnimation();

  Handle<Button> _button;
  Handle<Image> _chestIcon, _chestIcon2;
  Handle<ProgressView> _progress;
  Handle<ChestInfoPopup> _chestInfo;
  Handle<BadgeView> _badge;
  OptionalHandle<Animator> _badgeAnimator;
  Handle<Image> _glow;

  Contexts* _contexts = nullptr;
  Tween _count, _chestFlash, _badgePulse;
};

}  // namespace qx
