// A league's icon and, for a league whose record shows them, the player's points against those
// that fill it: the block `LeagueBadge`.
#pragma once

#include "engine/ui/widget.h"

namespace qx {

class Image;
class ProgressView;
struct Contexts;

class LeagueView : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;

  // A league that the game data lacks keeps its icon and hides the bar.
  void Init(Contexts& contexts, int league, int points);

  Handle<Image> icon;
  OptionalHandle<ProgressView> pointsProgress;
};

}  // namespace qx
