// The choice of the clan to besiege: the other clans of the war, each on its card. A tap shows
// that clan's airship, from which the attack starts.
#pragma once

#include "social/clanwar/clan_war_popup.h"

namespace qx {

class Button;
class ClanWarClanDisplay;

class ClanWarClanChoosePopup : public ClanWarPopup {
 public:
  using ChooseAction = std::function<void(const String& clanId)>;

  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, ChooseAction onChoose);
  void OnBack() override { Dismiss(); }
  void OnClanWarInfo(ProfileEntity& entity, const Ref<ClanWarInfo>& value) override;

 protected:
  void OnCreate() override;

 private:
  void Fill();
  void Choose(const String& clanId);

  Handle<Button> _closeButton;
  List<Handle<ClanWarClanDisplay>> _clans;
  ChooseAction _onChoose;
};

}  // namespace qx
