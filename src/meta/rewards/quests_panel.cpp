/*
 * Shows on a badge how many quests can be taken and opens the quests popup on a tap. OnCreate
 * falls back to the shared contexts when Init has set none, because OnEnable and the count read
 * them without a check. While enabled, it listens to the global context and recounts when a badge
 * refresh carries the QUESTS flag.
 */
#include "meta/rewards/quests_panel.h"

#include "data/player/reward_profiles.h"
#include "ecs/contexts.h"
#include "engine/ui/button.h"
#include "meta/rewards/quests_extension.h"
#include "meta/rewards/quests_popup.h"
#include "ui/framework/status_views.h"

namespace qx {

QX_BEHAVIOUR(QuestsPanel);
QX_FIELDS(QuestsPanel, Behaviour, _button, _badge, _questsPopup);

void QuestsPanel::OnCreate() {
  if (!_contexts) {
    _contexts = &Contexts::sharedInstance();
  }
  _button->onClick.Connect(this, &QuestsPanel::OnTap);
}

void QuestsPanel::OnEnable() {
  _listening = &_contexts->global;
  _listening->badgeRefreshEntity()->AddBadgeRefreshListener(this);
  RefreshBadge();
}

void QuestsPanel::OnDisable() {
  // The remembered context is the one registered with, even if Init has set other contexts since;
  // clearing it makes a second disable do nothing.
  if (GlobalContext* global = std::exchange(_listening, nullptr)) {
    global->badgeRefreshEntity()->RemoveBadgeRefreshListener(this);
  }
}

void QuestsPanel::OnBadgeRefresh(GlobalEntity&, BadgeRefreshType value) {
  if (HasFlag(value, BadgeRefreshType::QUESTS)) {
    RefreshBadge();
  }
}

int QuestsPanel::TakeableCount(const ProfileContext& profile) {
  if (!profile.hasQuests()) {
    return 0;
  }
  const QuestsComponent& quests = profile.quests();
  // The flag adds 0 or 1: a ready ad chest with two daily quests and one main-line quest gives 4.
  const bool adChest = quests.adsChestQuest && quests.adsChestQuest->CanTake();
  return adChest + QuestsExtension::CountTakeable(quests.dailyQuests) +
         QuestsExtension::CountTakeable(quests.mainLineQuests) +
         QuestsExtension::CountTakeable(quests.battlePassQuests);
}

void QuestsPanel::RefreshBadge() {
  _badge->Set(TakeableCount(_contexts->profile));
}

void QuestsPanel::OnTap() {
  _questsPopup->Init(*_contexts);
}

}  // namespace qx
