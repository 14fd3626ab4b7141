/*
 * Shows a league's icon and its points bar from the league's library record.
 */
#include "social/leagues/league_view.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_leagues.h"
#include "ecs/contexts.h"
#include "engine/ui/image.h"
#include "platform/sprites_asset.h"
#include "ui/framework/status_views.h"

namespace qx {

QX_BEHAVIOUR(LeagueView);
QX_FIELDS(LeagueView, Widget, icon, pointsProgress);

void LeagueView::Init(Contexts& contexts, int league, int points) {
  const Ref<LibLeague> lib =
      contexts.global.hasLibrary() ? contexts.global.library().library->GetLeague(league) : nullptr;
  // The record is null when the library is not loaded or lacks the league, so each use below tests
  // it first.
  if (lib) {
    icon->SetSprite(SpritesAsset::GetSprite(lib->icon));
  }
  // The bar is optional in the layout, so a badge without one shows just the icon.
  if (pointsProgress) {
    pointsProgress->SetActive(lib && lib->showPoints);
    if (lib && lib->showPoints) {
      pointsProgress->Set(static_cast<float>(points), static_cast<float>(lib->points),
                          /*showMax=*/false);
    }
  }
}

}  // namespace qx
