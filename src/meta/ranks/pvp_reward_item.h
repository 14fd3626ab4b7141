// A step of the rank track: its points and its free and paid rewards, each claimed with a tap once
// reached.
#pragma once

#include <functional>

#include "engine/scene/behaviour.h"

namespace qx {

class Label;
class RewardButton;
struct Contexts;
struct LibPvPPointsReward;

class PvpRewardItem : public Behaviour {
 public:
  using TapAction =
      std::function<void(PvpRewardItem& item, int index, const Ref<LibPvPPointsReward>& step,
                         bool payed, bool canTake)>;

  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts, int index, Ref<LibPvPPointsReward> step, TapAction onTap);
  void Refresh();
  void SetPosX(float x);
  // The step's points show unless the player's marker stands over them, between `left` and
  // `right` on the track.
  void ShowPointsClearOf(float left, float right);
  void OnTapNormal();
  void OnTapPayed();

  int index() const { return _index; }
  bool canTakeNormal() const { return _canTakeNormal; }
  bool canTakePayed() const { return _canTakePayed; }

 protected:
  void OnCreate() override;

 private:
  Handle<Label> _pointsText;
  Handle<RewardButton> _normalReward, _payedReward;

  Contexts* _contexts = nullptr;
  int _index = -1;
  Ref<LibPvPPointsReward> _reward;
  TapAction _onTap;
  bool _canTakeNormal = false;
  bool _canTakePayed = false;
};

}  // namespace qx
