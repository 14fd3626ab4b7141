// The quests button of the battle tab, with the number of quests that can be taken on its badge.
#pragma once

#include "ecs/global/global_context.h"
#include "ecs/profile/profile_context.h"
#include "engine/scene/behaviour.h"

namespace qx {

class BadgeView;
class Button;
class QuestsPopup;
struct Contexts;

class QuestsPanel : public Behaviour, public IBadgeRefreshListener {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts) { _contexts = &contexts; }
  void OnBadgeRefresh(GlobalEntity& entity, BadgeRefreshType value) override;
  void RefreshBadge();
  void OnTap();

  // The daily, main-line and seasonal quests that can be taken, and the ad chest's quest.
  static int TakeableCount(const ProfileContext& profile);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Handle<Button> _button;
  Handle<BadgeView> _badge;
  Handle<QuestsPopup> _questsPopup;

  Contexts* _contexts = nullptr;
  GlobalContext* _listening = nullptr;
};

}  // namespace qx
