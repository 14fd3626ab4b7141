// The battle pass's card on the battle tab: the season's picture, title and number, the level, the
// bar, and a badge with what can be taken. A tap opens the battle pass.
#pragma once

#include "ecs/global/global_context.h"
#include "ecs/profile/profile_context.h"
#include "engine/ui/widget.h"

namespace qx {

class BadgeView;
class BattlePassPopup;
class Button;
class Image;
class Label;
class LocalizationText;
class ProgressView;
struct Contexts;

class BattlePassPanel : public Widget,
                        public IBattlePassLevelListener,
                        public IBattlePassPointsListener,
                        public IBattlePassSeasonListener,
                        public IBadgeRefreshListener,
                        public ILanguageListener {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts);
  void RefreshBadge();

  void OnBattlePassLevel(ProfileEntity& entity, int value) override;
  void OnBattlePassPoints(ProfileEntity& entity, int value) override;
  void OnBattlePassSeason(ProfileEntity& entity, int value) override;
  void OnBadgeRefresh(GlobalEntity& entity, BadgeRefreshType value) override;
  void OnLanguage(GlobalEntity& entity, int value) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowProgress(int level, int points);
  void ShowSeason();

  Handle<Button> _button;
  Handle<ProgressView> _progress;
  Handle<Label> _level;
  Handle<LocalizationText> _titleText;
  Handle<LocalizationText> _seasonText;
  Handle<BattlePassPopup> _battlePassPopup;
  Handle<BadgeView> _badge;
  Handle<Image> _artImage;
  Handle<Node> _rewardsExist;

  Contexts* _contexts = nullptr;
  Contexts* _listening = nullptr;
};

}  // namespace qx
