// Small icons for the interface: a tower of the enemy's deck, and a clan war's defender slot.
#pragma once

#include "ecs/progress/progress_context.h"
#include "engine/scene/behaviour.h"

namespace qx {

class Button;
class Image;
class LocalizationText;
class UiEffectTimed;
struct Contexts;
struct LibTower;

class EnemyTowerView : public Behaviour,
                       public IGradeListener,
                       public ITowerIconEffectTriggerListener {
 public:
  using InfoRequest = std::function<void(const Ref<LibTower>&)>;

  void BindFields(FieldBinder& fields) override;
  // Once. `id` is the `Id` of the kind's progress entity.
  // `showInfo` opens the battle's tower info popup.
  void Init(Contexts& contexts, int id, InfoRequest showInfo);

  void OnGrade(ProgressEntity& entity, std::int16_t grade) override;
  void OnTowerIconEffectTrigger(ProgressEntity& entity, int index) override;
  // The library id of its tower kind and the level that it reads.
  std::pair<int, std::string> ShownLevel() const;

 protected:
  void OnDestroy() override;

 private:
  Handle<Image> _towerIcon;
  Handle<LocalizationText> _levelText;
  Handle<Button> _infoButton;
  List<Handle<UiEffectTimed>> _effects;
  int _topGrade = 0;
  Contexts* _contexts = nullptr;
  int _id = -1;  // while it follows a kind
};

}  // namespace qx
