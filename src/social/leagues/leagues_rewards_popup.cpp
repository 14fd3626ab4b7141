/*
 * Lists the reward bands of a season or a grand season, taken from the library data, in one pooled
 * grid. The two toggles choose the list, and both paths end in Fill, which replaces the rows. Each
 * row builds its own pooled grid of rewards and passes taps back to the popup, where a tower or a
 * chest opens its details.
 */
#include "social/leagues/leagues_rewards_popup.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_leagues.h"
#include "engine/text/format.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "meta/collection/tower_info_popup.h"
#include "meta/rewards/chest_info_popup.h"
#include "meta/rewards/reward_view_item.h"
#include "profile/profile_support.h"
#include "social/leagues/standing_row.h"
#include "ui/framework/controls.h"
#include "ui/framework/pooled_rows.h"

namespace qx {

QX_BEHAVIOUR(LeaguesRewardScrollItem);
QX_FIELDS(LeaguesRewardScrollItem, Behaviour, _placeText, _firstPlace, _secondPlace, _thirdPlace,
          _rewardGrid, _rewardViewItemPrefab);

std::string LeaguesRewardScrollItem::BandLabel(int fromPlace, int toPlace) {
  // Places 4 and 10 give "4-10", while 1 and 1 give "1".
  return fromPlace == toPlace ? std::to_string(toPlace) : Format("{0}-{1}", fromPlace, toPlace);
}

void LeaguesRewardScrollItem::Init(Contexts& contexts, const LibLeaguesSeasonReward& band,
                                   std::function<void(const LibCurrency&)> onTap) {
  _placeText->SetText(BandLabel(band.fromPlace, band.toPlace));
  // The medal follows the last place of the band, so a band of 1-3 shows the third medal and a
  // band of 4-10 shows none.
  StandingRow::ShowMedal(band.toPlace, _firstPlace.get(), _secondPlace.get(), _thirdPlace.get());
  HideRows(*_rewardGrid);
  for (int index = 0; index < band.rewards.count(); ++index) {
    ShowRow(*_rewardGrid, _rewardViewItemPrefab, index)
        .Init(contexts, *band.rewards[index], /*towerColorChange=*/true, onTap);
  }
}

QX_BEHAVIOUR(LeaguesRewardsPopup);
QX_FIELDS(LeaguesRewardsPopup, PopupController, _closeButton, _seasonToggle, _grandToggle,
          _itemsGrid, _itemPrefab, _emptyText, _towerInfoPopup, _chestInfoPopup);

void LeaguesRewardsPopup::OnCreate() {
  _closeButton->onClick.Connect(this, [this] { Dismiss(); });
  _seasonToggle->onValueChanged.Connect(this, [this](bool on) {
    // The toggle being switched off reports a change too, and only the one switched on may fill
    // the grid.
    if (on) {
      OnSeasonChange();
    }
  });
  _grandToggle->onValueChanged.Connect(this, [this](bool on) {
    if (on) {
      OnGrandSeasonChange();
    }
  });
}

void LeaguesRewardsPopup::Init(Contexts& contexts) {
  PopupController::Init(contexts);
  Show();
  _seasonToggle->SetIsOn(true);
  // Called directly as well, so the list is filled even if the toggle was already on and reports
  // no change.
  OnSeasonChange();
}

void LeaguesRewardsPopup::OnSeasonChange() {
  Fill(LibraryOf(contexts()).leagues->seasonRewards);
}

void LeaguesRewardsPopup::OnGrandSeasonChange() {
  Fill(LibraryOf(contexts()).leagues->grandSeasonRewards);
}

void LeaguesRewardsPopup::Fill(const List<Ref<LibLeaguesSeasonReward>>& bands) {
  HideRows(*_itemsGrid);
  for (int index = 0; index < bands.count(); ++index) {
    ShowRow(*_itemsGrid, _itemPrefab, index)
        .Init(contexts(), *bands[index],
              WhileAlive([this](const LibCurrency& reward) { OnRewardTap(reward); }));
  }
  _emptyText->SetActive(bands.empty());
}

void LeaguesRewardsPopup::OnRewardTap(const LibCurrency& reward) {
  if (reward.type == CurrencyType::TOWER) {
    // An id without a tower in the library opens nothing.
    if (const Ref<LibTower> tower = LibraryOf(contexts()).GetTower(reward.id)) {
      _towerInfoPopup->Init(contexts(), tower);
    }
  } else if (reward.type == CurrencyType::CHEST) {
    // The count is raised to at least one, so a chest reward with value 0 is shown as one chest.
    _chestInfoPopup->Init(contexts(), reward.id, std::max(reward.value, 1), ChestSource::OTHER,
                          /*price=*/nullptr, /*svalue=*/0, /*buttons=*/false, /*close=*/true);
  }
}

}  // namespace qx
