// The boss wheel of PvP-like battles: a pointer spins over the frames of the battle's bosses,
// slows down and stops on the one that the server has drawn. The player chooses nothing.
#pragma once

#include "engine/tween/tween.h"
#include "ui/framework/popup_controller.h"
#include "ui/framework/sound.h"

namespace qx {

class Animator;
class Image;
class LocalizationText;
struct LibBattle;

class BossSelectUI : public PopupController {
 public:
  // One frame of the wheel. Frame i sits `segment` × i degrees clockwise of the pointer at rest.
  struct BossItem {
    void BindFields(FieldBinder& fields);
    Handle<Image> bossIcon;
    Handle<LocalizationText> bossName;
    Handle<Animator> frameAnimation;
  };

  void BindFields(FieldBinder& fields) override;

  // Spins to the boss and runs `action` once the wheel has hidden again. A boss that no frame
  // shows runs it at once.
  void Init(Contexts& contexts, int bossId, Action action);

  void FillBossFrames(const LibBattle& libBattle);
  void BuildSpinAnimation(int index, Action onComplete);
  void InitPlayAnimations(float finalEulerAngle);
  void SetAnimaationsTimeScale(float value);
  void PlayOnSelectedItem(int index);
  void PlayFinal(int index);

  Handle<Animator> swordsAnimation, arrowAnimation, sectorAnimation;
  List<BossItem> bossItems;
  Prefab<Sound> eventSound, finalSound;
  int spinCount = 3;
  float duration = 7;
  float timeScale = 3;

 private:
  Tween _spinnerTween, _speedTween;
};

}  // namespace qx
