/*
 * Fills the popup from the announced boss's library entry, sets its window at the height for the
 * kind of battle and shows it. Init looks the boss up before it touches the popup, so an unknown
 * id leaves everything as it was, just as no announcement does.
 */
#include "battle/view/hud/boss_info_popup.h"

#include "battle/core/rules.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_monster.h"
#include "data/battle/library_data.h"
#include "ecs/contexts.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "platform/sprites_asset.h"
#include "ui/framework/localization_text.h"

namespace qx {

QX_BEHAVIOUR(BossInfoPopup);
QX_FIELDS(BossInfoPopup, PopupController, _closeButton, _infoText, _titleText, _bossIcon, _pvpPos,
          _coopPos);

void BossInfoPopup::OnCreate() {
  _closeButton->onClick.Connect(this, &BossInfoPopup::OnClose);
}

void BossInfoPopup::Init(Contexts& contexts) {
  // -1 stands for no announcement and skips the library lookup.
  const int bossId = contexts.progress.hasNextBoss() ? contexts.progress.nextBoss().value : -1;
  const Ref<LibMonster> boss = bossId == -1 ? nullptr : Rules::Library(contexts).GetMonster(bossId);
  if (!boss) {
    return;
  }
  PopupController::Init(contexts);
  _titleText->Set(boss->title);
  _infoText->Set(boss->description);
  _bossIcon->SetSprite(SpritesAsset::GetSprite(boss->fullIcon));
  RectTransform& window = windowTransform();
  const bool pvpLike = IsPvpLike(Rules::Battle(contexts).type);
  // Only the height depends on the battle; x keeps its present value.
  window.SetAnchoredPosition({window.anchoredPosition().x, pvpLike ? _pvpPos : _coopPos});
  Show();
}

void BossInfoPopup::OnClose() {
  Hide({}, true, true, 0);
}

}  // namespace qx
