/*
 * Fills one row of the member list and passes its taps on. Init sets everything taken from the
 * member, while the place comes separately through InitClanPosition, so the index given to Init
 * doesn't decide the number shown. The row keeps the member of its latest Init, and OnClick hands
 * that member and the row's screen rectangle to the stored action.
 */
#include "social/clans/clan_member_view.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "social/clans/clan_rules.h"
#include "social/friends/player_looks.h"
#include "ui/framework/format_utils.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/rank_icon.h"
#include "ui/framework/time_utils.h"

namespace qx {

QX_BEHAVIOUR(ClanMemberView);
QX_FIELDS(ClanMemberView, Widget, _placeImage, _placeText, _nickName, _rankPoints, _onlineText,
          _myButton, _memberRoleIcon, _avatarImage, _avatarFrameImage, _rankImage, _onlineBut,
          _clanPremium, _placeSprites, _placeholderAvatar);

void ClanMemberView::OnCreate() {
  Widget::OnCreate();
  _myButton->onClick.Connect(this, &ClanMemberView::OnClick);
}

std::string ClanMemberView::OnlineText(const ClanMember& member, DateTime serverNow) {
  if (member.online) {
    return Localize("str_online");
  }
  return Localize("str_online_sleep",
                  FormatUtils::Ago(serverNow - TimeUtils::ToDateTime(member.activeDate)));
}

// Every part of the row is set at each fill: rows are reused.
void ClanMemberView::Init(Contexts& contexts, const Ref<ClanMember>& member, int index,
                          const Rect& rect) {
  DynamicScrollItem::Init(contexts, member, index, rect);
  _memberInfo = member;
  _onlineBut->SetActive(member->online);
  _onlineText->SetText(OnlineText(*member, TimeUtils::ServerNow()));
  _nickName->SetText(member->name);
  const Sprite roleIcon = ClanRules::RoleIcon(member->role);
  // Plain members get no role icon, and neither does a role whose sprite is missing.
  _memberRoleIcon->SetActive(member->role != ClanRoleType::MEMBER && roleIcon);
  _memberRoleIcon->SetSprite(roleIcon);
  ShowPlayerLooks(contexts, member->avatar, member->avatarFrame, *_avatarImage, *_avatarFrameImage,
                  _placeholderAvatar);
  _rankImage->SetSprite(RankIcon(member->pvpRank));
  _rankPoints->SetNumber(member->pvpRankPoints);
  _clanPremium->SetActive(member->premium);
}

void ClanMemberView::InitClanPosition(int place) {
  // With four sprites, places 0 to 2 use their own and place 7 is clamped to sprite 3, while its
  // label still reads 8. The check on last keeps std::clamp from getting an upper bound below its
  // lower one when the list is empty.
  const int last = _placeSprites.count() - 1;
  if (last >= 0) {
    _placeImage->SetSprite(_placeSprites[std::clamp(place, 0, last)]);
  }
  _placeText->SetNumber(place + 1);
}

void ClanMemberView::OnClick() {
  if (_onClick && _memberInfo) {
    _onClick(_memberInfo, transform().screenRect());
  }
}

}  // namespace qx
