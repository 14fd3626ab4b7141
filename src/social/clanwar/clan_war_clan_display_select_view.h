// The player's choice of defenders for the own airship: the owned ones below, the places above.
// A tap on an owned card shows the defender; its button places it.
#pragma once

#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class DefenceDefenderView;
class DefenderInfoPopup;
class DefenderSlotView;
class LocalizationText;
struct ClanWarDefender;
struct DefenderProfile;

// An owned defender of the choice: its card with the pieces towards the next level, and the button
// that places it, which a placed one does without.
class ClanWarDefenderPick : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, const Ref<DefenderProfile>& defender, bool placed, bool roomLeft,
            Action onShow, Action onPick);

 protected:
  void OnCreate() override;

 private:
  Handle<DefenceDefenderView> _card;
  Handle<Button> _pickButton;
  Handle<Node> _placedMark;
  Action _onPick;
};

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
  void ShowDefender(const Ref<DefenderProfile>& defender);

  Handle<Button> _closeButton, _setButton;
  List<Handle<DefenderSlotView>> _places;
  List<Handle<ClanWarDefenderPick>> _owned;
  Handle<DefenderInfoPopup> _defenderInfo;
  Handle<LocalizationText> _noDefendersText;
  List<std::int32_t> _picked;  // a defender id, or 0, for each place
  bool _sending = false;
};

}  // namespace qx
