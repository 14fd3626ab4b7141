/*
 * Sets a defender place's two images from its data, in a single call.
 */
#include "battle/view/defender_attack_view.h"

#include "data/rest/clan_war_info.h"

namespace qx {

QX_BEHAVIOUR(DefenderAttackView);
QX_FIELDS(DefenderAttackView, Behaviour, _defenderImage, _crossImage);

void DefenderAttackView::Init(const ClanWarDefender* defender) {
  const bool placed = defender && defender->id != 0;
  _defenderImage->SetActive(placed);
  // The test of placed comes first, so a null defender is never read.
  _crossImage->SetActive(placed && defender->death);
}

}  // namespace qx
