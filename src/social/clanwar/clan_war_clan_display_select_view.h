// The player's choice of defenders for the own airship: the owned ones below, the places above.
#pragma once

#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class DefenderSlotView;
class LocalizationText;
struct ClanWarDefender;

class ClanWarClanDisplaySelectView : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts);
  void OnBack() override { Dismiss(); }

  // Sends the places, empty ones as 0, unless all are empty.
  void ChekAndSet();

 protected:
  void OnCreate() override;

 private:
  void Redraw();
  void Pick(int id);
  void Unpick(int place);

  Handle<Button> _closeButton, _setButton;
  List<Handle<DefenderSlotView>> _places;
  List<Handle<DefenderSlotView>> _owned;
  Handle<LocalizationText> _noDefendersText;
  List<std::int32_t> _picked;  // a defender id, or 0, for each place
  bool _sending = false;
};

}  // namespace qx
