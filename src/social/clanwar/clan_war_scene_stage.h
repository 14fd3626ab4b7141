// The war's sky: each clan's airship on a lane of its own, as far along as the clan's points are of
// the stage's points. A tap on an airship shows it.
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

class Button;
class ClanEmblemView;
class Image;
struct ClanWarClanInfo;
struct ClanWarInfo;
struct Contexts;

class ClanWarAirshipView : public Behaviour {
 public:
  using TapAction = std::function<void(const Ref<ClanWarClanInfo>&)>;

  void BindFields(FieldBinder& fields) override;
  // `progress` runs from 0 at the lane's start to 1 at the stage's points.
  void Init(Contexts& contexts, const Ref<ClanWarClanInfo>& clan, bool own, float progress,
            TapAction onTap);

 protected:
  void OnCreate() override;

 private:
  Handle<Node> _ship;
  Handle<Button> _button;
  Handle<Image> _shipImage, _ownMark;
  Handle<ClanEmblemView> _emblem;
  Ref<ClanWarClanInfo> _clan;
  TapAction _onTap;
};

class ClanWarSceneStage : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, const ClanWarInfo& war, std::string_view ownClanId,
            const ClanWarAirshipView::TapAction& onTap);

  // How far along the stage's points the clan's points are, within [0, 1].
  static float Progress(int points, int stagePoints);

 private:
  List<Handle<ClanWarAirshipView>> _airships;
};

}  // namespace qx
