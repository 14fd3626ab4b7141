// One member's row in the clan info popup's list: place, looks, name, role, rank, points, whether
// online or how long ago last seen, and the clan premium mark. A tap hands the member on.
#pragma once

#include <functional>
#include <string>

#include "data/rest/clan_info.h"
#include "engine/render/sprite.h"
#include "engine/time/date_time.h"
#include "ui/framework/dynamic_scroll.h"

namespace qx {

class Button;
class Image;
class Label;

// What a tap on a member's row does, given the row's rectangle on the screen.
using ClanMemberAction = std::function<void(const Ref<ClanMember>& member, const Rect& row)>;

class ClanMemberView : public DynamicScrollItem<Ref<ClanMember>> {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts, const Ref<ClanMember>& member, int index,
            const Rect& rect) override;
  // Its place by points, from 0.
  void InitClanPosition(int place);
  void InitActions(ClanMemberAction action) { _onClick = std::move(action); }
  void OnClick();

  // "5m", "3h", "2d" or "more than 7d" since the member was last seen.
  static std::string OnlineText(const ClanMember& member, DateTime serverNow);

 protected:
  void OnCreate() override;

 private:
  Handle<Image> _placeImage;
  Handle<Label> _placeText, _nickName, _rankPoints, _onlineText;
  Handle<Button> _myButton;
  Handle<Image> _memberRoleIcon;
  Handle<Image> _avatarImage, _avatarFrameImage, _rankImage;
  Handle<Node> _onlineBut, _clanPremium;
  List<Sprite> _placeSprites;  // the first three places, then every other
  Sprite _placeholderAvatar;
  Ref<ClanMember> _memberInfo;
  ClanMemberAction _onClick;
};

}  // namespace qx
