/*
 * Fills one tab at a time with rows for the quests not yet taken, and reuses the rows across tabs.
 * Init gathers the rows from both grids, hides them and fills the tab that is on; each fill hides
 * the old rows first, since a hidden row is what counts as free. A take slides its row out, and a
 * timer then hides the row, recounts the badges and runs the tab's own follow-up. Videos and
 * exchanged quests show their effect after a delay.
 */
#include "meta/rewards/quests_popup.h"

#include "core/bootstrap_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/meta/lib_quest.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/toggle.h"
#include "meta/rewards/chest_info_popup.h"
#include "meta/rewards/chest_open_info_popup.h"
#include "meta/rewards/quest_item.h"
#include "meta/rewards/quests_extension.h"
#include "platform/ads_manager.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "ui/framework/controls.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/refresh_timer_view.h"
#include "ui/framework/status_views.h"

namespace qx {
namespace {

constexpr float kSlideSeconds = 0.5f;
// Until the rows show what a video or an exchange has changed.
constexpr float kRecountSeconds = 1;

}  // namespace

QX_BEHAVIOUR(QuestsPopup);
QX_FIELDS(QuestsPopup, PopupController, _closeButton, _chestOpenInfoPopup, _questsGrid,
          _questItemPrefab, _questItemPrefabPremium, _specialQuestsGrid, _chestInfoPopup,
          _timerView, _thatIsAllText, _mainLineBadge, _dayliesBadge, _seasonalBadge,
          _mainLineToggle, _dailiesToggle, _seasonalToggle, _dialogPopup, _questsScroll);

void QuestsPopup::OnCreate() {
  _closeButton->onClick.Connect(this, &QuestsPopup::OnClose);
  // A toggle reports being switched off as well as on, so only the one switched on fills the grid;
  // otherwise the tab being left would fill it too.
  const auto onTab = [this](Handle<QuorvexToggle>& toggle, auto fill) {
    toggle->onValueChanged.Connect(this, [this, fill](bool on) {
      if (on) {
        (this->*fill)();
      }
    });
  };
  onTab(_mainLineToggle, &QuestsPopup::FillMainLine);
  onTab(_dailiesToggle, &QuestsPopup::FillDailies);
  onTab(_seasonalToggle, &QuestsPopup::FillSeasonalLine);
}

void QuestsPopup::Init(Contexts& contexts) {
  PopupController::Init(contexts);
  const QuestsComponent& quests = contexts.profile.quests();
  // A take that ended while the popup was closed left its quest in the main line.
  if (AnyOf(quests.mainLineQuests, [](const auto& quest) { return quest->take; }) &&
      QuestsExtension::RefreshAchievements(contexts)) {
    ProfileExtension::Save(contexts);
  }
  // The list is rebuilt from the grids at each opening, so rows made earlier are found again and
  // not listed twice. CollectRows also hides them, which frees them all for the fill below.
  _questItems.clear();
  CollectRows(*_questsGrid);
  CollectRows(*_specialQuestsGrid);
  RefreshBadges();
  Show();
  if (!_dialogPopup) {
    _dialogPopup = SharedUI().dialog.get();
  }
  // With no seasonal quests the tab can't be chosen by hand.
  _seasonalToggle->toggle->SetInteractable(!quests.battlePassQuests.empty());
  // Opening the popup switches no toggle, so the tab that is on has to be filled here. The dailies
  // are the fallback when neither of the other two is on.
  if (_seasonalToggle->IsOn()) {
    FillSeasonalLine();
  } else if (_mainLineToggle->IsOn()) {
    FillMainLine();
  } else {
    FillDailies();
  }
}

void QuestsPopup::CollectRows(Node& grid) {
  for (const auto& child : grid.children()) {
    if (QuestItem* row = child->Get<QuestItem>()) {
      _questItems.push_back(row);
      child->SetActive(false);
      // Rows for the ad chest need the chest info popup besides what every row gets in
      // FillQuestsGreed.
      if (auto* adChest = dynamic_cast<AdChestQuestItem*>(row)) {
        adChest->InitInfo(_chestInfoPopup);
      }
    }
  }
}

void QuestsPopup::RefreshBadges() {
  const QuestsComponent& quests = contexts().profile.quests();
  const bool adChest = quests.adsChestQuest && quests.adsChestQuest->CanTake();
  _mainLineBadge->Set(QuestsExtension::CountTakeable(quests.mainLineQuests));
  // The ad chest's quest is shown on the dailies tab, so its 0 or 1 is added to that badge: three
  // daily quests and a ready chest give 4.
  _dayliesBadge->Set(QuestsExtension::CountTakeable(quests.dailyQuests) + adChest);
  _seasonalBadge->Set(QuestsExtension::CountTakeable(quests.battlePassQuests));
}

void QuestsPopup::FillDailies() {
  ScrollToTop();
  ShowTimer(RefreshTimerType::DAY);
  RefreshSpecials();
  ClearGrid(*_questsGrid);
  const Quests shown = NotTaken(contexts().profile.quests().dailyQuests);
  // The empty action means that nothing more happens after a take than hiding the row and
  // recounting the badges.
  FillQuestsGreed(shown, *_questsGrid, {});
  _questsGrid->SetActive(true);
  ShowThatIsAll(shown);
}

// After a take the grid shows the fresh quest that the quest system has made meanwhile.
void QuestsPopup::RefreshSpecials() {
  const Ref<QuestProfile>& adChest = contexts().profile.quests().adsChestQuest;
  Quests specials;
  if (adChest) {
    specials.push_back(adChest);
  }
  _specialQuestsGrid->SetActive(!specials.empty());
  ClearGrid(*_specialQuestsGrid);
  // The method passes itself as the follow-up of a take, so the grid is rebuilt from whatever
  // quest the profile holds by then, or hidden if there is none.
  FillQuestsGreed(specials, *_specialQuestsGrid, WhileAlive([this] { RefreshSpecials(); }));
}

void QuestsPopup::FillMainLine() {
  ScrollToTop();
  _timerView->node().SetActive(false);
  ClearGrid(*_questsGrid);
  _specialQuestsGrid->SetActive(false);
  _thatIsAllText->SetActive(false);
  FillQuestsGreed(NotTaken(contexts().profile.quests().mainLineQuests), *_questsGrid,
                  WhileAlive([this] {
                    // The refresh gives true only when it added a quest, so a take with no
                    // successor causes neither a save nor a refill here. The save doesn't depend
                    // on the tab, but the refill does, or it would draw main-line rows over
                    // another tab.
                    if (QuestsExtension::RefreshAchievements(contexts())) {
                      ProfileExtension::Save(contexts());
                      // Another tab may have been chosen while the row slid out.
                      if (_mainLineToggle->IsOn()) {
                        FillMainLine();
                      }
                    }
                  }));
}

void QuestsPopup::FillSeasonalLine() {
  ScrollToTop();
  _specialQuestsGrid->SetActive(false);
  ShowTimer(RefreshTimerType::BATTLE_PASS_QUESTS);
  ClearGrid(*_questsGrid);
  const Quests shown = NotTaken(contexts().profile.quests().battlePassQuests);
  FillQuestsGreed(shown, *_questsGrid, {});
  ShowThatIsAll(shown);
}

// Puts one row per quest into the grid, in list order. The caller must have cleared the grid,
// since rows still active are not reused and would stay beside the new ones.
void QuestsPopup::FillQuestsGreed(const Quests& quests, Node& grid, const Action& onTakeRewards) {
  for (int i = 0; i < quests.count(); ++i) {
    const Ref<QuestProfile>& quest = quests[i];
    QuestItem& row = GetOrCreateQuestItem(*quest);
    // The callbacks outlive this loop, so they hold a handle that can be tested for a row
    // destroyed in the meantime, rather than a plain reference.
    const Handle<QuestItem> target = &row;
    row.Init(contexts(), quest,
             WhileAlive([this](const Ref<ChestOpenResult>& result) { OpenChest(result); }),
             WhileAlive([this, target, quest, onTakeRewards] {
               if (!target) {
                 return;
               }
               // The popup's own timer: a tab chosen meanwhile reuses the row, which stops its
               // slide, and the row is hidden only while it still shows the taken quest.
               target->SlideOut(kSlideSeconds);
               Tweens::Timer(this, kSlideSeconds, WhileAlive([this, target, quest, onTakeRewards] {
                               // The row may have been given another quest during the half second
                               // of the slide. Comparing the quests keeps the timer from hiding a
                               // row that now belongs to a different tab.
                               if (target && target->quest() == quest) {
                                 target->node().SetActive(false);
                               }
                               // The badges and the follow-up run even if the row is gone or
                               // reused, since they depend on the profile and not on the row.
                               RefreshBadges();
                               Invoke(onTakeRewards);
                             }));
             }));
    InitWatchAds(row);
    row.AllowToChange(_dialogPopup.get(), WhileAlive([this] { OnQuestChanged(); }));
    // A reused row may come from the other grid, so it is moved before it is shown. Setting the
    // positions in rising order leaves the shown rows at 0, 1, 2 and so on, with hidden leftovers
    // behind them.
    row.node().SetParent(grid);
    row.node().SetActive(true);
    row.node().SetSiblingIndex(i);
  }
}

void QuestsPopup::InitWatchAds(QuestItem& row) {
  if (row.QuestType() == QuestValueType::WATCH_AD_NOW) {
    row.LinkAdAction(WhileAlive([this](QuestItem& item) { ShowAds(item); }));
  }
}

// Finds a free row of the right kind or makes one. Premium rows need only match in being premium;
// among the others, an ad chest's quest takes only an AdChestQuestItem, and other quests never
// take one.
QuestItem& QuestsPopup::GetOrCreateQuestItem(const QuestProfile& quest) {
  const bool premium = QuestsExtension::NeedsBattlePass(*quest.lib);
  const bool adChest = quest.lib->valueType == QuestValueType::WATCH_ADS;
  for (const Handle<QuestItem>& row : _questItems) {
    // An active row is in use. This is why FillQuestsGreed activates each row before it asks for
    // the next; otherwise two quests would get the same row.
    if (!row || row->node().activeSelf() || row->IsIsPremiumPrefab() != premium) {
      continue;
    }
    if (premium || (dynamic_cast<AdChestQuestItem*>(row.get()) != nullptr) == adChest) {
      return *row;
    }
  }
  const Prefab<QuestItem>& prefab = premium ? _questItemPrefabPremium : _questItemPrefab;
  QuestItem& created = prefab.Instantiate(*_questsGrid);
  // A new row joins the list so that later fills can reuse it and the recount after a video
  // reaches it. Its parent is provisional, as the caller sets the final one.
  _questItems.push_back(&created);
  return created;
}

// Rows are hidden and not destroyed, which hands them back to GetOrCreateQuestItem. Children that
// are not quest rows keep their state.
void QuestsPopup::ClearGrid(Node& grid) {
  for (const auto& child : grid.children()) {
    if (child->Get<QuestItem>()) {
      child->SetActive(false);
    }
  }
}

void QuestsPopup::ScrollToTop() {
  if (_questsScroll) {
    // The vertical position runs from 0 at the bottom to 1 at the top.
    _questsScroll->SetVerticalPosition(1);
  }
}

void QuestsPopup::ShowTimer(RefreshTimerType type) {
  _timerView->SetType(type);
  _timerView->node().SetActive(true);
}

void QuestsPopup::ShowThatIsAll(const Quests& shown) {
  _thatIsAllText->SetActive(shown.empty());
}

// A taken quest can stay in the profile's list until a refresh replaces it, so the tabs filter it
// out, along with null entries. The result is a new list of references to the same quests; the
// profile's list is left as it is.
QuestsPopup::Quests QuestsPopup::NotTaken(const Quests& quests) {
  Quests left;
  for (const Ref<QuestProfile>& quest : quests) {
    if (quest && !quest->take) {
      left.push_back(quest);
    }
  }
  return left;
}

void QuestsPopup::OpenChest(const Ref<ChestOpenResult>& result) {
  _chestOpenInfoPopup->Init(contexts(), result, [] {});
  ProfileExtension::Save(contexts());
}

void QuestsPopup::ShowAds(QuestItem&) {
  // The contexts and the popup are captured separately, so a rewarded video still counts when the
  // popup is destroyed while it plays. Only the recount of the rows needs the popup.
  Contexts* const all = &contexts();
  const Handle<QuestsPopup> self = this;
  AdsBootstrapExtension::ShowAdsAsync(BootstrapController::Instance(), AdsPlace::QUEST_WATCH,
                                      [all, self](bool rewarded, const Action& confirm) {
                                        if (!rewarded) {
                                          return;
                                        }
                                        // One video counts both for the watch-now quests and for
                                        // those that count watched ads. Both reports precede the
                                        // confirmation, and a video without a reward reports
                                        // nothing.
                                        ReportToQuests(all->profile, QuestValueType::WATCH_AD_NOW);
                                        ReportToQuests(all->profile, QuestValueType::WATCH_ADS);
                                        Invoke(confirm);
                                        if (self) {
                                          // The reports are counted later by the quest system, so
                                          // an immediate refresh could still show the old
                                          // progress.
                                          Tweens::Timer(self.get(), kRecountSeconds, [self] {
                                            for (const Handle<QuestItem>& row : self->_questItems) {
                                              if (row) {
                                                row->Refresh();
                                              }
                                            }
                                          });
                                        }
                                      });
}

void QuestsPopup::OnQuestChanged() {
  // A full Init rather than a single row's refresh, since the exchange puts a different quest in
  // the list; it rebuilds the rows, the badges and the tab that is on.
  Tweens::Timer(this, kRecountSeconds, WhileAlive([this] { Init(contexts()); }));
}

}  // namespace qx
