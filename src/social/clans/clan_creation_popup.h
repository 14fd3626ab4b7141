// Founds a clan: the settings of the form, for the library's price, after which the player owns
// the new clan.
#pragma once

#include "social/clans/clan_settings_form.h"

namespace qx {

class ClanEnterInfoPopup;
class PriceView;
struct ClanCreateRes;

class ClanCreationPopup : public ClanSettingsForm {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts);
  void OnBack() override { Dismiss(); }

 public:
  // The welcome of the clan just founded.
  bool isNoticeOpen() const;

 protected:
  void OnCreate() override;

 private:
  void OnBuy();
  void Create();
  void OnCreated(const ClanCreateRes& answer);
  void AskToClose();

  Handle<PriceView> clanPrice;
  Handle<Button> _buttonBuy;
  Handle<ClanEnterInfoPopup> _clanEnterInfoPopup;
};

}  // namespace qx
