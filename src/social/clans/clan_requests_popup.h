// The join requests of the own clan, for its leaders: each row shows the candidate's profile, takes
// the candidate in or turns the request down. The list follows the own clan's record.
#pragma once

#include <functional>

#include "data/rest/clan_info.h"
#include "ecs/profile/profile_context.h"
#include "engine/render/sprite.h"
#include "ui/framework/dynamic_scroll.h"
#include "ui/framework/popup_controller.h"

namespace qx {

// Forward declarations are enough here because the classes below hold these types through Handle
// alone.
class Button;
class FriendsProfilePopup;
class Image;
class Label;

using ClanRequestAction = std::function<void(const Ref<ClanRequest>& request)>;

// One row of the list, bound to a single request; the row doesn't decide anything itself but
// passes its request to one of three actions.
class ClanInviteView : public DynamicScrollItem<Ref<ClanRequest>> {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts, const Ref<ClanRequest>& request, int index,
            const Rect& rect) override;
  // Each action receives the request as its argument, so the same three callables can serve any
  // row.
  void InitActions(ClanRequestAction info, ClanRequestAction accept, ClanRequestAction decline);

 protected:
  void OnCreate() override;

 private:
  // Takes whichever of the three actions was chosen, so the buttons can share one path.
  void Run(const ClanRequestAction& action) const;

  Handle<Button> infoButton, decline, accept;
  Handle<Image> avatarImage, avatarFrameImage;
  Handle<Label> nickName;
  Sprite placeholderAvatar;
  // Despite its name this has the type of a join request, the same type that Init is given.
  Ref<ClanRequest> mySelf;
  ClanRequestAction onInfo, onAccept, onDecline;
};

// Carries the three actions from the popup to the rows, since a row's Init has no parameter for
// them.
class InvitesViewDynamicScroll : public DynamicScroll<Ref<ClanRequest>, ClanInviteView> {
 public:
  void Init(Contexts& contexts, const List<Ref<ClanRequest>>& requests, ClanRequestAction info,
            ClanRequestAction accept, ClanRequestAction decline);

 protected:
  void OnInitItem(Contexts& contexts, int index, const Rect& rect, bool firstPass) override;

 private:
  ClanRequestAction onInfo, onAccept, onDecline;
};

class ClanRequestsPopup : public PopupController, public IClanCurrentInfoListener {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts);
  void OnBack() override { Dismiss(); }
  // Receives the whole clan record, not the single request that changed.
  void OnClanCurrentInfo(ProfileEntity& entity, const Ref<ClanFullInfo>& value) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RefreshScrollInvite();

  Handle<Button> closeButton;
  Handle<InvitesViewDynamicScroll> invitesViewDynamicScroll;
  Handle<FriendsProfilePopup> friendsProfilePopup;
};

}  // namespace qx
