/*
 * Shows the sound settings as they stand at each opening and writes every change back through
 * SoundSwitches at once. The surrender goes through the shared dialog, whose yes answer reaches
 * the network controller.
 */
#include "battle/view/hud/menu_popup.h"

#include "battle/core/rules.h"
#include "battle/net/network_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/battle/lib_battle.h"
#include "engine/ui/button.h"
#include "ui/framework/controls.h"
#include "ui/framework/sound_switches.h"
#include "ui/menu/tutorial_system.h"

namespace qx {

QX_BEHAVIOUR(MenuPopup);
QX_FIELDS(MenuPopup, PopupController, _closeButton, _surrenderButton, _musicToggle, _soundToggle);

void MenuPopup::OnCreate() {
  _closeButton->onClick.Connect(this, &MenuPopup::OnClose);
  _surrenderButton->onClick.Connect(this, &MenuPopup::OnSurrender);
  _musicToggle->onValueChanged.Connect(this, &MenuPopup::OnMusic);
  _soundToggle->onValueChanged.Connect(this, &MenuPopup::OnSound);
}

void MenuPopup::Init(Contexts& contexts) {
  PopupController::Init(contexts);
  // OnSurrender does not check these conditions itself: here they hide the button, and
  // BattleUI::OnBack tests them before it calls.
  _surrenderButton->SetActive(!TutorialSystem::IsTutorial() &&
                              IsPvpLike(Rules::Battle(contexts).type));
  _musicToggle->SetIsOn(SoundSwitches::MusicOn(contexts));
  _soundToggle->SetIsOn(SoundSwitches::SoundOn(contexts));
  Show();
}

// The outcome comes back from the server like any other end of a battle.
void MenuPopup::OnSurrender() {
  // The answer may come after this menu has closed, so the callback captures the contexts and not
  // the popup. The contexts must outlive the dialog.
  Contexts& shared = contexts();
  SharedUI().dialog->Init(
      {},
      [&shared] {
        // Tested when the player answers, not when the question opens: without the player's health
        // in the contexts a yes sends nothing.
        if (shared.progress.hasPlayerHealth()) {
          shared.network.networkController().value->GiveUp();
        }
      },
      {}, "str_surrender_title", "str_surrender_body", "str_no", "str_yes", false);
  // A game killed or closed as the popup closes still gives the battle up.
  SharedUI().dialog->AcceptAtOnce();
}

void MenuPopup::OnMusic(bool on) {
  SoundSwitches::SetMusic(contexts(), on);
}

void MenuPopup::OnSound(bool on) {
  SoundSwitches::SetSound(contexts(), on);
}

void MenuPopup::OnClose() {
  Dismiss();
}

}  // namespace qx
