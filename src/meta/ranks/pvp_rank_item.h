// A rank's icon on the rank track, greyed until the player reaches the rank; a tap shows the towers
// that the rank opens.
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

class Button;
class Image;
class PvpRankTowersBubble;
struct Contexts;

class PvpRankItem : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts, int rank, Handle<PvpRankTowersBubble> bubble);
  void SetPosX(float x);
  void OnTap();

  int rank() const { return _rank; }

 protected:
  void OnCreate() override;

 private:
  Handle<Image> _icon;
  Handle<Button> _button;

  Contexts* _contexts = nullptr;
  Handle<PvpRankTowersBubble> _towersBuble;
  int _rank = 0;
};

}  // namespace qx
