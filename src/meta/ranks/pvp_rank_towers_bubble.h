// The speech bubble over a rank icon of the rank track: the towers that reaching the rank unlocks,
// one image each, in the order of the game data's unlock list. A tower opens its info popup. Rank
// 1, and a rank that unlocks nothing, show no bubble.
#pragma once

#include <string_view>
#include <vector>

#include "engine/ui/canvas.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class Image;
class TowerInfoPopup;
struct LibGlobals;
struct LibTower;

class PvpRankTowerDisplay : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts, Ref<LibTower> ltower, Handle<TowerInfoPopup> tip);
  // The player's own tower shows its level and pieces; one the player lacks, the game data's.
  void OnTap();

 protected:
  void OnCreate() override;

 private:
  Handle<Button> _button;
  Handle<Image> _myImage;

  Contexts* _contexts = nullptr;
  Ref<LibTower> _ltower;
  Handle<TowerInfoPopup> _tip;
};

class PvpRankTowersBubble : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  // `rect` is the tapped rank icon's button.
  void Init(int rank, const RectTransform& rect);
  // The same with the text's hash, the one that keys the sprites, as the rank.
  void Init(std::string_view rank, const RectTransform& rect);
  void OnClose();
  void OnBack() override { OnClose(); }

  // The towers that reaching `rank` unlocks.
  static std::vector<int> TowersOfRank(const LibGlobals& globals, int rank);

 protected:
  void OnCreate() override;

 private:
  void PointAt(const Rect& icon);

  Handle<Button> _closeButton;
  Handle<RectTransform> _bubbleTransform;
  Handle<RectTransform> _bubbleArrowTransform;
  Handle<TowerInfoPopup> _towerInfoPopup;
  Handle<RectTransform> _towersRect;
  Prefab<PvpRankTowerDisplay> _towerViewPrefab;
  float _defaultSize = Canvas::kReferenceWidth;
  float _currSize = 0;
};

}  // namespace qx
