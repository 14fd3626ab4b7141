// The PvP rank track: the game data's reward steps on one long horizontal strip, a free reward and
// a paid one at each, the fill up to the player's rank points, the rank icons where each rank
// begins, and a lock over the reached paid rewards whose pass the player lacks. A reached reward is
// claimed with a tap. Only a small pool of step views and rank icons exists: the strip moves and
// refills them as it scrolls.
#pragma once

#include "ecs/profile/profile_context.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/template.h"

namespace qx {

class ChestInfoPopup;
class Label;
class PvpPassPanel;
class PvpRankItem;
class PvpRewardItem;
class PvpRankTowersBubble;
class RectTransform;
class ScrollView;
class Sound;
struct Contexts;
struct LibPvPPointsReward;

// A background segment of a row, which ends where `rank` begins.
struct PvpBack {
  int rank = 0;
  Handle<RectTransform> rectTransform;

  void BindFields(FieldBinder& fields);
};

class PvpRewardsPanel : public Behaviour, public IPvpPassListener {
 public:
  void BindFields(FieldBinder& fields) override;

  // Once a menu, before the popup first shows.
  void Init(Contexts& contexts);
  // Each time the popup opens.
  void Refresh();
  void RefreshRewards();
  void RefreshPoints();
  // With `setPos` the strip also moves the player's place into the middle of the view.
  void RefreshPosition(bool setPos);
  void OnScroll();
  void OnRewardTap(PvpRewardItem& item, int index, const Ref<LibPvPPointsReward>& reward,
                   bool payed, bool canTake);
  void ScrollToPrevPass();
  void OnPvpPass(ProfileEntity& entity, int value) override;

  // The centre of step `index` in the strip's content.
  float StepX(int index) const;

  int passIndex() const { return _passIndex; }
  const List<Handle<PvpRewardItem>>& rewardItems() const { return _rewardItems; }
  const List<Handle<PvpRankItem>>& ranks() const { return _ranks; }
  const List<Handle<PvpPassPanel>>& tickets() const { return _tickets; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StartDelayRefreshPosition();
  static Routine DelayRefreshPosition(Handle<PvpRewardsPanel> panel);
  // The pass page that shows now goes, and `next` comes, from the side of the scroll.
  void MoveTicket(int next);
  int SizeBacks(List<PvpBack>& backs, int f);
  void ShadeLockedCells();
  void ClearPointsOfMarker();

  Handle<RectTransform> _contentTransform;
  float _leftPadding = 0;
  float _rightPadding = 0;
  int _rankItemsCount = 4;
  Handle<RectTransform> _rewardsContainer;
  Prefab<PvpRewardItem> _rewardPrefab;
  Handle<Label> _currentText;
  Handle<RectTransform> _currentTransform, _fillTransform, _lockTransform;
  // Covers whole cards: the paid rewards reached whose pass is not bought.
  OptionalHandle<RectTransform> _lockShade;
  Handle<ScrollView> _scrollRect;
  Handle<ChestInfoPopup> _chestInfo;
  Prefab<PvpRankItem> _rankItemPrefab;
  Handle<RectTransform> _rankItemsContainer;
  Prefab<Sound> _goldSound, _crystalSound, _chestSound;
  Handle<PvpRankTowersBubble> _towersBubble;
  // The pass pages, one for each pass, which the pager below the strip slides in and out.
  List<Handle<PvpPassPanel>> _tickets;
  List<PvpBack> _freePvpBacks, _payedPvpBacks;

  int _rewardItemsCount = 6;
  Contexts* _contexts = nullptr;
  int _index = -1;
  float _delta = 0;
  float _rrtw = 0;     // the width of a step
  float _markerX = 0;  // where the player's marker stands on the track
  int _prevIndex = -1;
  int _passIndex = -1;
  List<Handle<PvpRewardItem>> _rewardItems;
  List<Handle<PvpRankItem>> _ranks;
};

}  // namespace qx
