/*
 * Edits a clan's record through two separate requests: a paid rename and a free save of everything
 * else. Both write to the record only in the server's answer and then pass it to the end callback
 * through Finish. Each request keeps the record that it was sent for, so an answer that comes
 * after the popup was opened for another clan changes the right record and leaves the new view
 * alone.
 */
#include "social/clans/clan_edit_popup.h"

#include "data/meta/lib_clan.h"
#include "data/rest/clan.h"
#include "engine/scene/stage.h"
#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "ui/framework/time_utils.h"
#include "ui/menu/clan_emblem_view.h"

namespace qx {

QX_BEHAVIOUR(ClanEditPopup);
QX_FIELDS(ClanEditPopup, ClanSettingsForm, changeNameButton, priceText, timerObject, submitButton);

void ClanEditPopup::OnCreate() {
  ClanSettingsForm::OnCreate();
  closeButton->onClick.Connect(this, [this] { Dismiss(); });
  changeNameButton->onClick.Connect(this, &ClanEditPopup::OnRename);
  submitButton->onClick.Connect(this, &ClanEditPopup::Save);
}

// Fills the form from the record without changing it. The record must not be null, and it is
// shared with the caller, who sees later edits in it.
void ClanEditPopup::Init(Contexts& contexts, Ref<ClanInfo> clanInfo, End onEnd) {
  PopupController::Init(contexts);
  _clanInfo = std::move(clanInfo);
  _onEnd = std::move(onEnd);
  const LibClan& rules = *LibraryOf(contexts).clan;
  const ClanInfo& info = *_clanInfo;
  _clanName = info.name;
  inputName->SetTextSilently(info.name);
  LimitName();
  // A record without an emblem shows a default one, which Save then sends like a chosen one.
  SetEmblem(info.emblem ? *info.emblem : ClanEmblem{});
  _clanDescription = info.description;
  inputDescription->SetTextSilently(info.description);
  SetClosed(info.closed);
  SetCups(info.minPoints);
  // A clan that names no listed language shows, and is saved with, the first of the list.
  SetLanguage(info.languages.empty() ? 0 : LanguageIndex(info.languages[0]));
  priceText->SetNumber(rules.changeNamePrice->value);
  // The server's time decides, turned to UTC before it is compared with the next date on which a
  // rename is due.
  ShowRename(ClanRules::CanRename(ClanRules::NextRename(info, rules),
                                  Service<Clock>().ToUtc(TimeUtils::ServerNow())));
  _nameWrong = ClanNameWrong::SmallChars;
  ClearVerdict();
  Show();
}

// Both conditions count: the button is shown when the delay is over, and can be pressed when the
// typed name has passed its check.
bool ClanEditPopup::renameOffered() const {
  return changeNameButton->node().activeSelf() && changeNameButton->interactable();
}

// The button and the timer take turns: exactly one of them is active.
void ClanEditPopup::ShowRename(bool available) {
  changeNameButton->node().SetActive(available);
  timerObject->SetActive(!available);
}

// Clearing the verdict, as each check that is sent does, takes the rename away with it.
void ClanEditPopup::OnVerdict() {
  changeNameButton->SetInteractable(_clanNameVerif);
}

void ClanEditPopup::OnRename() {
  if (!_clanNameVerif) {
    return;
  }
  const LibCurrency& price = *LibraryOf(contexts()).clan->changeNamePrice;
  // Paid in crystals, whatever the price's own currency says.
  const LibCurrency crystals{.value = price.value, .type = CurrencyType::CRYSTAL, .id = price.id};
  Purchase(crystals, "str_buy_clan_change_name",
           [](ClanSettingsForm& form) { static_cast<ClanEditPopup&>(form).Rename(); });
}

// Sends the new name with the record's other values, not the form's. A description typed but not
// yet saved therefore stays out of the rename and waits for Save.
void ClanEditPopup::Rename() {
  const Handle<ClanEditPopup> self = this;
  Contexts* shared = &contexts();
  // Record and name are held by the callback, since the form may show another clan or another text
  // when the answer comes.
  const Ref<ClanInfo> info = _clanInfo;
  const std::string name = _clanName;
  RestOf(contexts())
      .ClanSetSettings(info->clanId, name, true, info->description, info->emblem, info->languages,
                       info->minPoints, info->closed,
                       [shared, self, info, name](const Ref<ClanSetSettingsRes>& answer) {
                         if (!answer->currency) {
                           return;  // refused: taken meanwhile, not yet due, or not paid
                         }
                         info->name = name;
                         // From now on the next rename waits its full delay, also after the popup
                         // is reopened.
                         info->changeNameDate = TimeUtils::ToUnix(TimeUtils::ServerNow());
                         ProfileExtension::UpdateCurrency(*shared, answer->currency);
                         // The record is already updated here; only the view depends on the popup
                         // still showing it. Unlike Save, a rename leaves the popup open, so that
                         // the other settings can still be edited.
                         if (self && self->_clanInfo == info) {
                           self->ShowRename(false);
                           self->Finish();
                         }
                       });
}

// Sends the record's present name with the rename flag off, so a name that was typed but not paid
// for is not applied.
void ClanEditPopup::Save() {
  _clanDescription = inputDescription->text();
  const Handle<ClanEditPopup> self = this;
  const Ref<ClanInfo> info = _clanInfo;
  // These values are fixed when the button is pressed. The callback writes the same ones to the
  // record, even if the form was changed while the request was under way.
  const Ref<ClanEmblem> emblem = Share(*_clanEmblem);
  const List<std::int32_t> languages = chosenLanguages();
  const std::string description = _clanDescription;
  const int cups = _clanCups;
  const bool closed = _clanClosed;
  RestOf(contexts())
      .ClanSetSettings(info->clanId, info->name, false, description, emblem, languages, cups,
                       closed, [=](const Ref<ClanSetSettingsRes>&) {
                         info->description = description;
                         info->emblem = emblem;
                         info->minPoints = cups;
                         info->closed = closed;
                         info->languages = languages;
                         if (self && self->_clanInfo == info) {
                           self->Finish();
                           self->Hide();
                         }
                       });
}

// Can run more than once for one Init: a rename followed by a save calls the callback twice, each
// time with the same record.
void ClanEditPopup::Finish() {
  if (_onEnd) {
    _onEnd(_clanInfo);
  }
}

}  // namespace qx
