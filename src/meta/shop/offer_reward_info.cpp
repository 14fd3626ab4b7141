/*
 * Fills the detail card for one award of an offer. `Init` stores the award, hides the parts that
 * depend on its kind, and hands over to `ShowTower` or `ShowChest`, which switch on what they need
 * from the library record. While the card is enabled it listens for language changes, and
 * `OnLanguage` works from the stored award, so `Init` has to store it before either kind is shown.
 * An award of another type, or one with no library record, leaves those parts hidden.
 */
#include "meta/shop/offer_reward_info.h"

#include "data/battle/lib_globals.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_chest.h"
#include "data/meta/lib_offer.h"
#include "engine/text/text.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "meta/rewards/chest_info_popup.h"
#include "meta/rewards/chest_reward_item.h"
#include "platform/sprites_asset.h"
#include "profile/profile_support.h"
#include "ui/framework/localization_text.h"

namespace qx {

QX_BEHAVIOUR(OfferRewardInfo);
QX_FIELDS(OfferRewardInfo, Behaviour, _chestIcon, _towerIcon, _countValue, _levelText, _title,
          _description, _raritySprites, _rarityText, _rarityImage, _chestRewardItemPrefab,
          _guaranteedRewardsGrid, _descriptionContainer, _chestTitle);

void OfferRewardInfo::OnEnable() {
  Contexts::sharedInstance().global.languageEntity()->AddLanguageListener(this);
  // The language may have changed while the card was not listening, so the class is worded at
  // once. Before the first `Init` this call returns early, as `_contexts` is still null.
  OnLanguage(*Contexts::sharedInstance().global.languageEntity(), 0);
}

void OfferRewardInfo::OnDisable() {
  Contexts::sharedInstance().global.languageEntity()->RemoveLanguageListener(this);
}

void OfferRewardInfo::OnLanguage(GlobalEntity&, int) {
  if (_contexts == nullptr || _award.type != CurrencyType::TOWER) {
    return;
  }
  if (const Ref<LibTower> tower = LibraryOf(*_contexts).GetTower(_award.id)) {
    _levelText->Set("str_class", tower->startLevel);
  }
}

void OfferRewardInfo::Init(Contexts& contexts, const LibOffer& offer, const LibCurrency& award) {
  _contexts = &contexts;
  _award = award;
  // A second `Init` may bring the other kind of award, so what the last one switched on goes off
  // first. The reward rows below are dropped for the same reason: `ShowChest` only adds rows.
  for (Node* hidden : {&_levelText->node(), &_rarityText->node(), &_rarityImage->node(),
                       &_countValue->node(), &_chestIcon->node(), &_towerIcon->node()}) {
    hidden->SetActive(false);
  }
  _guaranteedRewardsGrid->DestroyChildren();
  if (award.type == CurrencyType::TOWER) {
    ShowTower(contexts);
  } else if (award.type == CurrencyType::CHEST) {
    ShowChest(contexts, offer);
  }
}

void OfferRewardInfo::ShowTower(Contexts& contexts) {
  const LibraryData& library = LibraryOf(contexts);
  const Ref<LibTower> tower = library.GetTower(_award.id);
  if (!tower) {
    return;
  }
  _towerIcon->SetSprite(SpritesAsset::GetSprite(tower->icon));
  for (Node* shown : {&_levelText->node(), &_rarityText->node(), &_rarityImage->node(),
                      &_countValue->node(), &_towerIcon->node(), &_description->node()}) {
    shown->SetActive(true);
  }
  _guaranteedRewardsGrid->SetActive(false);
  _descriptionContainer->SetActive(true);
  _chestTitle->node().SetActive(false);
  _countValue->SetText("x" + std::to_string(_award.value));
  // `OnLanguage` is the one writer of the level text, so it is called here rather than repeating
  // the wording.
  OnLanguage(*contexts.global.languageEntity(), 0);
  const int rarity = static_cast<int>(tower->rarity);
  if (library.globals && library.globals->rarityColors.hasIndex(rarity)) {
    _levelText->node().Require<Label>().SetColor(library.globals->rarityColors[rarity]);
  }
  _title->Set(tower->title);
  _description->Set(tower->description);
  // The key is built from the enumerator's name: one named `RARE` would give `str_rare`.
  _rarityText->Set("str_" + Text::ToLower(EnumName(tower->rarity)));
  if (_raritySprites.hasIndex(rarity)) {
    _rarityImage->SetSprite(_raritySprites[rarity]);
  }
}

void OfferRewardInfo::ShowChest(Contexts& contexts, const LibOffer& offer) {
  const Ref<LibChest> chest = LibraryOf(contexts).GetChest(_award.id);
  if (!chest) {
    return;
  }
  _chestIcon->node().SetActive(true);
  _chestIcon->SetSprite(SpritesAsset::GetSprite(chest->icon));
  _title->Set(chest->title);
  _chestTitle->Set(chest->title);
  _description->Set(chest->description);
  _description->node().SetActive(false);
  _guaranteedRewardsGrid->SetActive(true);
  // With the contents hidden, the chest's title takes the place of the description container, and
  // the return comes before any row is created, so the grid stays empty.
  if (offer.hideChestRewards) {
    _chestTitle->node().SetActive(true);
    _descriptionContainer->SetActive(false);
    return;
  }
  _chestTitle->node().SetActive(false);
  _descriptionContainer->SetActive(true);
  // A preview without a player shows the first rank.
  const int rank = contexts.profile.hasRank() ? contexts.profile.rank().value : 1;
  for (const ChestContentRow& row : ChestInfoPopup::Contents(*chest, rank)) {
    CreateReward(*_guaranteedRewardsGrid, row.type, row.min, row.max);
  }
}

void OfferRewardInfo::CreateReward(Node& container, ChestRewardItemType type, int min, int max) {
  _chestRewardItemPrefab.Instantiate(container).Init(type, min, max);
}

}  // namespace qx
