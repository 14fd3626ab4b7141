// Raising and lowering a member of the own clan by one rank, and handing the clan over to its
// deputy. A role shows as changed only once the server has confirmed it, and the clan's chat hears
// of the change when the popup closes.
#pragma once

#include <string_view>

#include "data/rest/clan_info.h"
#include "engine/math/vector.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class Image;
class Label;
struct FriendInfoData;

namespace ClanRoleRules {

// A clan has one deputy at most.
inline constexpr int kMaxDeputies = 1;

struct Counts {
  int moderators = 0;
  int deputies = 0;
};
Counts CountRoles(const List<Ref<ClanMember>>& members);

// What a tap on raise or lower leads to: nothing, a message, a question before the change, or the
// change at once. `key` names the message or the question.
struct Decision {
  enum class Step { Nothing, Tell, Ask, Set };
  Step step = Step::Nothing;
  std::string_view key;
  ClanRoleType role{};

  bool operator==(const Decision&) const = default;
};

bool CanRaise(ClanRoleType own, ClanRoleType member);
bool CanLower(ClanRoleType own, ClanRoleType member);
Decision Raise(ClanRoleType own, ClanRoleType member, bool self, Counts counts, int maxModerators);
Decision Lower(ClanRoleType own, ClanRoleType member, bool self, Counts counts, int maxModerators);

}  // namespace ClanRoleRules

// One role's tile: tinted while it is the member's role; a tap tells the role's rights.
class RoleViewClass : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  Handle<Button> button;
  Handle<Image> image;
  std::string rights;  // a text key
  ClanRoleType role{};
};

class ClanRolePopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  // For a member of the own clan, with the clan's members as the profile holds them now.
  void Init(Contexts& contexts, Ref<FriendInfoData> member);
  void OnBack() override { OnClose(); }

  ClanRoleType shownRole() const { return memberRole; }

 protected:
  void OnCreate() override;

 private:
  ClanRoleType ownRole() const;
  bool isSelf() const;
  void Refresh();
  void UpgradeRole();
  void Downgrade();
  void Follow(const ClanRoleRules::Decision& decision);
  void ChangeRole(ClanRoleType role);
  void HandOver();
  void OnClose();

  Handle<Button> closeButton;
  List<Handle<RoleViewClass>> roleViews;
  Handle<Button> downgradeButton, upgradeButton;
  Handle<Label> placesLeftText;
  Handle<Node> textView;
  Color activeColor = Color::White();
  Color inactiveColor = Color::White();

  Ref<ClanInfo> clanInfo;
  List<Ref<ClanMember>> members;
  Ref<FriendInfoData> currentMember;
  ClanRoleType memberRole{};
  ClanRoleType beginRole{};
};

}  // namespace qx
