/*
 * Draws the war day's bonus, the fuel left and the duel battle, and also holds the short intro
 * popup of a new war. Both popups store the action given to Init and hand it to Dismiss from their
 * continue button. The first one redraws from the profile whenever the war changes.
 */
#include "social/clanwar/clan_war_info_popup.h"

#include "data/battle/lib_battle.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_clan.h"
#include "data/rest/clan_war_info.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/sprites_asset.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "social/clans/clan_extension.h"
#include "social/clanwar/clan_war_rules.h"
#include "ui/framework/localization_text.h"

namespace qx {

QX_BEHAVIOUR(ClanWarInfoPopup);
QX_FIELDS(ClanWarInfoPopup, ClanWarPopup, _closeButton, _continueButton, _duelIcon, _duelTitle,
          _duelDescription, _bonusText, _fuelIcons);

void ClanWarInfoPopup::OnCreate() {
  _closeButton->onClick.Connect(this, [this] { Dismiss(); });
  // Only this button passes the stored action on; the close button and OnBack dismiss without it.
  _continueButton->onClick.Connect(this, [this] { Dismiss(std::move(_onContinue)); });
}

void ClanWarInfoPopup::Init(Contexts& contexts, Action onContinue, bool showContinue) {
  PopupController::Init(contexts);
  _onContinue = std::move(onContinue);
  _continueButton->SetActive(showContinue);
  Fill();
  Show();
}

// The pushed value is ignored because Fill reads the war from the profile again. A null war is
// accepted and leaves the popup open.
void ClanWarInfoPopup::OnClanWarInfo(ProfileEntity&, const Ref<ClanWarInfo>&) {
  Fill();
}

void ClanWarInfoPopup::Fill() {
  const ProfileContext& profile = contexts().profile;
  const Ref<ClanWarInfo> war = ClanExtension::WarOf(profile);
  const LibraryData& library = LibraryOf(contexts());
  // Without a war the bonus of day 0 is shown. A multiplier of 1.5 for the day gives "+50%".
  const int day = war ? war->dayIndex : 0;
  _bonusText->SetText("+" + std::to_string(ClanWarRules::DayBonusPercent(*library.clan->war, day)) +
                      "%");
  const int fuel = ClanWarRules::FuelLeft(contexts());
  // With 2 fuel and four icons, icons 0 and 1 show and 2 and 3 hide. Fuel beyond the number of
  // icons is not visible.
  for (int i = 0; i < _fuelIcons.count(); ++i) {
    _fuelIcons[i]->SetActive(i < fuel);
  }
  // The bonus and the fuel are already drawn here, so a missing duel leaves just the duel's icon
  // and texts as they were.
  if (!war || war->duelBattleIndex < 0 || war->duelBattleIndex >= war->duelBattleIds.count()) {
    return;
  }
  if (const auto battle = library.GetBattle(war->duelBattleIds[war->duelBattleIndex])) {
    _duelIcon->SetSprite(SpritesAsset::GetSprite(battle->icon));
    _duelTitle->SetText(battle->title);
    _duelDescription->SetText(battle->description);
  }
}

QX_BEHAVIOUR(NewClanWarAnimPopup);
QX_FIELDS(NewClanWarAnimPopup, PopupController, _continueButton);

void NewClanWarAnimPopup::OnCreate() {
  // OnBack passes the same action, so the player moves on whichever way the intro is closed.
  _continueButton->onClick.Connect(this, [this] { Dismiss(std::move(_onEnd)); });
}

void NewClanWarAnimPopup::Init(Contexts& contexts, Action onEnd) {
  PopupController::Init(contexts);
  _onEnd = std::move(onEnd);
  Show();
}

}  // namespace qx
