// The rooms to which players have invited a friend to a battle. Whoever claims a player's id on
// the push channel hears the invitation and its room, so the rooms service lets into an
// invitation's room only its inviter and the invited friend, and the friend only into the room that
// the inviter made. An invitation lasts as long as a friend battle can wait and be played, and the
// server keeps the invitations of so many inviters at most, so what strangers send stays bounded.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

namespace qx::local {

class BattleInvitations {
 public:
  // The most rooms of one inviter that are kept; an older one is forgotten.
  static constexpr std::size_t kMaxPerInviter = 8;
  // The most inviters whose invitations are kept; the one who invited least lately is forgotten.
  static constexpr std::size_t kMaxInviters = 4096;
  // How long an invitation names its room: the wait for the friend and a battle's length, twice.
  static constexpr std::int64_t kLifetimeMs = 30LL * 60 * 1000;

  void Invite(const std::string& inviter, const std::string& roomId, const std::string& invited,
              std::int64_t now);
  // Whether `userId` may join the room `roomName` that `creator` made. A room's name is the
  // invitation's room id, an underscore and the version of the clients that meet in it.
  bool MayJoin(const std::string& userId, const std::string& roomName, const std::string& creator,
               std::int64_t now) const;
  std::size_t inviters() const { return _byInviter.size(); }

 private:
  struct Invitation {
    std::string roomId;
    std::string invited;
    std::int64_t sentAt = 0;
  };

  void ForgetEnded(std::int64_t now);

  std::map<std::string, std::deque<Invitation>> _byInviter;
};

}  // namespace qx::local
