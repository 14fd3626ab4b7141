/*
 * Runs one popup with two views, the main one and the gift list, and playerChoose records which of
 * them is up. Changes to clan premium or to the own clan redraw the current view through Init with
 * false, while the store's answer goes through Init with true and so returns to the main view.
 * Buying for oneself and buying a gift both pass a confirmation dialog and meet in Purchase,
 * differing there only in the target user id. Callbacks that may run after the popup is gone hold
 * a Handle to it and test that before use.
 */
#include "social/clans/clan_premium_purchase_popup.h"

#include "core/bootstrap_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/meta/lib_clan.h"
#include "data/meta/lib_shop.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "meta/shop/first_buy_bonus.h"
#include "meta/shop/iap_manager.h"
#include "meta/shop/shop_extension.h"
#include "meta/shop/shop_offer_ui.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "social/clans/clan_info_popup.h"
#include "social/clans/clan_rules.h"
#include "ui/framework/format_utils.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/localization_text.h"

namespace qx {
namespace {

// At or below this the list is scrolled to its end.
constexpr float kListEnd = 0.01f;

}  // namespace

QX_BEHAVIOUR(ClanPremiumPurchasePopup);
QX_FIELDS(ClanPremiumPurchasePopup, PopupController, baseContainer, premDescription, priceText,
          purchaseSelf, timerText, giftButton, firstBuyBonusBadge1, firstBuyBonusBadge2,
          friendsChooseContainer, usersContainer, dynamicScroll, arrow, warnText, backButton);

void ClanPremiumPurchasePopup::OnCreate() {
  backButton->onClick.Connect(this, &ClanPremiumPurchasePopup::OnClose);
  purchaseSelf->onClick.Connect(this, &ClanPremiumPurchasePopup::PurchaseSelf);
  giftButton->onClick.Connect(this, &ClanPremiumPurchasePopup::InitPlayerChooseMenu);
  dynamicScroll->onValueChanged.Connect(this, [this](Vec2) { RefreshArrow(); });
}

void ClanPremiumPurchasePopup::OnEnable() {
  PopupController::OnEnable();
  ProfileContext& profile = contexts().profile;
  profile.clanPremiumEntity()->AddClanPremiumListener(this);
  profile.clanCurrentInfoEntity()->AddClanCurrentInfoListener(this);
  if (profile.hasFirstBuyBonus()) {
    profile.firstBuyBonusEntity()->AddFirstBuyBonusListener(this);
  }
  // A profile without a bonus record counts as not having received the bonus, so the badges can
  // still show.
  ShowFirstBuyBadges(profile.hasFirstBuyBonus() && profile.firstBuyBonus().value);
}

void ClanPremiumPurchasePopup::OnDisable() {
  PopupController::OnDisable();
  ProfileContext& profile = contexts().profile;
  profile.clanPremiumEntity()->RemoveClanPremiumListener(this);
  profile.clanCurrentInfoEntity()->RemoveClanCurrentInfoListener(this);
  if (profile.hasFirstBuyBonus()) {
    profile.firstBuyBonusEntity()->RemoveFirstBuyBonusListener(this);
  }
}

// A redraw must not throw the player out of the gift list, so playerChoose picks the view unless
// first is set. Only the first opening calls Show.
void ClanPremiumPurchasePopup::Init(Contexts& contexts, bool first) {
  PopupController::Init(contexts);
  if (first) {
    InitMainInfo();
    Show();
  } else if (playerChoose) {
    InitPlayerChooseMenu();
  } else {
    InitMainInfo();
  }
}

void ClanPremiumPurchasePopup::OnClanPremium(ProfileEntity&, DateTime) {
  Init(contexts(), false);
}

void ClanPremiumPurchasePopup::OnClanCurrentInfo(ProfileEntity&, const Ref<ClanFullInfo>&) {
  Init(contexts(), false);
}

void ClanPremiumPurchasePopup::OnFirstBuyBonus(ProfileEntity&, bool value) {
  ShowFirstBuyBadges(value);
}

void ClanPremiumPurchasePopup::ShowFirstBuyBadges(bool received) {
  const Ref<LibShopFirstBuyBonus>& bonus = LibraryOf(contexts()).shop->firstBuyBonus;
  // The badges need a bonus in the shop library that is active and that the player has not yet
  // received; a missing library entry hides them.
  const bool shown = bonus && bonus->active && !received;
  firstBuyBonusBadge1->SetActive(shown);
  firstBuyBonusBadge2->SetActive(shown);
}

std::string ClanPremiumPurchasePopup::Description(const LibClan& clan) {
  // Without a premium reward in the library the text gets 0 in its place.
  return Localize("str_clan_premium_description",
                  clan.premiumReward ? clan.premiumReward->value : 0,
                  FormatUtils::Percent(clan.premiumCoopSelfGoldBonus),
                  FormatUtils::Percent(clan.premiumCoopOpponentGoldBonus),
                  FormatUtils::Percent(clan.premiumChestBonus), clan.premiumFuel);
}

List<Ref<ClanMember>> ClanPremiumPurchasePopup::GiftCandidates(const ProfileContext& profile,
                                                               const String& ownUserId) {
  const Ref<ClanFullInfo> own =
      profile.hasClanCurrentInfo() ? profile.clanCurrentInfo().value : nullptr;
  if (!own) {
    return {};
  }
  // Members who already hold premium stay in the result; InitPlayerChooseMenu needs them to tell
  // an empty clan from one where everybody has it.
  return Where(Present(own->members),
               [&](const Ref<ClanMember>& member) { return member->userId != ownUserId; });
}

void ClanPremiumPurchasePopup::InitMainInfo() {
  // Cleared here so that later listener calls redraw this view, and so that OnClose dismisses the
  // popup instead of coming back here.
  playerChoose = false;
  baseContainer->SetActive(true);
  friendsChooseContainer->SetActive(false);
  const LibClan& clan = *LibraryOf(contexts()).clan;
  premDescription->SetText(Description(clan));
  const bool premium = ProfileExtension::IsClanPremium(contexts().profile);
  // While premium runs, the timer takes the place of the player's own purchase button. The gift
  // button is left alone, since others may still lack premium.
  purchaseSelf->SetActive(!premium);
  purchaseSelf->SetInteractable(!premium);
  timerText->SetActive(premium);
  priceText->SetText(OfferStorePrice(contexts(), clan.premiumSku));
}

// Members who hold premium are listed with their mark, but a tap on them buys nothing.
void ClanPremiumPurchasePopup::InitPlayerChooseMenu() {
  playerChoose = true;
  baseContainer->SetActive(false);
  friendsChooseContainer->SetActive(true);
  const List<Ref<ClanMember>> candidates =
      GiftCandidates(contexts().profile, RestOf(contexts()).UserId);
  const bool anyWithout =
      candidates.Find([](const Ref<ClanMember>& member) { return !member->premium; }) != nullptr;
  // The list appears as soon as one candidate lacks premium: of three members with two premium
  // holders, all three are listed. If all three hold it, the second warning shows instead, and the
  // first one is for a player with no other members to choose from.
  if (candidates.empty() || !anyWithout) {
    warnText->node().SetActive(true);
    warnText->SetTextString(candidates.empty() ? "str_clan_no_users"
                                               : "str_clan_premium_no_with_premium");
    usersContainer->SetActive(false);
    return;
  }
  warnText->node().SetActive(false);
  usersContainer->SetActive(true);
  // Holds all the candidates, with or without premium, in spite of its name.
  _membersWithPremium = candidates;
  const Handle<ClanPremiumPurchasePopup> self = this;
  dynamicScroll->Init(contexts(), _membersWithPremium,
                      [self](const Ref<ClanMember>& member, const Rect&) {
                        // Premium is checked again at the tap, because the rows include members
                        // who have it.
                        if (self && !member->premium) {
                          self->PurchaseGift(member->userId, member->name);
                        }
                      });
  // Comes after the list is filled, because the arrow depends on the height of the content.
  RefreshArrow();
}

// A list that fits goes on nowhere.
void ClanPremiumPurchasePopup::RefreshArrow() {
  // With content 900 high in a viewport of 600, the arrow shows at position 1 and goes once the
  // position falls to 0.01 or less. With content 500 high it stays hidden at any position.
  const bool overflows = dynamicScroll->content().height() > dynamicScroll->viewport().height();
  arrow->SetActive(overflows && dynamicScroll->normalizedPosition().y > kListEnd);
}

void ClanPremiumPurchasePopup::PurchaseSelf() {
  const Handle<ClanPremiumPurchasePopup> self = this;
  SharedUI().dialog->Init(
      {},
      [self] {
        if (self) {
          // The user id is read when the player confirms, not when the dialog opens.
          self->Purchase(RestOf(self->contexts()).UserId);
        }
      },
      {}, "str_purchase_header", "str_purchase_clan_premium_self", "str_no", "str_yes", false);
}

void ClanPremiumPurchasePopup::PurchaseGift(const String& userId, const String& userName) {
  const Handle<ClanPremiumPurchasePopup> self = this;
  SharedUI().dialog->Init(
      {},
      [self, userId] {
        if (self) {
          self->Purchase(userId);
        }
      },
      {}, "str_purchase_header",
      Localize("str_purchase_clan_premium_gift", ClanRules::PlainText(userName)), "str_no",
      OfferStorePrice(contexts(), LibraryOf(contexts()).clan->premiumSku), false);
}

// Whether or not the store took the money, the main view comes back and the bonus is asked for.
void ClanPremiumPurchasePopup::Purchase(const String& targetUserId) {
  const Handle<ClanPremiumPurchasePopup> self = this;
  // The contexts are captured apart from the popup, so the first buy bonus is still checked if the
  // popup has gone before the store answers.
  Contexts* shared = &contexts();
  const bool holiday = HolidaySystem::IsRunning(shared->profile);
  IAPManager::Instance().Purchase(targetUserId, LibraryOf(*shared).clan->premiumSku,
                                  IAPType::CLAN_PREMIUM, 0, holiday, [self, shared](bool) {
                                    if (self) {
                                      self->Init(*shared, true);
                                    }
                                    ShopExtension::CheckFirstBuyBonus(*shared);
                                  });
}

void ClanPremiumPurchasePopup::OnClose() {
  // From the gift list this is one step back to the main view; only from there does it dismiss the
  // popup. OnBack comes here too, so both ways out behave alike.
  if (playerChoose) {
    InitMainInfo();
    return;
  }
  Dismiss();
}

}  // namespace qx
