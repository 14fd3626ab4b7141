/*
 * Lets the player pick the battle tab's mode and shows what the battle pass and the clan premium
 * add to each. A tap on a mode goes through Choose, which writes the profile and saves it, and
 * then closes the popup. While enabled, the popup listens to both boosts; a change redraws that
 * boost's chips and composes the tooltip texts again into _info, where the info buttons find them.
 * The labels and the tooltips read the same library values, so a new bonus has to be added to
 * both.
 */
#include "meta/modes/regime_selection_popup.h"

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/meta/lib_battle_pass.h"
#include "data/meta/lib_clan.h"
#include "data/save/menu_battle_type.h"
#include "engine/text/format.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "meta/rewards/battle_pass_buy_popup.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "social/clans/clan_premium_purchase_popup.h"
#include "ui/framework/format_utils.h"
#include "ui/framework/localization_text.h"

namespace qx {
namespace {

void ShowChip(Label& bonus, bool shown) {
  // A bonus stands beside its icon in a chip of its own, which shows and hides with it.
  bonus.node().parent()->SetActive(shown);
}

}  // namespace

QX_BEHAVIOUR(RegimeSelectionPopup);
QX_FIELDS(RegimeSelectionPopup, PopupController, _backButton, _pvpButton, _pvpBonusInfoButton,
          _coopButton, _coopBonusInfoButton, _coopClanButton, _coopClanBonusInfoButton,
          _battlePassButton, _battlePassBuyPopup, _pvpSelection, _coopSelection, _coopClanSelection,
          _battlePassActivateText, _battlePassActive, _clanPremiumButton, _clanPremiumActivateText,
          _clanPremiumActive, _bpPvPNotActive, _bpCoopNotActive, _bpCoopClanNotActive,
          _bpPvPGoldBonus, _bpPvPRankPointsBonus, _bpCoopGoldBonus, _bpCoopClanGoldBonus,
          _cpCoopNotActive, _cpCoopClanNotActive, _cpCoopGoldBonus, _cpCoopClanGoldBonus,
          _cpCoopClanOpGoldBonus, _clanGoldBonus, _clanPremiumPurchasePopup);

std::string RegimeSelectionPopup::Percent(float fraction) {
  return "+" + FormatUtils::Percent(fraction);
}

// Builds each tooltip from parts joined by line breaks: first the clan's own bonus, then the pass,
// then the clan premium. With an active pass and clan premium, PvP gets one part, co-op two and
// clan co-op three.
ModeBonusInfo RegimeSelectionPopup::ComposeBonusInfo(const LibBattlePassSeason* season,
                                                     const LibClan& clan, bool passActive,
                                                     bool passPlus, bool clanPremium) {
  ModeBonusInfo info{.coopClanBonusInfo =
                         Localize("str_mode_bonus_clan_coop_txt",
                                  FormatUtils::Percentage(clan.clanCoopGoldBonus))};
  // An active pass without a season counts as no pass, which also keeps the null season from being
  // read below. RefreshBattlePassBonus applies the same rule to the chips.
  const bool pass = passActive && season;
  if (pass) {
    info.coopClanBonusInfo += "\n";
    const float gold =
        FormatUtils::Percentage(passPlus ? season->plusGoldBonus : season->goldBonus);
    // Plus replaces the gold figure rather than adding to it, and only its PvP text names a cups
    // bonus as well.
    if (passPlus) {
      info.pvpBonusInfo += Localize("str_mode_bonus_pvp_sp_plus_txt", gold,
                                    FormatUtils::Percentage(season->plusCupsBonus));
      info.coopBonusInfo += Localize("str_mode_bonus_sp_plus_txt", gold);
      info.coopClanBonusInfo += Localize("str_mode_bonus_sp_plus_txt", gold);
    } else {
      info.pvpBonusInfo += Localize("str_mode_bonus_sp_txt", gold);
      info.coopBonusInfo += Localize("str_mode_bonus_sp_txt", gold);
      info.coopClanBonusInfo += Localize("str_mode_bonus_sp_txt", gold);
    }
  }
  if (clanPremium) {
    // Co-op needs the line break only when a pass text stands before the premium's. The clan co-op
    // text starts with the clan's own bonus, so there the break is needed in both cases.
    if (pass) {
      info.coopBonusInfo += "\n";
    }
    info.coopClanBonusInfo += "\n";
    const float self = FormatUtils::Percentage(clan.premiumCoopSelfGoldBonus);
    info.coopBonusInfo += Localize("str_mode_bonus_clan_booster_txt", self);
    info.coopClanBonusInfo += Localize("str_mode_bonus_clan_booster_clan_coop_txt", self,
                                       FormatUtils::Percentage(clan.premiumCoopOpponentGoldBonus));
    return info;
  }
  // Without the pass and the clan premium, PvP and co-op have nothing to list, so one text says
  // so. Clan co-op keeps the bonus it started with.
  if (!pass) {
    info.pvpBonusInfo = info.coopBonusInfo = Localize("str_mode_bonus_empty_txt");
  }
  return info;
}

void RegimeSelectionPopup::OnCreate() {
  _backButton->onClick.Connect(this, &RegimeSelectionPopup::OnClose);
  _pvpButton->onClick.Connect(this, &RegimeSelectionPopup::OnPvP);
  _coopButton->onClick.Connect(this, &RegimeSelectionPopup::OnCoop);
  _coopClanButton->onClick.Connect(this, &RegimeSelectionPopup::OnCoopClan);
  _battlePassButton->onClick.Connect(this, &RegimeSelectionPopup::OnBattlePass);
  // OnClanPremium is also the name of the listener's callback, so the lambda picks the overload
  // without arguments.
  _clanPremiumButton->onClick.Connect(this, [this] { OnClanPremium(); });
  _pvpBonusInfoButton->onClick.Connect(this, &RegimeSelectionPopup::OnPvPBonusInfo);
  _coopBonusInfoButton->onClick.Connect(this, &RegimeSelectionPopup::OnCoopBonusInfo);
  _coopClanBonusInfoButton->onClick.Connect(this, &RegimeSelectionPopup::OnCoopClanBonusInfo);
}

void RegimeSelectionPopup::Init(Contexts& contexts) {
  PopupController::Init(contexts);
  // The clan's own bonus comes from the library and depends on neither boost, so it is set here
  // and not in the refresh methods.
  _clanGoldBonus->SetText(Percent(LibraryOf(contexts).clan->clanCoopGoldBonus));
  ShowSelection();
  Show();
}

void RegimeSelectionPopup::OnEnable() {
  PopupController::OnEnable();
  ProfileContext& profile = contexts().profile;
  profile.battlePassActiveEntity()->AddBattlePassActiveListener(this);
  profile.clanPremiumEntity()->AddClanPremiumListener(this);
  // The listeners report later changes only, so the present state is drawn by hand; it may have
  // changed while the popup was disabled. Both calls pass false, so that the tooltips are composed
  // once at the end and not three times.
  RefreshBattlePassBonus(false);
  RefreshClanPremiumBonus(false);
  RefreshBonusInfo();
}

void RegimeSelectionPopup::OnDisable() {
  PopupController::OnDisable();
  ProfileContext& profile = contexts().profile;
  // Mirrors OnEnable: each listener added there has to be removed here, or a disabled popup would
  // still be called.
  profile.battlePassActiveEntity()->RemoveBattlePassActiveListener(this);
  profile.clanPremiumEntity()->RemoveClanPremiumListener(this);
}

// Marks the mode stored in the profile. Only Init calls this; a choice made later needs no new
// mark, because it closes the popup.
void RegimeSelectionPopup::ShowSelection() {
  const MenuBattleType mode = contexts().profile.menuBattleType().value;
  _pvpSelection->SetActive(mode == MenuBattleType::PVP);
  _coopSelection->SetActive(mode == MenuBattleType::COOP);
  _coopClanSelection->SetActive(mode == MenuBattleType::COOP_CLAN);
}

void RegimeSelectionPopup::OnPvP() {
  Choose(MenuBattleType::PVP);
  OnClose();
}

void RegimeSelectionPopup::OnCoop() {
  Choose(MenuBattleType::COOP);
  OnClose();
}

void RegimeSelectionPopup::OnCoopClan() {
  // Without a clan the stored mode stays as it was, and the player is sent to the clans tab
  // instead.
  if (inClan()) {
    Choose(MenuBattleType::COOP_CLAN);
  } else {
    contexts().global.ReplaceMoveToClan(false, false);
  }
  OnClose();
}

// Saved at once: the mode shown on the battle tab is the one that the next start, after a close or
// a kill, offers too.
void RegimeSelectionPopup::Choose(MenuBattleType mode) {
  ProfileContext& profile = contexts().profile;
  // Compared before the replacement, since afterwards the two would be equal. Picking the current
  // mode again writes the same value but does not save.
  const bool changed = profile.menuBattleType().value != mode;
  profile.ReplaceMenuBattleType(mode);
  if (changed) {
    ProfileExtension::Save(contexts());
  }
}

// A null clan id in the profile stands for no clan.
bool RegimeSelectionPopup::inClan() const {
  return !contexts().profile.clanCurrent().clanId.isNull();
}

void RegimeSelectionPopup::OnBattlePass() {
  if (contexts().profile.battlePassActive().value) {
    return;
  }
  // The callback can stay empty: when the purchase activates the pass, OnBattlePassActive redraws
  // the popup.
  _battlePassBuyPopup->Init(contexts(), [] {});
}

void RegimeSelectionPopup::OnClanPremium() {
  // Asked again at the tap, so that one arriving after the premium became active opens no second
  // purchase.
  if (ProfileExtension::IsClanPremium(contexts().profile)) {
    return;
  }
  if (inClan()) {
    _clanPremiumPurchasePopup->Init(contexts(), true);
    return;
  }
  contexts().global.ReplaceMoveToClan(false, false);
}

void RegimeSelectionPopup::OnClose() {
  Dismiss();
}

void RegimeSelectionPopup::OnPvPBonusInfo() {
  ShowBonusInfo(_info.pvpBonusInfo, *_pvpBonusInfoButton);
}

void RegimeSelectionPopup::OnCoopBonusInfo() {
  ShowBonusInfo(_info.coopBonusInfo, *_coopBonusInfoButton);
}

void RegimeSelectionPopup::OnCoopClanBonusInfo() {
  ShowBonusInfo(_info.coopClanBonusInfo, *_coopClanBonusInfoButton);
}

// The button is passed along for its transform, which gives the shared bubble its place beside the
// tapped info icon.
void RegimeSelectionPopup::ShowBonusInfo(const std::string& text, const Button& at) const {
  SharedUI().bubble->Init(text, at.transform());
}

// The value passed is ignored; the refresh reads the pass, its plus and its season from the
// profile together. It passes true, because here no caller composes the tooltips afterwards.
void RegimeSelectionPopup::OnBattlePassActive(ProfileEntity&, bool) {
  RefreshBattlePassBonus(true);
}

// The end date is ignored, as ProfileExtension::IsClanPremium decides whether the premium still
// runs.
void RegimeSelectionPopup::OnClanPremium(ProfileEntity&, DateTime) {
  RefreshClanPremiumBonus(true);
}

// Null when the library has no battle pass data or no season for the profile's season value.
// Callers have to test it before reading bonuses.
const LibBattlePassSeason* RegimeSelectionPopup::Season() const {
  const Ref<LibBattlePass>& pass = LibraryOf(contexts()).battlePass;
  const Ref<LibBattlePassSeason> season =
      pass ? pass->GetSeason(contexts().profile.battlePassSeason().value) : nullptr;
  return season.get();
}

void RegimeSelectionPopup::RefreshBattlePassBonus(bool refreshInfo) {
  const ProfileContext& profile = contexts().profile;
  const LibBattlePassSeason* season = Season();
  // Once this is true, season is not null; the block that fills the labels relies on that.
  const bool active = profile.battlePassActive().value && season;
  const bool plus = profile.battlePassPlus().value;
  _battlePassActivateText->SetActive(!active);
  _battlePassActive->SetActive(active);
  // Bought, it would do nothing.
  _battlePassButton->node().SetActive(!active);
  _bpPvPNotActive->SetActive(!active);
  _bpCoopNotActive->SetActive(!active);
  _bpCoopClanNotActive->SetActive(!active);
  ShowChip(*_bpPvPGoldBonus, active);
  ShowChip(*_bpCoopGoldBonus, active);
  ShowChip(*_bpCoopClanGoldBonus, active);
  // The rank points chip belongs to plus alone, so a plain pass shows PvP only its gold.
  ShowChip(*_bpPvPRankPointsBonus, active && plus);
  if (active) {
    // With a goldBonus of 0.1 and a plusGoldBonus of 0.2, the three gold labels read "+10%" for a
    // plain pass and "+20%" for plus. An inactive pass leaves the old texts in place, which is
    // harmless because their chips are hidden.
    const std::string gold = Percent(plus ? season->plusGoldBonus : season->goldBonus);
    if (plus) {
      _bpPvPRankPointsBonus->SetText(Percent(season->plusCupsBonus));
    }
    _bpPvPGoldBonus->SetText(gold);
    _bpCoopGoldBonus->SetText(gold);
    _bpCoopClanGoldBonus->SetText(gold);
  }
  if (refreshInfo) {
    RefreshBonusInfo();
  }
}

void RegimeSelectionPopup::RefreshClanPremiumBonus(bool refreshInfo) {
  const bool premium = ProfileExtension::IsClanPremium(contexts().profile);
  _clanPremiumActivateText->SetActive(!premium);
  _clanPremiumActive->SetActive(premium);
  // Without a clan it leads to the clans tab; in one, to the purchase popup.
  _clanPremiumButton->node().SetActive(!premium);
  _cpCoopNotActive->SetActive(!premium);
  _cpCoopClanNotActive->SetActive(!premium);
  ShowChip(*_cpCoopGoldBonus, premium);
  ShowChip(*_cpCoopClanGoldBonus, premium);
  ShowChip(*_cpCoopClanOpGoldBonus, premium);
  if (premium) {
    const LibClan& clan = *LibraryOf(contexts()).clan;
    // Co-op and clan co-op show the same bonus for the player; only clan co-op has a second chip,
    // for the partner's share.
    _cpCoopGoldBonus->SetText(Percent(clan.premiumCoopSelfGoldBonus));
    _cpCoopClanGoldBonus->SetText(Percent(clan.premiumCoopSelfGoldBonus));
    _cpCoopClanOpGoldBonus->SetText(Percent(clan.premiumCoopOpponentGoldBonus));
  }
  if (refreshInfo) {
    RefreshBonusInfo();
  }
}

void RegimeSelectionPopup::RefreshBonusInfo() {
  const ProfileContext& profile = contexts().profile;
  // Replaces all three texts at once, so no part of an earlier state is left behind. A tooltip
  // already on screen keeps the text it was given.
  _info =
      ComposeBonusInfo(Season(), *LibraryOf(contexts()).clan, profile.battlePassActive().value,
                       profile.battlePassPlus().value, ProfileExtension::IsClanPremium(profile));
}

}  // namespace qx
