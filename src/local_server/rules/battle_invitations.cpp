#include "local_server/rules/battle_invitations.h"

#include <algorithm>

namespace qx::local {

void BattleInvitations::Invite(const std::string& inviter, const std::string& roomId,
                               const std::string& invited, std::int64_t now) {
  ForgetEnded(now);
  std::deque<Invitation>& rooms = _byInviter[inviter];
  std::erase_if(rooms, [&](const Invitation& invitation) {
    return invitation.roomId == roomId && invitation.invited == invited;
  });
  rooms.push_back({roomId, invited, now});
  if (rooms.size() > kMaxPerInviter) {
    rooms.pop_front();
  }
  if (_byInviter.size() > kMaxInviters) {
    // Each inviter's newest invitation is the last of its rooms.
    _byInviter.erase(std::ranges::min_element(
        _byInviter, {}, [](const auto& entry) { return entry.second.back().sentAt; }));
  }
}

void BattleInvitations::ForgetEnded(std::int64_t now) {
  for (auto entry = _byInviter.begin(); entry != _byInviter.end();) {
    std::erase_if(entry->second, [&](const Invitation& invitation) {
      return now - invitation.sentAt >= kLifetimeMs;
    });
    entry = entry->second.empty() ? _byInviter.erase(entry) : std::next(entry);
  }
}

// A room that an invitation names is the inviter's to make and the invited friend's to join:
// whoever makes one of its name after the inviter's has ended lets nobody in.
bool BattleInvitations::MayJoin(const std::string& userId, const std::string& roomName,
                                const std::string& creator, std::int64_t now) const {
  if (userId == creator) {
    return true;
  }
  bool named = false;
  for (const auto& [inviter, rooms] : _byInviter) {
    for (const Invitation& invitation : rooms) {
      if (now - invitation.sentAt < kLifetimeMs && roomName.starts_with(invitation.roomId + "_")) {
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
