/*
 * Edits a clan's name, emblem, openness, least cups and language, keeping each choice in a field
 * that matches what is on screen. An edited name goes from CheckName to the server and comes back
 * through OnNameChecked to ShowVerdict; until then it counts as not accepted. The other choices
 * need no server call and go straight through their setters. OnVerdict is called after each change
 * of the name's state. Purchase wraps a paid step: it checks the funds, opens the buying popup and
 * runs the given action from there.
 */
#include "social/clans/clan_settings_form.h"

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/meta/lib_clan.h"
#include "data/meta/lib_localization.h"
#include "data/rest/clan.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "meta/cosmetics/short_balance_question.h"
#include "meta/shop/buy_popup.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "social/clans/clan_emblem_construct_popup.h"
#include "ui/framework/localization_text.h"
#include "ui/menu/clan_emblem_view.h"

namespace qx {
namespace {

const List<Ref<LibLanguage>>& LanguagesOf(const Contexts& contexts) {
  return contexts.global.languages().value->languages;
}

}  // namespace

QX_BEHAVIOUR(ClanSettingsForm);
QX_FIELDS(ClanSettingsForm, PopupController, closeButton, inputName, imageOk, imageNotOk,
          displayInputColor, supportText, nameOk, nameNotOk, clanEmblem, clanEmblemButton,
          inputDescription, clanTypeText, leftTypeButton, rightTypeButton, inputCups, leftCupButton,
          rightCupButton, clanLangText, leftLangButton, rightLangButton, _clanEmblemConstructPopup);

void ClanSettingsForm::OnCreate() {
  PopupController::OnCreate();
  inputName->onEndEdit.Connect(this, [this](const std::string&) { CheckName(); });
  // There are just two types, so both arrows do the same and flip the current one.
  leftTypeButton->onClick.Connect(this, [this] { SetClosed(!_clanClosed); });
  rightTypeButton->onClick.Connect(this, [this] { SetClosed(!_clanClosed); });
  leftCupButton->onClick.Connect(this, [this] { StepCups(-1); });
  rightCupButton->onClick.Connect(this, [this] { StepCups(+1); });
  inputCups->onEndEdit.Connect(
      this, [this](const std::string& text) { SetCups(ClanRules::ParseCups(text)); });
  leftLangButton->onClick.Connect(this, [this] { StepLanguage(-1); });
  rightLangButton->onClick.Connect(this, [this] { StepLanguage(+1); });
  clanEmblemButton->onClick.Connect(this, &ClanSettingsForm::OpenConstructor);
}

// Runs when editing of the name ends. The verdict is cleared before the request goes out, so that
// the approval of an earlier name can't stand for the new one while the answer is awaited.
void ClanSettingsForm::CheckName() {
  _clanName = inputName->text();
  ClearVerdict();
  const Handle<ClanSettingsForm> self = this;
  RestOf(contexts())
      .ClanCheckName(_clanName, [self, name = _clanName](const Ref<ClanCheckNameRes>& answer) {
        if (self) {
          self->OnNameChecked(name, answer->ok);
        }
      });
}

void ClanSettingsForm::OnNameChecked(const std::string& name, bool ok) {
  // Drops an answer that came too late: if the player entered "Wolf" and then "Wolves", the answer
  // for "Wolf" must not mark "Wolves" as accepted.
  if (name != _clanName) {
    return;
  }
  const std::optional<ClanNameWrong> wrong = ClanRules::CheckName(name, ok);
  // Stored before ShowVerdict, which picks the text for a refused name from it. After an accepted
  // name the old reason stays but isn't read.
  if (wrong) {
    _nameWrong = *wrong;
  }
  ShowVerdict(!wrong);
}

void ClanSettingsForm::ShowVerdict(bool accepted) {
  _clanNameVerif = accepted;
  imageOk->node().SetActive(accepted);
  imageNotOk->node().SetActive(!accepted);
  const Color color = accepted ? nameOk : nameNotOk;
  displayInputColor->SetColor(color);
  supportText->SetColor(color);
  if (accepted) {
    supportText->SetText(Localize("str_clan_name_available"));
  } else {
    supportText->SetText(Localize(_nameWrong == ClanNameWrong::SmallChars ? "str_name_is_too_short"
                                                                          : "str_name_is_taken"));
  }
  // Comes last, so that the handler finds _clanNameVerif and the widgets already in their new
  // state.
  OnVerdict();
}

// The third state beside accepted and refused: neither mark is shown and the text is empty, but
// _clanNameVerif is false just as for a refusal.
void ClanSettingsForm::ClearVerdict() {
  _clanNameVerif = false;
  imageOk->node().SetActive(false);
  imageNotOk->node().SetActive(false);
  displayInputColor->SetColor(Color::White());
  supportText->SetColor(Color::White());
  supportText->SetText(std::string());
  OnVerdict();
}

// Runs then only from the buying popup's callback and only while the form still exists, passing
// the form in so that the action needs no handle of its own.
void ClanSettingsForm::Purchase(const LibCurrency& price, std::string_view body,
                                std::function<void(ClanSettingsForm&)> then) {
  // When the currency falls short, the player is asked about the shop instead, and then is dropped
  // without being called.
  if (!ProfileExtension::EnoughCurrency(contexts().profile, price)) {
    AskToBuyInShop(contexts(), price.type);
    return;
  }
  const Handle<ClanSettingsForm> self = this;
  SharedUI().buy->Init(
      [self, then = std::move(then)] {
        if (self) {
          then(*self);
        }
      },
      "str_buy", body, price, nullptr);
}

void ClanSettingsForm::LimitName() {
  // The upper length is enforced by the field itself; the verdict on a name tests only whether it
  // is too short or taken.
  inputName->characterLimit = LibraryOf(contexts()).clan->maxLengthClanName;
}

void ClanSettingsForm::StepCups(int sign) {
  const int step = LibraryOf(contexts()).clan->changeCupsValue;
  // Starts from the text in the field, not from _clanCups. The text is clamped before the step and
  // the sum again after it: with a step of 100, "9000" and a tap on the left give 4000 - 100 =
  // 3900.
  SetCups(ClanRules::ParseCups(inputCups->text()) + sign * step);
}

// Typed numbers and steps both end here, so the stored value and the field agree and stay within
// the range.
void ClanSettingsForm::SetCups(int cups) {
  _clanCups = ClanRules::ClampCups(cups);
  inputCups->SetTextSilently(std::to_string(_clanCups));
}

void ClanSettingsForm::SetClosed(bool closed) {
  _clanClosed = closed;
  clanTypeText->SetTextString(closed ? "str_closed_clan" : "str_open_clan");
}

int ClanSettingsForm::LanguageIndex(std::int32_t language) const {
  // A language that isn't in the list gives a negative index, which max turns into the first
  // entry.
  return std::max(0, LanguagesOf(contexts()).FindIndex([&](const Ref<LibLanguage>& entry) {
    return entry->language == language;
  }));
}

void ClanSettingsForm::SetLanguage(int index) {
  const int count = LanguagesOf(contexts()).count();
  // Wraps round at both ends, so the arrows can go on without a stop: with 3 languages, -1 becomes
  // 2 and 3 becomes 0.
  _langIndex = count == 0 ? 0 : (index % count + count) % count;
  clanLangText->SetText(chosenLanguage().name);
}

void ClanSettingsForm::StepLanguage(int step) {
  SetLanguage(_langIndex + step);
}

// Looks the entry up by _langIndex at each call and returns a reference to the library's own
// entry, not a copy.
const LibLanguage& ClanSettingsForm::chosenLanguage() const {
  return *LanguagesOf(contexts())[_langIndex];
}

// The form lets the player choose one language, so the list has exactly one entry.
List<std::int32_t> ClanSettingsForm::chosenLanguages() const {
  return {chosenLanguage().language};
}

void ClanSettingsForm::SetEmblem(const ClanEmblem& emblem) {
  // The form keeps its own copy, so later changes to the caller's emblem don't reach it.
  _clanEmblem = Share(emblem);
  clanEmblem->Init(contexts(), *_clanEmblem);
}

// The constructor works on a copy: closing it leaves the form's emblem as it was.
void ClanSettingsForm::OpenConstructor() {
  const Handle<ClanSettingsForm> self = this;
  // Reads _clanEmblem, so SetEmblem must have run before the constructor is opened. The result
  // comes back through SetEmblem too, which stores it and redraws the emblem.
  _clanEmblemConstructPopup->Init(contexts(), Share(*_clanEmblem),
                                  [self](const Ref<ClanEmblem>& result) {
                                    if (self) {
                                      self->SetEmblem(*result);
                                    }
                                  });
}

}  // namespace qx
