#include "social/clans/clan_member_view.h"

#include <algorithm>

#include "engine/text/format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "social/clans/clan_rules.h"
#include "social/friends/player_looks.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/rank_icon.h"
#include "ui/framework/time_utils.h"

namespace qx {
namespace {

constexpr int kWeekDays = 7;

}  // namespace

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
  const TimeSpan age = serverNow - TimeUtils::ToDateTime(member.activeDate);
  std::string ago;
  if (age.days() >= kWeekDays) {
    ago = Format("{0} {1}{2}", Localize("str_more"), kWeekDays, Localize("str_days_short"));
  } else if (age.days() >= 1) {
    ago = Format("{0}{1}", age.days(), Localize("str_days_short"));
  } else if (age.hours() >= 1) {
    ago = Format("{0}{1}", age.hours(), Localize("str_hours_short"));
  } else {
    ago = Format("{0}{1}", std::max(0, age.minutes()), Localize("str_minutes_short"));
  }
  return Localize("str_online_sleep", ago);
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
  _memberRoleIcon->SetActive(member->role != ClanRoleType::MEMBER && roleIcon);
  _memberRoleIcon->SetSprite(roleIcon);
  ShowPlayerLooks(contexts, member->avatar, member->avatarFrame, *_avatarImage, *_avatarFrameImage,
                  _placeholderAvatar);
  _rankImage->SetSprite(RankIcon(member->pvpRank));
  _rankPoints->SetNumber(member->pvpRankPoints);
  _clanPremium->SetActive(member->premium);
}

void ClanMemberView::InitClanPosition(int place) {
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
