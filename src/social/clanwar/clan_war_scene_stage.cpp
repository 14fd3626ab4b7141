/*
 * Places the clans' airships along their lanes by their share of the stage's points.
 * ClanWarSceneStage pairs view i with clan i of the war and passes it the clan, its progress and
 * the shared tap action. Each view keeps the clan and the action for its button, which is
 * connected once in OnCreate, so a later Init changes what a tap does without connecting again.
 */
#include "social/clanwar/clan_war_scene_stage.h"

#include <algorithm>

#include "data/battle/library_data.h"
#include "data/meta/lib_clan.h"
#include "data/rest/clan_war_info.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "profile/profile_support.h"
#include "social/clanwar/clan_war_rules.h"
#include "ui/framework/time_utils.h"
#include "ui/menu/clan_emblem_view.h"

namespace qx {

QX_BEHAVIOUR(ClanWarAirshipView);
QX_FIELDS(ClanWarAirshipView, Behaviour, _ship, _button, _shipImage, _ownMark, _emblem);

void ClanWarAirshipView::OnCreate() {
  _button->onClick.Connect(this, [this] {
    // The action is copied before the call, so a tap that ends in another Init can replace
    // `_onTap` without destroying the function that is running. An empty action is skipped.
    if (TapAction tap = _onTap) {
      tap(_clan);
    }
  });
}

void ClanWarAirshipView::Init(Contexts& contexts, const Ref<ClanWarClanInfo>& clan, bool own,
                              float progress, TapAction onTap) {
  _clan = clan;
  _onTap = std::move(onTap);
  _emblem->Init(contexts, clan->emblem ? *clan->emblem : ClanEmblem{});
  _ownMark->SetActive(own);
  // A destroyed airship hangs grey until it is repaired or its destruction runs out.
  _shipImage->SetGrey(clan->destroyedEndDate > TimeUtils::ToUnix(TimeUtils::ServerNow()));
  RectTransform& ship = *RectTransform::Of(*_ship);
  // Both anchors share one point, so the ship hangs at that fraction of its parent's width on any
  // screen: 0.25 is a quarter of the way. The zero position below removes any offset from it.
  ship.SetAnchors({progress, 0.5f}, {progress, 0.5f});
  ship.SetAnchoredPosition({0, 0});
}

QX_BEHAVIOUR(ClanWarSceneStage);
QX_FIELDS(ClanWarSceneStage, Behaviour, _airships);

float ClanWarSceneStage::Progress(int points, int stagePoints) {
  // Avoids a division by zero: without stage points, any points at all count as the full way.
  if (stagePoints <= 0) {
    return points > 0 ? 1.0f : 0.0f;
  }
  // 300 of 1200 points give 0.25, and 1500 of 1200 stay at 1. Without the casts the integer
  // division would give 0 for the first.
  return std::clamp(static_cast<float>(points) / static_cast<float>(stagePoints), 0.0f, 1.0f);
}

void ClanWarSceneStage::Init(Contexts& contexts, const ClanWarInfo& war, std::string_view ownClanId,
                             const ClanWarAirshipView::TapAction& onTap) {
  const int stagePoints = ClanWarRules::StagePoints(*LibraryOf(contexts).clan->war, war.stage);
  for (int i = 0; i < _airships.count(); ++i) {
    // A null clan leaves its lane empty instead of moving the next clan up. Clans beyond the
    // number of views are not drawn.
    const bool shown = i < war.clans.count() && war.clans[i];
    _airships[i]->SetActive(shown);
    if (shown) {
      const Ref<ClanWarClanInfo>& clan = war.clans[i];
      _airships[i]->Init(contexts, clan, clan->clanId == ownClanId,
                         Progress(clan->points, stagePoints), onTap);
    }
  }
}

}  // namespace qx
