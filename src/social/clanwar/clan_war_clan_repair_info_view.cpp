/*
 * Offers two ways to repair the own destroyed airship, by fuel or by gears, and shows the time
 * until the destruction ends by itself. Fill sets the timer and the buttons on opening and on war
 * updates, until no time is left and the view closes. Both purchases follow the same path: check
 * the block, mark the request as sent, ask the server, then let AfterRepair report a refusal or
 * fetch the war again.
 */
#include "social/clanwar/clan_war_clan_repair_info_view.h"

#include "core/bootstrap_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_clan.h"
#include "data/rest/clan_war.h"
#include "data/rest/clan_war_info.h"
#include "engine/time/date_time.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "social/clanwar/clan_wars_ui.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/refresh_timer_view.h"
#include "ui/framework/time_utils.h"

namespace qx {
namespace {

// Refreshes the war after a repair that the server made.
void AfterRepair(Contexts& contexts, bool repaired) {
  // After a refusal nothing is fetched and the view stays as it is, so the player can try the
  // other way.
  if (!repaired) {
    SharedUI().notification->Init("str_clan_war_repair_refused");
    return;
  }
  BootstrapController::Instance().StartRoutine(RestOf(contexts).ClanWarGetInfoAsync());
}

}  // namespace

QX_BEHAVIOUR(ClanWarClanRepairInfoView);
QX_FIELDS(ClanWarClanRepairInfoView, ClanWarPopup, _closeButton, _fuelButton, _gearButton,
          _decreaseText, _middleText, _blockText, _timer);

void ClanWarClanRepairInfoView::OnCreate() {
  _closeButton->onClick.Connect(this, [this] { Dismiss(); });
  _fuelButton->onClick.Connect(this, &ClanWarClanRepairInfoView::OnPurchaseForFuels);
  _gearButton->onClick.Connect(this, &ClanWarClanRepairInfoView::OnPurchaseForGears);
}

void ClanWarClanRepairInfoView::Init(Contexts& contexts) {
  PopupController::Init(contexts);
  _sending = false;
  const LibClanWar& war = *LibraryOf(contexts).clan->war;
  // The library holds minutes and the texts take hours and minutes: 150 minutes become 2 and 30.
  _decreaseText->Set("str_clan_war_repair_will_decrese",
                     war.repairMinutesDecrease / kMinutesPerHour,
                     war.repairMinutesDecrease % kMinutesPerHour);
  _middleText->Set("str_clan_war_repair_middle", war.maxMinutesCanRepair / kMinutesPerHour,
                   war.maxMinutesCanRepair % kMinutesPerHour);
  Show();
  Fill();
}

void ClanWarClanRepairInfoView::OnClanWarInfo(ProfileEntity&, const Ref<ClanWarInfo>&) {
  // The end is read from the profile's current clan, not from the update passed in. Once the
  // destruction is over, whether by a repair or by time, there is nothing left to repair.
  if (TimeUtils::TimeLeft(DestroyedEnd()) <= TimeSpan()) {
    Dismiss();
    return;
  }
  Fill();
}

// Gives a default DateTime when the own clan is not in the war data, so callers need no null check
// but cannot tell that case apart.
DateTime ClanWarClanRepairInfoView::DestroyedEnd() const {
  const ProfileContext& profile = contexts().profile;
  const auto clan = ProfileExtension::GetClanInfo(profile, profile.clanCurrent().clanId);
  return clan ? TimeUtils::ToDateTime(clan->destroyedEndDate) : DateTime();
}

void ClanWarClanRepairInfoView::Fill() {
  _timer->SetCustomRefresh(DestroyedEnd());
  const ClanWarsUI::Block block = ClanWarsUI::ActionBlock(contexts());
  // Fuel needs a state without any block, gears just one without a cooldown. With the block
  // NoFuel, the fuel button is therefore off and the gear button on.
  _fuelButton->SetInteractable(block == ClanWarsUI::Block::None);
  _gearButton->SetInteractable(block != ClanWarsUI::Block::Cooldown);
  ShowBlock(*_blockText, block, /*siege=*/false);
}

void ClanWarClanRepairInfoView::OnPurchaseForFuels() {
  // The block may have changed since Fill set the button, so it is checked again at the tap.
  // _sending is shared by both purchases, so a tap on one button is ignored while a request from
  // the other is under way.
  if (_sending || ClanWarsUI::ActionBlock(contexts()) != ClanWarsUI::Block::None) {
    return;
  }
  _sending = true;
  // The reply may come after the view is gone, so it works through this pointer and touches the
  // view only behind the handle. The contexts must outlive the request.
  Contexts* contexts = &this->contexts();
  const Handle<ClanWarClanRepairInfoView> self = this;
  RestOf(*contexts).ClanWarRepairByFuel(contexts->profile.clanCurrent().clanId,
                                        [contexts, self](const Ref<ClanWarRepairByFuelRes>& res) {
                                          if (self) {
                                            self->_sending = false;
                                          }
                                          AfterRepair(*contexts, res && res->result);
                                        });
}

void ClanWarClanRepairInfoView::OnPurchaseForGears() {
  // Unlike the fuel purchase, this one goes ahead without fuel and stops just for a cooldown or a
  // pending request.
  if (_sending || ClanWarsUI::ActionBlock(contexts()) == ClanWarsUI::Block::Cooldown) {
    return;
  }
  _sending = true;
  Contexts* contexts = &this->contexts();
  const Handle<ClanWarClanRepairInfoView> self = this;
  RestOf(*contexts).ClanWarRepairByGear(contexts->profile.clanCurrent().clanId,
                                        [contexts, self](const Ref<ClanWarRepairByGearRes>& res) {
                                          if (self) {
                                            self->_sending = false;
                                          }
                                          // A missing reply counts as a refusal, the same as a
                                          // negative result.
                                          const bool repaired = res && res->result;
                                          // The balance changes only after a repair that was made,
                                          // and only if the reply carries a currency; otherwise
                                          // the player's profile keeps its present one.
                                          if (repaired && res->currency) {
                                            ProfileExtension::UpdateCurrency(*contexts,
                                                                             res->currency);
                                          }
                                          AfterRepair(*contexts, repaired);
                                        });
}

}  // namespace qx
