/*
 * Spins an arrow to a boss's frame with two tweens: one turns the arrow, the other eases the
 * playing speed down to normal. Init fills the frames, turns the boss id into a frame index and
 * starts the spin. While the arrow turns, a ticker picks the frames that flash and sound. At the
 * end PlayFinal marks the chosen frame, and the popup hides with the caller's action handed to
 * Hide.
 */
#include "battle/view/hud/boss_select_ui.h"

#include <cmath>

#include "battle/core/rules.h"
#include "battle/view/hud/hud_formulas.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_monster.h"
#include "data/battle/library_data.h"
#include "ecs/contexts.h"
#include "engine/anim/animator.h"
#include "engine/ui/image.h"
#include "platform/sprites_asset.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/sound_manager.h"

namespace qx {
namespace {

constexpr float kHideDelay = 0.5f;
constexpr float kFullTurn = 360;
constexpr float kArrowSpeedShare = 0.5f;

}  // namespace

void BossSelectUI::BossItem::BindFields(FieldBinder& fields) {
  QX_BIND(fields, bossIcon, bossName, frameAnimation);
}

QX_BEHAVIOUR(BossSelectUI);
QX_FIELDS(BossSelectUI, PopupController, swordsAnimation, arrowAnimation, sectorAnimation,
          bossItems, eventSound, finalSound, spinCount, duration, timeScale);

void BossSelectUI::Init(Contexts& contexts, int bossId, Action action) {
  PopupController::Init(contexts);
  const LibBattle& battle = Rules::Battle(contexts);
  FillBossFrames(battle);
  // The position in the battle's boss list is also the frame's index, because FillBossFrames puts
  // boss i into frame i. The check below also turns away an empty wheel, which would otherwise
  // divide by zero when the segment is worked out.
  const int index = battle.bosses.IndexOf(static_cast<std::uint16_t>(bossId));
  if (index < 0 || index >= bossItems.count()) {
    Invoke(action);
    return;
  }
  BuildSpinAnimation(index,
                     [this, action = std::move(action)] { Hide(action, true, true, kHideDelay); });
  Show();
}

// Frames beyond the battle's bosses keep what the template gives them.
void BossSelectUI::FillBossFrames(const LibBattle& libBattle) {
  const LibraryData& library = Rules::Library(contexts());
  for (int i = 0; i < libBattle.bosses.count() && i < bossItems.count(); ++i) {
    // A boss that the library does not know leaves its frame untouched, and the later bosses still
    // keep their own indices.
    const Ref<LibMonster> boss = library.GetMonster(libBattle.bosses[i]);
    if (boss) {
      bossItems[i].bossIcon->SetSprite(SpritesAsset::GetSprite(boss->icon));
      bossItems[i].bossName->Set(boss->title);
    }
  }
}

void BossSelectUI::BuildSpinAnimation(int index, Action onComplete) {
  // A spin still running is stopped first, or two tweens would turn the same arrow and set the
  // same speeds.
  _spinnerTween.Kill();
  _speedTween.Kill();
  const float segment = kFullTurn / static_cast<float>(bossItems.count());
  // With 5 frames and index 2 a segment is 72 degrees and the final angle 144. With a spinCount of
  // 3 the arrow then runs from 0 to -(144 + 1080) = -1224, which is three full turns and the same
  // resting place as -144.
  const float finalEulerAngle = segment * static_cast<float>(index);
  InitPlayAnimations(finalEulerAngle);

  // The ticker remembers its progress between updates, so the callback holds it through a shared
  // pointer that outlives this method.
  auto ticker = std::make_shared<HudFormulas::WheelTicker>(bossItems.count(), segment);
  const float end = -(finalEulerAngle + static_cast<float>(spinCount) * kFullTurn);
  _spinnerTween = Tweens::Value(this, 0, end, duration,
                                [this, ticker](float angle) {
                                  arrowAnimation->node().SetLocalAngle(angle);
                                  if (const int frame = ticker->Advance(angle); frame >= 0) {
                                    PlayOnSelectedItem(frame);
                                  }
                                })
                      .SetEase(Ease::OutQuad)
                      .OnComplete([this, index, onComplete = std::move(onComplete)] {
                        PlayFinal(index);
                        _spinnerTween = {};
                        Invoke(onComplete);
                      });
  // The wheel starts fast and slows to its normal speed over the first part of the spin.
  SetAnimaationsTimeScale(timeScale);
  // With the header's defaults the speed falls from 3 to 1 within 7 / 3, about 2.3 seconds. The
  // spinner's tween must exist before the speed is first set, since SetAnimaationsTimeScale scales
  // that tween too.
  _speedTween = Tweens::Value(this, timeScale, 1, duration / timeScale, [this](float value) {
                  SetAnimaationsTimeScale(value);
                }).SetEase(Ease::OutQuad);
}

void BossSelectUI::InitPlayAnimations(float finalEulerAngle) {
  arrowAnimation->Play("flash_arrow", true);
  swordsAnimation->Play("round5", true);
  // The sector goes straight to the place where the arrow will stop; the arrow's full turns make
  // no difference to it.
  sectorAnimation->node().SetLocalAngle(-finalEulerAngle);
}

// Keeps the spin and the flashes in step: the tween and the frames take the full value, the
// arrow's own animation half of it, so 3 gives the arrow 1.5.
void BossSelectUI::SetAnimaationsTimeScale(float value) {
  _spinnerTween.SetTimeScale(value);
  for (const BossItem& item : bossItems) {
    item.frameAnimation->speed = value;
  }
  arrowAnimation->speed = value * kArrowSpeedShare;
}

void BossSelectUI::PlayOnSelectedItem(int index) {
  bossItems[index].frameAnimation->Play("flash_bosses", false);
  SoundManager::Instance().Play(eventSound);
}

void BossSelectUI::PlayFinal(int index) {
  arrowAnimation->Play("arrow", false);
  bossItems[index].frameAnimation->Play("flash_final1", false);
  sectorAnimation->Play("flash_final2", false, 1);
  swordsAnimation->Play("round4", false);
  // Once round4 has played, the swords go back to round5, which they played during the spin.
  swordsAnimation->Queue("round5", true);
  SoundManager::Instance().Play(finalSound);
}

}  // namespace qx
