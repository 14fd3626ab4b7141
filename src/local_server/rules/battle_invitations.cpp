#include "local_server/rules/battle_invitations.h"

#include <algorithm>

namespace qx::local {

void BattleInvitations::Invite(const std::string& inviter, const std::string& roomId,
                               const std::string& invited) {
  std::deque<Invitation>& rooms = _byInviter[inviter];
  std::erase_if(rooms, [&](const Invitation& invitation) {
    return invitation.roomId == roomId && invitation.invited == invited;
  });
  rooms.push_back({roomId, invited});
  if (rooms.size() > kMaxPerInviter) {
    rooms.pop_front();
  }
}

bool BattleInvitations::MayJoin(const std::string& userId, const std::string& roomName,
                                const std::string& creator) const {
  const auto rooms = _byInviter.find(creator);
  if (userId == creator || rooms == _byInviter.end()) {
    return true;
  }
  const auto names = [&](const Invitation& invitation) {
    return roomName.starts_with(invitation.roomId + "_");
  };
  return std::ranges::none_of(rooms->second, names) ||
         std::ranges::any_of(rooms->second, [&](const Invitation& invitation) {
           return names(invitation) && invitation.invited == userId;
         });
}

}  // namespace qx::local
