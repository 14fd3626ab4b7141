/*
 * Takes the player from an empty form to a founded clan. Init resets the form and shows it, the
 * buy button leads through OnBuy and the form's Purchase to Create, and the server's answer leads
 * on to OnCreated, which records the clan in the profile and opens the welcome. The answers arrive
 * later, so their callbacks hold a handle to the popup, tested before use, and a plain pointer to
 * the contexts.
 */
#include "social/clans/clan_creation_popup.h"

#include "core/bootstrap_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/meta/lib_clan.h"
#include "data/rest/clan.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "social/clans/clan_emblem_construct_popup.h"
#include "social/clans/clan_extension.h"
#include "social/clans/clan_search.h"
#include "ui/framework/currency_views.h"
#include "ui/framework/generic_popups.h"
#include "ui/menu/clan_emblem_view.h"

namespace qx {

QX_BEHAVIOUR(ClanCreationPopup);
QX_FIELDS(ClanCreationPopup, ClanSettingsForm, clanPrice, _buttonBuy, _clanEnterInfoPopup);

void ClanCreationPopup::OnCreate() {
  ClanSettingsForm::OnCreate();
  closeButton->onClick.Connect(this, &ClanCreationPopup::AskToClose);
  _buttonBuy->onClick.Connect(this, &ClanCreationPopup::OnBuy);
}

// Reopening starts from nothing: name, description and cups of an earlier visit are dropped, and
// the emblem is drawn anew, so a clan can be founded without ever opening the emblem constructor.
void ClanCreationPopup::Init(Contexts& contexts) {
  PopupController::Init(contexts);
  const LibClan& rules = *LibraryOf(contexts).clan;
  _clanName.clear();
  inputName->SetTextSilently("");
  LimitName();
  ClanEmblem emblem;
  ClanEmblemConstructPopup::Randomize(emblem, rules, Service<Random>());
  SetEmblem(emblem);
  SetClosed(false);
  SetLanguage(LanguageIndex(contexts.global.language().value));
  SetCups(0);
  clanPrice->Set(*rules.priceCreate);
  _clanDescription.clear();
  inputDescription->SetTextSilently("");
  _nameWrong = ClanNameWrong::SmallChars;
  ClearVerdict();
  Show();
}

void ClanCreationPopup::OnBuy() {
  // Without a verified name the press only shows the verdict, and no purchase starts.
  if (!_clanNameVerif) {
    ShowVerdict(false);
    return;
  }
  // Create sends the member and not the field, so the text must be read before Purchase can run
  // the callback.
  _clanDescription = inputDescription->text();
  Purchase(*LibraryOf(contexts()).clan->priceCreate, "str_buy_in_shop_body",
           [](ClanSettingsForm& form) { static_cast<ClanCreationPopup&>(form).Create(); });
}

void ClanCreationPopup::Create() {
  const Handle<ClanCreationPopup> self = this;
  Contexts* shared = &contexts();
  RestOf(contexts())
      .ClanCreate(_clanName, _clanDescription, Share(*_clanEmblem), chosenLanguages(), _clanCups,
                  _clanClosed, [shared, self](const Ref<ClanCreateRes>& answer) {
                    // The balance is taken from the answer before looking at whether the clan was
                    // created.
                    ProfileExtension::UpdateCurrency(*shared, answer->currency);
                    if (answer->created && self) {
                      self->OnCreated(*answer);
                    }
                  });
}

void ClanCreationPopup::OnCreated(const ClanCreateRes& answer) {
  const Handle<ClanCreationPopup> self = this;
  Contexts* shared = &contexts();
  // Copied because the next request's callback outlives this answer.
  const String clanId = answer.clanId;
  RestOf(contexts())
      .ClanGetClanFullInfo(
          clanId,
          [shared, self, clanId](const Ref<ClanGetClanFullInfoRes>& full) {
            // The profile enters the clan even when the popup has gone meanwhile; only the hiding
            // and the welcome need it.
            ClanExtension::EnterOwnClan(*shared, clanId, full->clanFullInfo);
            RestController& rest = RestOf(*shared);
            // Started on the bootstrap controller and not on this popup, which is hidden right
            // after.
            BootstrapController::Instance().StartRoutine(rest.ClanWarGetInfoAsync());
            if (self) {
              self->Hide();
              self->_clanEnterInfoPopup->Init(*shared);
            }
          },
          /*created=*/true);
}

// The close button asks before the settings are lost, whereas OnBack dismisses without a question.
void ClanCreationPopup::AskToClose() {
  const Handle<ClanCreationPopup> self = this;
  SharedUI().dialog->Init(
      {},
      [self] {
        if (self) {
          self->Hide();
        }
      },
      {}, "str_clans", "str_clan_creation_close_body", "str_no", "str_yes", false);
}

bool ClanCreationPopup::isNoticeOpen() const {
  return _clanEnterInfoPopup && _clanEnterInfoPopup->isOpen();
}

}  // namespace qx
