// The owner's settings of a clan. It edits the very record that it is given, the profile's own for
// the own clan, and hands it back once the server has taken the change.
#pragma once

#include "social/clans/clan_settings_form.h"

namespace qx {

struct ClanInfo;

class ClanEditPopup : public ClanSettingsForm {
 public:
  using End = std::function<void(const Ref<ClanInfo>&)>;

  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts, Ref<ClanInfo> clanInfo, End onEnd);
  void OnBack() override { Dismiss(); }

  bool renameOffered() const;

 protected:
  void OnCreate() override;
  void OnVerdict() override;

 private:
  void ShowRename(bool available);
  void OnRename();
  void Rename();
  void Save();
  void Finish();

  Handle<Button> changeNameButton;
  Handle<Label> priceText;
  Handle<Node> timerObject;
  Handle<Button> submitButton;

  Ref<ClanInfo> _clanInfo;
  End _onEnd;
};

}  // namespace qx
