/*
 * Opens a bubble over a tapped rank icon and fills it with one view for each tower the rank
 * unlocks. Init clears the old views, looks up the towers, builds the new views, has PointAt
 * measure and place the body, and only then shows the popup. Each view gets the bubble's tower
 * info popup and opens it on a tap.
 */
#include "meta/ranks/pvp_rank_towers_bubble.h"

#include <algorithm>

#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/player/tower_profile.h"
#include "engine/math/scalar.h"
#include "engine/text/string_hash.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "meta/collection/tower_info_popup.h"
#include "platform/sprites_asset.h"
#include "profile/profile_support.h"

namespace qx {
namespace {

// The bubble stands this share of the icon's height above the icon's middle.
constexpr float kAboveTheIcon = 1.0f / 6;

}  // namespace

// A tower

QX_BEHAVIOUR(PvpRankTowerDisplay);
QX_FIELDS(PvpRankTowerDisplay, Behaviour, _button, _myImage);

void PvpRankTowerDisplay::OnCreate() {
  _button->onClick.Connect(this, &PvpRankTowerDisplay::OnTap);
}

void PvpRankTowerDisplay::Init(Contexts& contexts, Ref<LibTower> ltower,
                               Handle<TowerInfoPopup> tip) {
  _contexts = &contexts;
  _ltower = std::move(ltower);
  _tip = std::move(tip);
  // A tower unknown to the library shows sprite id 0, and OnTap ignores it.
  _myImage->SetSprite(SpritesAsset::GetSprite(_ltower ? _ltower->icon : 0));
}

void PvpRankTowerDisplay::OnTap() {
  if (!_ltower || !_tip) {
    return;
  }
  const List<Ref<TowerProfile>>& owned = _contexts->profile.towers().towers;
  // Matched by the library entry that the owned tower refers to. The search runs at each tap, so a
  // tower gained in the meantime counts as owned.
  const Ref<TowerProfile> mine =
      owned.Find([&](const Ref<TowerProfile>& tower) { return tower->lib == _ltower; });
  if (mine) {
    // Empty actions: from here the popup gets nothing to run for an upgrade or a use.
    _tip->Init(*_contexts, mine, /*onUpgrade=*/{}, /*onUse=*/{});
  } else {
    _tip->Init(*_contexts, _ltower);
  }
}

// The bubble

QX_BEHAVIOUR(PvpRankTowersBubble);
QX_FIELDS(PvpRankTowersBubble, PopupController, _closeButton, _bubbleTransform,
          _bubbleArrowTransform, _towerInfoPopup, _towersRect, _towerViewPrefab, _defaultSize);

void PvpRankTowersBubble::OnCreate() {
  _closeButton->onClick.Connect(this, &PvpRankTowersBubble::OnClose);
}

// Keeps the order of the unlock list and matches the exact rank, so towers of lower ranks are not
// included.
std::vector<int> PvpRankTowersBubble::TowersOfRank(const LibGlobals& globals, int rank) {
  std::vector<int> towers;
  for (const Ref<LibTowerUnlock>& unlock : globals.towerUnlocks) {
    if (unlock->rank == rank) {
      towers.push_back(unlock->id);
    }
  }
  return towers;
}

void PvpRankTowersBubble::Init(int rank, const RectTransform& rect) {
  PopupController::Init(Contexts::sharedInstance());
  Contexts& shared = contexts();
  window->node().SetLocalScale(1);
  // The body takes its contents' width again, also when no bubble follows.
  _bubbleTransform->SetFit(Axis::X, true);
  // Cleared before the early return below, so the towers of the last rank do not remain.
  _towersRect->node().DestroyChildren();
  const std::vector<int> towers = TowersOfRank(*LibraryOf(shared).globals, rank);
  if (rank == 1 || towers.empty()) {
    return;
  }
  // Measured while shown, then opened afresh with the popup's own animation.
  SetActive(true);
  for (const int id : towers) {
    _towerViewPrefab.Instantiate(_towersRect->node())
        .Init(shared, LibraryOf(shared).GetTower(id), _towerInfoPopup);
  }
  // Comes after the views are created, because the body's width depends on them.
  PointAt(rect.screenRect());
  SetActive(false);
  Show();
}

void PvpRankTowersBubble::Init(std::string_view rank, const RectTransform& rect) {
  Init(StringHash(rank), rect);
}

// Above the icon, inside the window; cut to the window's width and centred when it is wider.
void PvpRankTowersBubble::PointAt(const Rect& icon) {
  RectTransform& body = *_bubbleTransform;
  const Rect room = windowTransform().screenRect();
  _currSize = std::min(_defaultSize, windowTransform().width());
  body.SetPivot({0.5f, 0});
  // Brings the width up to date with the new views before it is compared.
  body.RebuildLayout();
  const Vec2 center = icon.center();
  float x = room.center().x;
  if (body.width() >= _currSize) {
    body.SetFit(Axis::X, false);
    body.SetWidth(_currSize);
    body.RebuildLayout();
  } else {
    const float half = body.screenRect().width / 2;
    // Keeps both edges inside the window: in one from 0 to 1000, a bubble 300 wide over an icon at
    // 80 is centred at 150.
    x = Clamp(center.x, room.min().x + half, room.max().x - half);
  }
  // The pivot is at the bottom middle, so this sets the lower edge. For an icon from 100 to 160
  // that is 160 - 30 + 10 = 140.
  body.node().SetPosition({x, icon.max().y - icon.height / 2 + icon.height * kAboveTheIcon, 0});
  Node& arrow = _bubbleArrowTransform->node();
  arrow.SetActive(true);
  // The arrow takes the icon's own x, so it still points there when the body was shifted or
  // centred.
  arrow.SetPosition({center.x, arrow.position().y, 0});
}

void PvpRankTowersBubble::OnClose() {
  Hide();
}

}  // namespace qx
