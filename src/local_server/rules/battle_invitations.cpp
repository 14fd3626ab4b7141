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

// A room that an invitation names is the inviter's to make and the invited friend's to join:
// whoever makes one of its name after the inviter's has ended lets nobody in.
bool BattleInvitations::MayJoin(const std::string& userId, const std::string& roomName,
                                const std::string& creator) const {
  if (userId == creator) {
    return true;
  }
  bool named = false;
  for (const auto& [inviter, rooms] : _byInviter) {
    for (const Invitation& invitation : rooms) {
      if (roomName.starts_with(invitation.roomId + "_")) {
        if (inviter == creator && invitation.invited == userId) {
          return true;
        }
        named = true;
      }
    }
  }
  return !named;
}

}  // namespace qx::local
