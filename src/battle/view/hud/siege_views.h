// The parts of a clan-war siege's screen: the card of the attacked player and their clan in the
// place of the usual top panel, and a skull for each defender still to be beaten.
#pragma once

#include "ecs/progress/progress_context.h"
#include "engine/scene/behaviour.h"

namespace qx {

class ClanEmblemView;
class Image;
class Label;
struct Contexts;

class SiegePlayerInfo : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  // Does nothing outside a siege.
  void Init(Contexts& contexts);

 private:
  Handle<ClanEmblemView> _clanEmblem;
  Handle<Label> _clanNameText;
  OptionalHandle<Image> _avatar;
  OptionalHandle<Image> _avatarFrame;
  Handle<Label> _playerNameText;
};

class SiegeStateView : public Behaviour, public ICurrentDefenderListener {
 public:
  void BindFields(FieldBinder& fields) override;
  void OnCurrentDefender(ProgressEntity& entity, int value) override;
  // How many skulls are up.
  int ShownSkulls() const;

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  List<Handle<Node>> _skulls;
  bool _listening = false;
};

}  // namespace qx
