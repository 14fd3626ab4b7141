// The choice of the battle tab's mode: PvP, co-op, or co-op with the clan, with the bonuses that
// the battle pass and the clan premium give each. The choice is the profile's `MenuBattleType`.
#pragma once

#include "data/save/menu_battle_type.h"
#include "ecs/profile/profile_context.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class BattlePassBuyPopup;
class Button;
class ClanPremiumPurchasePopup;
class Label;
struct LibBattlePassSeason;
struct LibClan;

// The tooltip texts of the three modes.
struct ModeBonusInfo {
  std::string pvpBonusInfo;
  std::string coopBonusInfo;
  std::string coopClanBonusInfo;
};

class RegimeSelectionPopup : public PopupController,
                             public IBattlePassActiveListener,
                             public IClanPremiumListener {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts);
  void OnBack() override { OnClose(); }

  void OnBattlePassActive(ProfileEntity& entity, bool value) override;
  void OnClanPremium(ProfileEntity& entity, DateTime endDate) override;

  // A fraction as the bonus texts show it: 0.1 is "+10%".
  static std::string Percent(float fraction);
  // Without a season the pass gives nothing.
  static ModeBonusInfo ComposeBonusInfo(const LibBattlePassSeason* season, const LibClan& clan,
                                        bool passActive, bool passPlus, bool clanPremium);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnPvP();
  void OnCoop();
  void OnCoopClan();
  void OnBattlePass();
  void OnClanPremium();
  void OnClose();
  void OnPvPBonusInfo();
  void OnCoopBonusInfo();
  void OnCoopClanBonusInfo();
  void ShowBonusInfo(const std::string& text, const Button& at) const;
  void ShowSelection();
  void RefreshBattlePassBonus(bool refreshInfo);
  void RefreshClanPremiumBonus(bool refreshInfo);
  void RefreshBonusInfo();
  const LibBattlePassSeason* Season() const;
  void Choose(MenuBattleType mode);
  bool inClan() const;

  Handle<Button> _backButton;
  Handle<Button> _pvpButton, _pvpBonusInfoButton;
  Handle<Button> _coopButton, _coopBonusInfoButton;
  Handle<Button> _coopClanButton, _coopClanBonusInfoButton;
  Handle<Button> _battlePassButton;
  Handle<BattlePassBuyPopup> _battlePassBuyPopup;
  Handle<Node> _pvpSelection, _coopSelection, _coopClanSelection;
  Handle<Node> _battlePassActivateText, _battlePassActive;
  Handle<Button> _clanPremiumButton;
  Handle<Node> _clanPremiumActivateText, _clanPremiumActive;
  Handle<Node> _bpPvPNotActive, _bpCoopNotActive, _bpCoopClanNotActive;
  Handle<Label> _bpPvPGoldBonus, _bpPvPRankPointsBonus, _bpCoopGoldBonus, _bpCoopClanGoldBonus;
  Handle<Node> _cpCoopNotActive, _cpCoopClanNotActive;
  Handle<Label> _cpCoopGoldBonus, _cpCoopClanGoldBonus, _cpCoopClanOpGoldBonus;
  Handle<Label> _clanGoldBonus;
  Handle<ClanPremiumPurchasePopup> _clanPremiumPurchasePopup;

  ModeBonusInfo _info;
};

}  // namespace qx
