/*
 * Rebuilds a pooled grid from the quests that have not been taken. Init asks for a partial
 * refresh, saves when it reports true, and fills the grid. Each row gets two callbacks: one shows
 * the opened chest and saves, the other slides the row out and starts a timer that leads to
 * OnTaken, which refreshes and fills again.
 */
#include "social/leagues/leagues_quests_popup.h"

#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "meta/rewards/chest_open_info_popup.h"
#include "meta/rewards/quest_item.h"
#include "meta/rewards/quests_extension.h"
#include "profile/profile_extension.h"
#include "ui/framework/pooled_rows.h"

namespace qx {
namespace {

constexpr float kSlideSeconds = 0.5f;

}  // namespace

QX_BEHAVIOUR(LeaguesQuestsPopup);
QX_FIELDS(LeaguesQuestsPopup, PopupController, _closeButton, _questsGrid, _emptyText,
          _questItemPrefab, _chestOpenInfoPopup, _questsScroll);

void LeaguesQuestsPopup::OnCreate() {
  _closeButton->onClick.Connect(this, [this] { Dismiss(); });
}

void LeaguesQuestsPopup::Init(Contexts& contexts) {
  PopupController::Init(contexts);
  if (QuestsExtension::RefreshLeaguesQuests(contexts, /*full=*/false)) {
    ProfileExtension::Save(contexts);
  }
  Show();
  if (_questsScroll) {
    _questsScroll->SetVerticalPosition(1);
  }
  Fill();
}

void LeaguesQuestsPopup::Fill() {
  HideRows(*_questsGrid);
  int shown = 0;
  for (const Ref<QuestProfile>& quest : contexts().profile.quests().leaguesQuests) {
    if (quest->take) {
      continue;
    }
    // The row index counts shown quests, not list positions, so a taken quest leaves no gap:
    // taken, open, open fills rows 0 and 1.
    QuestItem& row = ShowRow(*_questsGrid, _questItemPrefab, shown++);
    const Handle<QuestItem> target = &row;
    row.Init(contexts(), quest, WhileAlive([this](const Ref<ChestOpenResult>& result) {
               _chestOpenInfoPopup->Init(contexts(), result, [] {});
               ProfileExtension::Save(contexts());
             }),
             WhileAlive([this, target] {
               if (target) {
                 target->SlideOut(kSlideSeconds);
               }
               // The timer lasts as long as the slide, because OnTaken hides every row and would
               // cut the animation short.
               Tweens::Timer(this, kSlideSeconds, WhileAlive([this] { OnTaken(); }));
             }));
  }
  _emptyText->SetActive(shown == 0);
}

void LeaguesQuestsPopup::OnTaken() {
  if (QuestsExtension::RefreshLeaguesQuests(contexts(), /*full=*/false)) {
    ProfileExtension::Save(contexts());
  }
  Fill();
}

}  // namespace qx
