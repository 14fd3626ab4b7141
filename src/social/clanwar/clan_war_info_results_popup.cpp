/*
 * Shows one of two views: the wait for a war when there is none or its state is NONE, otherwise
 * the results of the previous war. Each view gathers a list of rewards and gives it to a
 * ClanWarChestsView, which turns it into chests whose tap opens the chest info popup owned by the
 * main popup. The first opening for a new war id also updates the profile, so that later openings
 * can tell that this war was already met.
 */
#include "social/clanwar/clan_war_info_results_popup.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_chest.h"
#include "data/meta/lib_clan.h"
#include "data/rest/clan_info.h"
#include "data/rest/clan_war_info.h"
#include "engine/text/format.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "meta/rewards/chest_clan_war_reward.h"
#include "meta/rewards/chest_info_popup.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "social/clans/clan_extension.h"
#include "social/clanwar/clan_war_rules.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/time_utils.h"

namespace qx {

QX_BEHAVIOUR(ClanWarChestsView);
QX_FIELDS(ClanWarChestsView, Behaviour, _chests);

void ClanWarChestsView::Init(Contexts& contexts, const List<Ref<LibCurrency>>& rewards,
                             ChestInfoPopup* info) {
  int shown = 0;
  // The raw pointer becomes a handle so that a tap can test whether the info popup is still there.
  const Handle<ChestInfoPopup> popup = info;
  for (const Ref<LibCurrency>& reward : rewards) {
    const Ref<LibChest> chest = reward ? LibraryOf(contexts).GetChest(reward->id) : nullptr;
    // Null rewards, rewards that are not chests and those beyond the last view are skipped. Since
    // `shown` grows just for a filled view, no gap appears: a chest, a non-chest and a chest fill
    // views 0 and 1.
    if (!chest || shown >= _chests.count()) {
      continue;
    }
    ChestClanWarReward& view = *_chests[shown++];
    view.SetActive(true);
    const int count = reward->value;
    // The tap callback copies the handle and the count but refers to `contexts`, which therefore
    // has to outlive the view.
    view.Init(contexts, chest, count, /*showCount=*/false, /*showAfter1=*/true,
              [popup, count, &contexts](const Ref<LibChest>& tapped) {
                if (popup) {
                  popup->Init(contexts, tapped->id, count, ChestSource::OTHER, nullptr, 0,
                              /*buttons=*/false, /*close=*/true);
                }
              });
  }
  // Views filled by an earlier, longer list would otherwise stay visible; an empty list hides them
  // all.
  for (int i = shown; i < _chests.count(); ++i) {
    _chests[i]->SetActive(false);
  }
}

QX_BEHAVIOUR(ClanWarWaitView);
QX_FIELDS(ClanWarWaitView, Behaviour, _rewards, _noMembersText, _countText);

void ClanWarWaitView::Init(Contexts& contexts, ChestInfoPopup* info) {
  const LibClanWar& war = *LibraryOf(contexts).clan->war;
  List<Ref<LibCurrency>> rewards = List<Ref<LibCurrency>>::Empty();
  // The place rewards go in before the checkpoints, so if there are more chests than views, the
  // checkpoints at the end are the ones left out.
  for (const auto& place : war.rewards) {
    rewards.push_back(place->reward);
  }
  for (const auto& checkpoint : war.checkpoints1) {
    rewards.push_back(checkpoint->reward);
  }
  _rewards->Init(contexts, rewards, info);
  const ProfileContext& profile = contexts.profile;
  // While the profile has no clan info the count is 0, which reads as too few participants for any
  // minimum above 0.
  const Ref<ClanFullInfo> clan =
      profile.hasClanCurrentInfo() ? profile.clanCurrentInfo().value : nullptr;
  const int participants = clan ? ClanWarRules::Participants(
                                      war, clan->members, TimeUtils::ToUnix(TimeUtils::ServerNow()))
                                : 0;
  // The minimum itself is enough: with a minimum of 10, 9 participants show both texts and "9/10"
  // with the 9 in red, and 10 hide them.
  const bool few = participants < war.minMembersInClan;
  _noMembersText->SetActive(few);
  _countText->SetActive(few);
  if (few) {
    _noMembersText->Set("str_clan_war_no_members_text", war.minMembersInClan, war.fromRank,
                        ClanWarRules::JoinCooldownHours(war));
    _countText->SetText(
        Format("<color=#FF0000>{0}</color>/{1}", participants, war.minMembersInClan));
  }
}

QX_BEHAVIOUR(ClanWarPrevRewardsView);
QX_FIELDS(ClanWarPrevRewardsView, Behaviour, _earnedText, _pointsText, _rewards);

void ClanWarPrevRewardsView::Init(Contexts& contexts, const ClanWarPrevInfo& war,
                                  std::string_view clanId, ChestInfoPopup* info) {
  // If the own clan has no record in that war, a default one takes its place, so the lines below
  // need no null test.
  const auto clan = war.clans.Find([&](const auto& c) { return c && c->clanId == clanId; });
  const ClanWarPrevClanInfo own = clan ? *clan : ClanWarPrevClanInfo{};
  const LibClanWar& rules = *LibraryOf(contexts).clan->war;
  const auto rewards = ClanWarRules::PrevWarRewards(rules, war.stage, own);
  // This record carries over just the points and leaves the place and the finished flag at their
  // defaults. Its rewards therefore tell whether the points alone passed a checkpoint, which the
  // full list cannot tell when it also holds a place reward.
  const ClanWarPrevClanInfo unplaced{.points = own.points};
  const bool anyCheckpoint = !ClanWarRules::PrevWarRewards(rules, war.stage, unplaced).empty();
  // The place is passed along whichever text is chosen; PrevWarText prefers the place text for a
  // clan that finished.
  _earnedText->Set(ClanWarRules::PrevWarText(own, anyCheckpoint), own.place);
  _pointsText->SetText(Localize("str_clan_war_points", own.points));
  ShowStageReward(contexts, rewards, info);
}

void ClanWarPrevRewardsView::ShowStageReward(Contexts& contexts,
                                             const List<Ref<LibCurrency>>& rewards,
                                             ChestInfoPopup* info) {
  _rewards->SetActive(!rewards.empty());
  _rewards->Init(contexts, rewards, info);
}

QX_BEHAVIOUR(ClanWarInfoResultsPopup);
QX_FIELDS(ClanWarInfoResultsPopup, PopupController, _closeButton, _continueButton, _headerText,
          _waitView, _prevView, _chestInfoPopup);

void ClanWarInfoResultsPopup::OnCreate() {
  _closeButton->onClick.Connect(this, [this] { Dismiss(); });
  _continueButton->onClick.Connect(this, [this] { Dismiss(std::move(_onContinue)); });
}

void ClanWarInfoResultsPopup::Init(Contexts& contexts, Action onContinue) {
  PopupController::Init(contexts);
  ProfileContext& profile = contexts.profile;
  const Ref<ClanWarInfo> war = ClanExtension::WarOf(profile);
  // A war record in state NONE counts as waiting too. Past this test, `war` is not null in the
  // branch for the results.
  const bool waiting = !war || war->state == ClanWarState::NONE;
  _waitView->SetActive(waiting);
  _prevView->SetActive(!waiting);
  _continueButton->SetActive(!waiting);
  // While waiting, the continue button is hidden and the action is dropped, so this popup cannot
  // lead on to the next page.
  _onContinue = waiting ? Action() : std::move(onContinue);
  if (waiting) {
    _headerText->SetTextString("str_clan_war_wait_title");
    _waitView->Init(contexts, _chestInfoPopup.get());
  } else {
    _headerText->SetTextString("str_clan_war_results_title");
    // Runs once for each new war id, and only if a previous war exists. With 7 tracked and war 8
    // running, the first opening stores 8 and the next one finds them equal. The intro flag is
    // reset together with the id, before the one save, so that the new war's intro counts as not
    // yet shown.
    if (war->warId != profile.clanWarTrack().value && war->prevWar && war->prevWar->warId != 0) {
      profile.ReplaceClanWarTrack(war->warId);
      profile.ReplaceClanWarIntroShowed(false);
      ProfileExtension::Save(contexts);
    }
    if (war->prevWar) {
      _prevView->Init(contexts, *war->prevWar, profile.clanCurrent().clanId, _chestInfoPopup.get());
    }
  }
  Show();
}

}  // namespace qx
