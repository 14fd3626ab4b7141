// The small chest of the clan-war screens: its icon, how many, and a tap that shows it.
#pragma once

#include <functional>

#include "engine/ui/widget.h"

namespace qx {

class Button;
struct Contexts;
class Image;
class Label;
struct LibChest;

class ChestClanWarReward : public Widget {
 public:
  using ChestAction = std::function<void(const Ref<LibChest>&)>;

  void BindFields(FieldBinder& fields) override;

  // The count shows with `showCount`, or with `showAfter1` when there is more than one.
  void Init(Contexts& contexts, Ref<LibChest> chest, int count, bool showCount, bool showAfter1,
            ChestAction onClick);

  Handle<Image> icon;
  Handle<Label> countText;
  Handle<Button> button;

 protected:
  void OnCreate() override;

 private:
  ChestAction _onClick;
  Ref<LibChest> _chest;
};

}  // namespace qx
