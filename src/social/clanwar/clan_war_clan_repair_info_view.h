// The repair of the own destroyed airship: each repair, for a fuel or for gear, shortens the time
// that it stays destroyed.
#pragma once

#include "social/clanwar/clan_war_popup.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class Label;
class LocalizationText;
class RefreshTimerView;

class ClanWarClanRepairInfoView : public ClanWarPopup {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts);
  void OnBack() override { Dismiss(); }
  void OnClanWarInfo(ProfileEntity& entity, const Ref<ClanWarInfo>& value) override;

  void OnPurchaseForFuels();
  void OnPurchaseForGears();

 protected:
  void OnCreate() override;

 private:
  void Fill();
  // The own airship's end of destruction, or the zero date.
  DateTime DestroyedEnd() const;

  Handle<Button> _closeButton, _fuelButton, _gearButton;
  Handle<LocalizationText> _decreaseText, _middleText;
  Handle<Label> _blockText;
  Handle<RefreshTimerView> _timer;
  bool _sending = false;
};

}  // namespace qx
