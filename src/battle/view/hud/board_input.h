// Lies over the whole battle screen below the HUD, and hands the pointer's presses and drags over
// the board to the rules' drag input, through the camera that shows the world.
#pragma once

#include <memory>

#include "engine/ui/pointer.h"
#include "engine/ui/widget.h"

namespace qx {

class DnDController;

class BoardInput : public Widget, public IPointerHandler, public IDragHandler {
 public:
  BoardInput();
  ~BoardInput() override;

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnCancel(const PointerEvent& event) override;
  void OnInitializePotentialDrag(PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  std::unique_ptr<DnDController> _dnd;
};

}  // namespace qx
