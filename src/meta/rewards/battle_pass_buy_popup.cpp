/*
 * Offers the season's pass in a normal and a plus edition and starts the purchase of either. Init
 * fills in the art, prices and bonus texts from the current season before showing the popup. While
 * enabled, the popup listens to the profile's first-buy bonus and keeps both badges in step with
 * it. Buy hands the purchase manager a callback that may run after the popup is gone, so it
 * reaches the popup only through a handle.
 */
#include "meta/rewards/battle_pass_buy_popup.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_battle_pass.h"
#include "data/meta/lib_cosmetics.h"
#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "meta/rewards/battle_pass_art.h"
#include "meta/rewards/battle_pass_progress.h"
#include "meta/shop/first_buy_bonus.h"
#include "meta/shop/iap_manager.h"
#include "meta/shop/shop_extension.h"
#include "meta/shop/shop_offer_ui.h"
#include "platform/sprites_asset.h"
#include "profile/profile_support.h"
#include "ui/framework/emoji_animation.h"
#include "ui/framework/format_utils.h"
#include "ui/framework/localization_text.h"

namespace qx {
QX_BEHAVIOUR(BattlePassBuyPopup);
QX_FIELDS(BattlePassBuyPopup, PopupController, _closeButton, _normalButton, _plusButton,
          _timerObject, _normalText, _normalPriceText, _plusText, _plusPriceText,
          _firstBuyBonusBadge1, _firstBuyBonusBadge2, _bpAnimation, _passImage, _emojiObject,
          _emojiAnimation);

void BattlePassBuyPopup::OnCreate() {
  _closeButton->onClick.Connect(this, &BattlePassBuyPopup::OnClose);
  _normalButton->onClick.Connect(this, &BattlePassBuyPopup::OnNormalBuy);
  _plusButton->onClick.Connect(this, &BattlePassBuyPopup::OnPlusBuy);
}

void BattlePassBuyPopup::OnEnable() {
  PopupController::OnEnable();
  // Remembers the profile subscribed to, so that OnDisable unsubscribes from that same one.
  _listening = &contexts().profile;
  ProfileEntity& entity = *_listening->firstBuyBonusEntity();
  entity.AddFirstBuyBonusListener(this);
  // Called directly once, so the badges are right on enabling without waiting for a change.
  OnFirstBuyBonus(entity, _listening->firstBuyBonus().value);
}

void BattlePassBuyPopup::OnDisable() {
  PopupController::OnDisable();
  // The exchange clears the pointer, so a disable with no subscription behind it removes nothing.
  if (ProfileContext* profile = std::exchange(_listening, nullptr)) {
    profile->firstBuyBonusEntity()->RemoveFirstBuyBonusListener(this);
  }
}

void BattlePassBuyPopup::OnFirstBuyBonus(ProfileEntity&, bool) {
  // The state is asked for afresh and the listener's arguments are ignored, so both badges follow
  // the shop's own rule.
  const bool open = ShopExtension::IsFirstBuyBonusOpen(contexts());
  _firstBuyBonusBadge1->SetActive(open);
  _firstBuyBonusBadge2->SetActive(open);
}

const LibBattlePassSeason& BattlePassBuyPopup::season() const {
  return BattlePassProgress::RequireSeason(contexts());
}

void BattlePassBuyPopup::Init(Contexts& contexts, Action onBuy) {
  PopupController::Init(contexts);
  _onBuy = std::move(onBuy);
  const LibBattlePassSeason& pass = season();
  ShowBattlePassArt(contexts, &pass, &*_passImage, &*_bpAnimation, *_emojiObject, *_emojiAnimation);
  _normalPriceText->SetText(OfferStorePrice(contexts, pass.skuId));
  _plusPriceText->SetText(OfferStorePrice(contexts, pass.plusSkuId));
  _timerObject->SetActive(pass.showTimer);
  _normalText->Set("str_battle_pass_bonus_text", pass.keysBonus,
                   FormatUtils::Percentage(pass.goldBonus));
  // The order of the arguments has to match the placeholders of the localized text; a season
  // without a clan reward passes 0.
  _plusText->Set("str_battle_pass_plus_bonus_text", pass.plusLevels, pass.plusKeysBonus,
                 FormatUtils::Percentage(pass.plusGoldBonus),
                 FormatUtils::Percentage(pass.plusCupsBonus),
                 pass.plusClanReward ? pass.plusClanReward->value : 0);
  Show();
}

// The caller's action and the bonus's check do not wait for the pass: the purchase manager reads
// it again by itself.
void BattlePassBuyPopup::Buy(bool plus) {
  const LibBattlePassSeason& pass = season();
  Contexts* const all = &contexts();
  // The callback holds its own copy of the action as well, so it needs nothing from the popup to
  // finish.
  const Handle<BattlePassBuyPopup> self = this;
  IAPManager::Instance().Purchase(
      plus ? pass.plusSkuId : pass.skuId, plus ? IAPType::BATTLE_PASS_PLUS : IAPType::BATTLE_PASS,
      pass.id, HolidaySystem::IsRunning(all->profile), [all, self, onBuy = _onBuy](bool purchased) {
        // Without a purchase the popup stays open and the caller's action does not run.
        if (!purchased) {
          return;
        }
        Invoke(onBuy);
        if (self) {
          self->OnClose();
        }
        // Outside the check of the handle, so it runs even if the popup no longer exists.
        ShopExtension::CheckFirstBuyBonus(*all);
      });
}

}  // namespace qx
