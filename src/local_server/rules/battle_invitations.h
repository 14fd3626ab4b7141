// The rooms to which players have invited a friend to a battle. Whoever claims a player's id on
// the push channel hears the invitation and its room, so the rooms service lets into an
// invitation's room only its inviter and the invited friend, and the friend only into the room that
// the inviter made.
#pragma once

#include <deque>
#include <map>
#include <string>

namespace qx::local {

class BattleInvitations {
 public:
  // The most rooms of one inviter that are kept; an older one is forgotten.
  static constexpr std::size_t kMaxPerInviter = 8;

  void Invite(const std::string& inviter, const std::string& roomId, const std::string& invited);
  // Whether `userId` may join the room `roomName` that `creator` made. A room's name is the
  // invitation's room id, an underscore and the version of the clients that meet in it.
  bool MayJoin(const std::string& userId, const std::string& roomName,
               const std::string& creator) const;

 private:
  struct Invitation {
    std::string roomId;
    std::string invited;
  };

  std::map<std::string, std::deque<Invitation>> _byInviter;
};

}  // namespace qx::local
