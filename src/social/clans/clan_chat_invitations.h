// Battle invitations of the clan chat: the room that a member opens for the clan and marks as
// pending, and the ways a member joins it or its creator withdraws it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/types.h"

namespace qx {

enum class BattleType : std::int32_t;
enum class ClanRoleType : std::int32_t;
class Node;
struct ChatMessageData;
struct Contexts;

namespace ClanChatLooks {

// Co-op invitations wait for the end of the tutorials.
bool TutorialCompleted();
// Opens `object` with its `panel` growing from nothing upwards, or shrinks it and then hides it.
void ShowPanel(Node& object, Node& panel, bool open);

}  // namespace ClanChatLooks

namespace ClanChatInvitations {

// What tapping another member's invitation leads to.
enum class JoinStep {
  JOIN,           // the room lives in the player's region
  ASK_TO_SWITCH,  // in another region of the server list
  REFUSE,         // in a region that the server list lacks: nothing is stored or joined
};

JoinStep ChooseJoin(std::string_view ownRegion, std::string_view roomRegion,
                    const std::vector<std::string>& listedRegions);

// "clanPvp" or "clanCoop", the user id and the local time in ticks.
std::string RoomId(BattleType type, std::string_view userId, std::int64_t localTicks);

// While a room that the player opened from the chat waits for a member.
bool IsPending(const Contexts& contexts);

// Creates the room, marks it pending and gives its id.
std::string Create(Contexts& contexts, BattleType type);

// Leaves the pending room; the chat then hides its invitation.
void LeavePending(Contexts& contexts);

// Asks first while a room is pending, leaving it on "yes"; runs `then` at once otherwise.
void LeavePendingFirst(Contexts& contexts, Action then);

// Hides a message for the whole clan. A local copy (id -1) has no id yet: nothing is posted.
void Hide(Contexts& contexts, std::int32_t messageId);

// Opens the waiting popup and joins the invitation's room; the invitation is hidden once joined.
void Join(Contexts& contexts, std::int32_t messageId, const ChatMessageData& message);

// The join-failure notice, naming the server of the player's region.
void ShowJoinFailure(Contexts& contexts);

}  // namespace ClanChatInvitations
}  // namespace qx
