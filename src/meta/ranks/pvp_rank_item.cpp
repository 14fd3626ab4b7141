/*
 * Draws one rank of the track and passes a tap on to the bubble it was given, together with its
 * rank and its button's rectangle.
 */
#include "meta/ranks/pvp_rank_item.h"

#include "ecs/contexts.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "meta/ranks/pvp_rank_towers_bubble.h"
#include "ui/framework/rank_icon.h"

namespace qx {
namespace {

constexpr Color kRankNotReached{0.8f, 0.8f, 0.8f, 1};

}  // namespace

QX_BEHAVIOUR(PvpRankItem);
QX_FIELDS(PvpRankItem, Behaviour, _icon, _button);

void PvpRankItem::OnCreate() {
  _button->onClick.Connect(this, &PvpRankItem::OnTap);
}

void PvpRankItem::Init(Contexts& contexts, int rank, Handle<PvpRankTowersBubble> bubble) {
  _contexts = &contexts;
  _rank = rank;
  _towersBuble = std::move(bubble);
  _icon->SetSprite(RankIcon(rank));
  // With a profile rank of 3, ranks 1 to 3 are white and 4 is grey. The colour is set here only,
  // so a rank gained later needs a new Init.
  _icon->SetColor(contexts.profile.rank().value >= rank ? Color::White() : kRankNotReached);
}

void PvpRankItem::SetPosX(float x) {
  RectTransform::Of(node())->SetAnchoredPosition({x, 0});
}

void PvpRankItem::OnTap() {
  // Without a bubble a tap does nothing.
  if (_towersBuble) {
    _towersBuble->Init(_rank, *RectTransform::Of(_button->node()));
  }
}

}  // namespace qx
