// One grade-up button of the battle's interface for each tower kind of the player's deck: the
// tower's icon, its grade in this battle and the vital power that the next grade costs.
#pragma once

#include "ecs/progress/progress_context.h"
#include "engine/scene/behaviour.h"

namespace qx {

class Button;
class Image;
class Label;
class LocalizationText;
class UiEffectTimed;
struct Contexts;

class TowerPowerUpButton : public Behaviour,
                           public IPlayerVitalPowerListener,
                           public IPlayerBuildCostListener,
                           public IGradeListener,
                           public ITowerIconEffectTriggerListener {
 public:
  void BindFields(FieldBinder& fields) override;

  // Once. `id` is the `Id` of the kind's progress entity.
  void Init(Contexts& contexts, int id);

  void OnGrade(ProgressEntity& entity, std::int16_t grade) override;
  void OnPlayerVitalPower(ProgressEntity& entity, int value) override;
  void OnPlayerBuildCost(ProgressEntity& entity, int value) override;
  void OnTowerIconEffectTrigger(ProgressEntity& entity, int value) override;
  void OnPowerUp();
  // The library id of its tower kind and the level that it reads.
  std::pair<int, std::string> ShownLevel() const;

  Handle<Button> powerUpButton;
  Handle<LocalizationText> levelText;
  Handle<Node> costIcon;
  Handle<Label> costText;
  Handle<Image> towerIcon;
  List<Handle<UiEffectTimed>> effects;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  ProgressEntity* Kind() const;
  // The price's colour and whether it can be tapped, from vital power, grade and board.
  void ShowAffordable();

  Contexts* _contexts = nullptr;
  int _id = -1;
};

}  // namespace qx
