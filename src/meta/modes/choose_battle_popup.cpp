/*
 * Lets the player choose a random opponent, a friend or the clan for the mode already picked. Init
 * stores the caller's two actions and the mode, fills in the texts and shows the popup. The random
 * and friend buttons run their action through Choose, while the clan button sets a request to move
 * to the clan tab; all three then close the popup.
 */
#include "meta/modes/choose_battle_popup.h"

#include "data/meta/lib_clan.h"
#include "data/rest/clan_info.h"
#include "engine/text/format.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "social/clans/clan_extension.h"
#include "ui/framework/format_utils.h"
#include "ui/framework/localization_text.h"

namespace qx {

QX_BEHAVIOUR(ChooseBattlePopup);
QX_FIELDS(ChooseBattlePopup, PopupController, _close, _clanContainer, _header, _description,
          _premiumObject, _onlineClanText, _goldBonusText, _goldBonusObject, _clanButton,
          _randomButton, _friendsButton);

void ChooseBattlePopup::OnCreate() {
  _close->onClick.Connect(this, &ChooseBattlePopup::OnClose);
  // The lambda reads the stored action at the tap, so a later Init can replace it without
  // connecting the button again.
  _randomButton->onClick.Connect(this, [this] { Choose(_random); });
  _friendsButton->onClick.Connect(this, [this] { Choose(_withFriend); });
  _clanButton->onClick.Connect(this, [this] {
    OnClanClick();
    OnClose();
  });
}

void ChooseBattlePopup::Init(Contexts& contexts, bool coop, Action random, Action withFriend) {
  PopupController::Init(contexts);
  _random = std::move(random);
  _withFriend = std::move(withFriend);
  _coop = coop;
  // The clan block is for co-op players who are in a clan; PvP hides it even for clan members.
  if (coop && ClanExtension::HasClan(contexts.profile)) {
    InitClanContainer();
  } else {
    _clanContainer->SetActive(false);
  }
  _header->SetTextString(coop ? "str_coop_regime_header" : "str_pvp_regime_header");
  _description->SetTextString(coop ? "str_coop_regime_body" : "str_pvp_regime_body");
  Show();
}

void ChooseBattlePopup::InitClanContainer() {
  // An earlier Init may have hidden the block.
  _clanContainer->SetActive(true);
  const ProfileContext& profile = contexts().profile;
  const Ref<ClanFullInfo>& clan = profile.clanCurrentInfo().value;
  int online = 0;
  // The clan's details can be null even though HasClan was true; the count then stays 0. Null
  // members are skipped as well.
  if (clan) {
    for (const Ref<ClanMember>& member : clan->members) {
      online += member && member->online ? 1 : 0;
    }
  }
  _onlineClanText->SetText(Localize("str_clan_online", online));
  const LibClan& rules = *LibraryOf(contexts()).clan;
  float gold = rules.clanCoopGoldBonus;
  const bool premium = ProfileExtension::IsClanPremium(profile);
  _premiumObject->SetActive(premium);
  if (premium) {
    // Premium adds to the clan's bonus rather than replacing it: 0.10 and 0.05 give 0.15.
    gold += rules.premiumCoopSelfGoldBonus;
  }
  // With no bonus the whole object is hidden, so the text left from an earlier Init is not seen.
  _goldBonusObject->SetActive(gold > 0);
  if (gold > 0) {
    _goldBonusText->SetText(Localize("str_clan_premium_gold_bonus", FormatUtils::Percent(gold)));
  }
}

// The clans tab opens the clan chat's invitation of this kind.
void ChooseBattlePopup::OnClanClick() {
  // Exactly one of the two flags is true, chosen by the mode given to Init.
  contexts().global.ReplaceMoveToClan(/*coop=*/_coop, /*pvp=*/!_coop);
}

// The action is taken by value, so it stays alive while it runs even if it leads to an Init that
// replaces the stored one. An empty action just closes the popup.
void ChooseBattlePopup::Choose(Action action) {
  if (action) {
    action();
  }
  OnClose();
}

}  // namespace qx
