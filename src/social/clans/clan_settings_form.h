// What the clan creation and the clan settings share: the name checked with the server, the
// description, the emblem from the constructor, open or closed, the least rank points and the
// language.
#pragma once

#include "data/rest/clan_emblem.h"
#include "engine/math/vector.h"
#include "social/clans/clan_rules.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class ClanEmblemConstructPopup;
class ClanEmblemView;
class Image;
class InputField;
class Label;
class LocalizationText;
struct LibCurrency;
struct LibLanguage;

class ClanSettingsForm : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  bool nameVerified() const { return _clanNameVerif; }
  const std::string& clanName() const { return _clanName; }
  int cups() const { return _clanCups; }
  bool closed() const { return _clanClosed; }
  const ClanEmblem& emblem() const { return *_clanEmblem; }

 protected:
  void OnCreate() override;

  // Sends the field's name for a check. Until the answer, no verdict stands.
  void CheckName();
  // An answer for an earlier name than the last one sent is dropped.
  void OnNameChecked(const std::string& name, bool ok);
  void ShowVerdict(bool accepted);
  void ClearVerdict();
  // The rename waits for an accepted name.
  virtual void OnVerdict() {}

  void SetCups(int cups);
  void SetClosed(bool closed);
  void SetLanguage(int index);
  void StepLanguage(int step);
  void SetEmblem(const ClanEmblem& emblem);
  // The language's index in the library's list, or the first.
  int LanguageIndex(std::int32_t language) const;
  const LibLanguage& chosenLanguage() const;
  List<std::int32_t> chosenLanguages() const;
  void LimitName();
  // With enough of the price, the purchase question, whose yes runs `then` on this form while it
  // lives; else the question of the shop.
  void Purchase(const LibCurrency& price, std::string_view body,
                std::function<void(ClanSettingsForm&)> then);

  Handle<Button> closeButton;
  Handle<InputField> inputName;
  Handle<Image> imageOk, imageNotOk, displayInputColor;
  Handle<Label> supportText;
  Color nameOk = Color::White();
  Color nameNotOk = Color::White();
  Handle<ClanEmblemView> clanEmblem;
  Handle<Button> clanEmblemButton;
  Handle<InputField> inputDescription;
  Handle<LocalizationText> clanTypeText;
  Handle<Button> leftTypeButton, rightTypeButton;
  Handle<InputField> inputCups;
  Handle<Button> leftCupButton, rightCupButton;
  Handle<Label> clanLangText;
  Handle<Button> leftLangButton, rightLangButton;
  Handle<ClanEmblemConstructPopup> _clanEmblemConstructPopup;

  std::string _clanName;
  bool _clanNameVerif = false;
  ClanNameWrong _nameWrong = ClanNameWrong::SmallChars;
  std::string _clanDescription;
  Ref<ClanEmblem> _clanEmblem = MakeRef<ClanEmblem>();
  bool _clanClosed = false;
  int _clanCups = 0;
  int _langIndex = 0;

 private:
  void StepCups(int sign);
  void OpenConstructor();
};

}  // namespace qx
