// Small views of clan-war defenders and of another player's towers: the defender slots of the
// defence lines and of the siege result, two compact defence views, and a tower of a friend's
// profile.
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

class Button;
class DefenderAttackView;
class Image;
class Label;
class ProgressView;
struct ClanWarDefender;
struct Contexts;
struct UserTowerInfo;

class DefenderSlotView : public Behaviour {
 public:
  using ClickAction = std::function<void(int, const Ref<ClanWarDefender>&)>;

  void BindFields(FieldBinder& fields) override;
  // `hide` shows a hidden defender, crossed when it is beaten. With `my` the level is that of the
  // player's own defender of the kind, when the player has one.
  void Init(Contexts& contexts, Ref<ClanWarDefender> clanWarDefender, int index, bool hide, bool my,
            ClickAction onClick);

  const Ref<ClanWarDefender>& defender() const { return _clanWarDefender; }

 protected:
  void OnCreate() override;

 private:
  // Hides every part but the container, which shows.
  void SetAllOf();

  Handle<Image> _defenderImage;
  OptionalHandle<Image> _defenderRound;
  Handle<Node> _hiddenDefender;
  OptionalHandle<Button> _myButton;
  Handle<Node> _cross;
  OptionalHandle<Label> _classText;
  Handle<Node> _infoContainer;
  Handle<DefenderAttackView> _attackView;  // the hidden look
  Contexts* _contexts = nullptr;
  Ref<ClanWarDefender> _clanWarDefender;
  ClickAction _onClick;
  int _index = 0;
  bool _hide = false;
};

class DefenceDefenderView : public Behaviour {
 public:
  using ClickAction = std::function<void(int, bool, const Ref<ClanWarDefender>&)>;

  void BindFields(FieldBinder& fields) override;
  // With `me` and a defender of the kind that the player owns, its pieces show.
  void Init(Contexts& contexts, Ref<ClanWarDefender> clanWarDefender, int index, bool me,
            ClickAction onClick);

  const Ref<ClanWarDefender>& GerDefenderVal() const { return _clanWarDefender; }

 protected:
  void OnCreate() override;

 private:
  Handle<Node> _defenderView;
  Handle<Button> _myButton;
  Handle<Image> _defenderImage;
  Handle<Node> _cross;
  Handle<Label> _classText;
  Handle<ProgressView> _progressView;
  Handle<Image> _roundIcon;
  ClickAction _onClick;
  Contexts* _contexts = nullptr;
  Ref<ClanWarDefender> _clanWarDefender;
  int _index = 0;
  bool _me = false;
};

class SmallDefenceDefenderView : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, const Ref<ClanWarDefender>& defender);

 private:
  Handle<Image> _image;
  Handle<Node> _cross;
};

class TowerViewFriendProfile : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, const UserTowerInfo& userTowerInfo);

 private:
  Handle<Image> _towerImage;
  Handle<Label> _classText;
  Color _common = Color::White();
  Color _rare = Color::White();
  Color _unique = Color::White();
  Color _legendary = Color::White();
};

}  // namespace qx
