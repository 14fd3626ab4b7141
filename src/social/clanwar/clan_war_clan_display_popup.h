// A clan's airship in the war: its members' defence lines, and for another clan the attack that
// begins a siege; for the own clan the placing and removing of defenders and the repair.
#pragma once

#include "data/rest/clan_war_info.h"
#include "social/clanwar/clan_war_popup.h"
#include "ui/framework/dynamic_scroll.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class ClanEmblemView;
class ClanWarClanDisplay;
class ClanWarClanDisplayInput;
class ClanWarClanDisplaySelectView;
class ClanWarClanRepairInfoView;
class DefenderInfoPopup;
class DefenderSlotView;
class Label;
class LocalizationText;

// What a defence row asks of its popup.
struct ClanWarDefenceActions {
  Ref<ClanWarClanInfo> clan;
  std::function<bool(int)> mayRemove;  // by the row's index in the clan's defenders
  std::function<void(int)> remove;
  std::function<void(const Ref<ClanWarDefender>&)> showDefender;
};

class ClanWarDefenceRow : public DynamicScrollItem<Ref<ClanWarDefenderSetData>> {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, const Ref<ClanWarDefenderSetData>& set, int index,
            const Rect& rect) override;
  void Bind(const ClanWarDefenceActions& actions, int index);

 protected:
  void OnCreate() override;

 private:
  Handle<Label> _nameText;
  List<Handle<DefenderSlotView>> _defenders;
  Handle<Button> _removeButton;
  Contexts* _contexts = nullptr;
  Ref<ClanWarDefenderSetData> _set;
  std::function<void(int)> _remove;
  int _index = 0;
};

class ClanWarDefenceScroll : public DynamicScroll<Ref<ClanWarDefenderSetData>, ClanWarDefenceRow> {
 public:
  ClanWarDefenceActions actions;

 protected:
  void OnInitItem(Contexts& contexts, int index, const Rect& rect, bool firstPass) override;
};

class ClanWarClanDisplayPopup : public ClanWarPopup {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, String clanId);
  void OnBack() override { Dismiss(); }
  void OnClanWarInfo(ProfileEntity& entity, const Ref<ClanWarInfo>& value) override;

  // Asks the server for the attack, and on its yes besieges the member whom it names.
  void Attack();
  void OnDeleteUser(int index);

 protected:
  void OnCreate() override;

 private:
  void Fill();
  bool IsOwn() const;
  void ShowDefender(const Ref<ClanWarDefender>& defender);

  Handle<Button> _closeButton;
  Handle<ClanWarClanDisplay> _display;
  Handle<ClanWarClanDisplayInput> _input;
  Handle<LocalizationText> _emptyText;
  Handle<ClanWarDefenceScroll> _defence;
  Handle<ClanWarClanDisplaySelectView> _selectView;
  Handle<ClanWarClanRepairInfoView> _repairView;
  Handle<DefenderInfoPopup> _defenderInfo;
  String _clanId;
  Ref<ClanWarClanInfo> _clan;
  bool _attacking = false;
};

}  // namespace qx
