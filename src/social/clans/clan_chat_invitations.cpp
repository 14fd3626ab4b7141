/*
 * Opens, joins and leaves the battle rooms behind clan invitations, and animates the chat's
 * panels. Create asks the network controller for a room and records its id in the contexts;
 * IsPending reads that record, and LeavePendingFirst uses it to decide whether to ask. Join shows
 * the waiting popup and lets the network's callbacks finish the work. The network controller and
 * the waiting popup can both be absent, and the helpers then give null, which callers have to
 * test.
 */
#include "social/clans/clan_chat_invitations.h"

#include <algorithm>

#include "battle/net/network_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/battle/battle_type.h"
#include "data/battle/lib_modes.h"
#include "data/chat/chat_message.h"
#include "data/meta/lib_servers.h"
#include "data/rest/clan_role.h"
#include "ecs/contexts.h"
#include "engine/scene/stage.h"
#include "engine/time/clock.h"
#include "engine/tween/tween.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "social/friends/friends_battle_wait_popup.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/localization_text.h"
#include "ui/menu/tutorial_system.h"

namespace qx {
namespace ClanChatLooks {
namespace {

constexpr float kPanelSeconds = 0.1f;

}  // namespace

bool TutorialCompleted() {
  return TutorialSystem::IsTutorialCompleted(Contexts::sharedInstance());
}

void ShowPanel(Node& object, Node& panel, bool open) {
  // A shrink still running would hide the object at its end, even if the panel had been opened
  // again meanwhile.
  Tweens::Kill(&panel);
  if (open) {
    object.SetActive(true);
    // Starts flat, with a height of 0 and full width, so that the tween to 1 unfolds it
    // vertically.
    panel.SetLocalScale({1, 0, 1});
    Tweens::Scale(panel, Vec3{1, 1, 1}, kPanelSeconds);
    return;
  }
  // Already closed, as when a close is called twice: there is nothing to shrink.
  if (!object.activeSelf()) {
    return;
  }
  // The object can be gone before the tween ends, so the callback holds a handle and tests it.
  const Handle<Node> shown = &object;
  Tweens::Scale(panel, Vec3{1, 0, 1}, kPanelSeconds).OnComplete([shown] {
    if (shown) {
      shown->SetActive(false);
    }
  });
}

}  // namespace ClanChatLooks

namespace ClanChatInvitations {
namespace {

NetworkController* NetworkOf(const Contexts& contexts) {
  return contexts.network.hasNetworkController() ? contexts.network.networkController().value.get()
                                                 : nullptr;
}

int BattleIdOf(const Contexts& contexts, BattleType type) {
  const LibraryData& library = LibraryOf(contexts);
  // Any type other than PVP takes the co-op battle. The library must have both entries loaded.
  return type == BattleType::PVP ? library.pvp->battleId : library.coop->battleId;
}

FriendsBattleWaitPopup* WaitPopupOf(const Contexts& contexts) {
  return contexts.global.hasFriendsBattleWaitPopup()
             ? contexts.global.friendsBattleWaitPopup().value.get()
             : nullptr;
}

void OpenWaitPopup(Contexts& contexts, BattleType type, Action leave) {
  // Without a popup the leave action is dropped and the caller simply goes on.
  if (FriendsBattleWaitPopup* popup = WaitPopupOf(contexts)) {
    popup->Init(contexts, type, std::move(leave));
  }
}

void HideWaitPopup(Contexts& contexts) {
  if (FriendsBattleWaitPopup* popup = WaitPopupOf(contexts)) {
    popup->Hide();
  }
}

}  // namespace

JoinStep ChooseJoin(std::string_view ownRegion, std::string_view roomRegion,
                    const std::vector<std::string>& listedRegions) {
  // The list is checked before the player's own region, so an unlisted region is refused even if
  // it is the player's. With the list "eu", "us" and own region "eu": a room in "eu" gives JOIN,
  // one in "us" ASK_TO_SWITCH, one in "asia" REFUSE. An empty list refuses every room.
  if (std::ranges::find(listedRegions, roomRegion) == listedRegions.end()) {
    return JoinStep::REFUSE;
  }
  return roomRegion == ownRegion ? JoinStep::JOIN : JoinStep::ASK_TO_SWITCH;
}

std::string RoomId(BattleType type, std::string_view userId, std::int64_t localTicks) {
  // The parts are joined without separators: PVP, user "42" and 1000 ticks give "clanPvp421000".
  return (type == BattleType::PVP ? "clanPvp" : "clanCoop") + std::string(userId) +
         std::to_string(localTicks);
}

bool IsPending(const Contexts& contexts) {
  // The component must exist. A null id means that no room is recorded, and a set leave flag that
  // the recorded one is being given up.
  const ClanBattleRoomIdComponent& room = contexts.network.clanBattleRoomId();
  return !room.roomId.isNull() && !room.leave;
}

std::string Create(Contexts& contexts, BattleType type) {
  NetworkController* network = NetworkOf(contexts);
  // Two offers within one tick of a coarse clock would name one room.
  const std::string roomId =
      RoomId(type, RestOf(contexts).UserId,
             network != nullptr ? network->NewRoomStamp() : Service<Clock>().Now().ticks());
  if (network != nullptr) {
    network->CreateBattle({.roomName = String(roomId),
                           .mode = NetworkBattleMode::OPPONENT,
                           .battleId = BattleIdOf(contexts, type),
                           .player = ProfileExtension::GetPlayerInfo(contexts, type),
                           .friend_ = true});
  }
  // From here IsPending is true, and LeavePendingFirst asks before it goes on.
  contexts.network.ReplaceClanBattleRoomId(type, String(roomId), /*leave=*/false);
  return roomId;
}

void LeavePending(Contexts& contexts) {
  if (NetworkController* network = NetworkOf(contexts)) {
    // The pending record is not touched here; ClanChatMenu clears its id when the leave flag
    // arrives.
    network->LeaveRoom(/*stopSearch=*/true);
  }
}

void LeavePendingFirst(Contexts& contexts, Action then) {
  if (!IsPending(contexts)) {
    // Here `then` runs before this function returns. In the other case it runs later, from the
    // dialog, so callers must capture only what is still valid by then.
    return Invoke(then);
  }
  Contexts* shared = &contexts;
  SharedUI().dialog->Init(
      {},
      [shared, then] {
        // The room is left before `then` runs; if the player declines, `then` does not run at all.
        LeavePending(*shared);
        Invoke(then);
      },
      {}, "str_leave_clan_battle_header", "str_leave_clan_battle_body", "str_no", "str_yes",
      /*isClose=*/false);
}

void Hide(Contexts& contexts, std::int32_t messageId) {
  if (messageId > 0) {
    RestOf(contexts).ChatHideMessage(messageId);
  }
}

void ShowJoinFailure(Contexts& contexts) {
  const NetworkController* network = NetworkOf(contexts);
  // The name stays empty while there is no controller or no server is set; the notice is shown all
  // the same.
  const std::string server =
      network && network->Server ? std::string(network->Server->name) : std::string();
  SharedUI().info->Init({}, "str_join_room_fail_header",
                        Localize("str_join_clan_room_fail_body", server), "str_yes");
}

void Join(Contexts& contexts, std::int32_t messageId, const ChatMessageData& message) {
  NetworkController* network = NetworkOf(contexts);
  if (!network) {
    return;
  }
  Contexts* shared = &contexts;
  // The popup opens before the join starts, so that failAction finds it there to hide, however
  // soon it is called. Cancelling in the popup leaves the room.
  OpenWaitPopup(contexts, message.battleType, [shared] { LeavePending(*shared); });
  network->JoinBattle({.roomName = message.roomId,
                       .mode = NetworkBattleMode::OPPONENT,
                       .battleId = BattleIdOf(contexts, message.battleType),
                       .player = ProfileExtension::GetPlayerInfo(contexts, message.battleType),
                       .failAction =
                           [shared] {
                             // The waiting popup goes first, so that it does not stay up together
                             // with the failure notice.
                             HideWaitPopup(*shared);
                             ShowJoinFailure(*shared);
                           },
                       .succesAction = [shared, messageId] { Hide(*shared, messageId); }});
}

}  // namespace ClanChatInvitations
}  // namespace qx
