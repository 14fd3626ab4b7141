// The battle tab's friend rooms: one player makes a code and waits in its room, the other types the
// code in and joins, and the choice of how to play that leads there.
#include "battle/net/network_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/battle/battle_type.h"
#include "data/battle/lib_modes.h"
#include "data/meta/lib_servers.h"
#include "data/player/player_info.h"
#include "data/save/menu_battle_type.h"
#include "engine/math/random.h"
#include "engine/scene/stage.h"
#include "meta/modes/battle_menu_ui.h"
#include "meta/modes/choose_battle_popup.h"
#include "meta/modes/friend_room_popup.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "social/friends/friends_popup.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/localization_text.h"

namespace qx {

// The room's name is its prefix and the code, so a PvP code finds no co-op room.
struct FriendRoomKind {
  BattleType type;
  const char* prefix;
  const char* copyText;
};

namespace {

constexpr FriendRoomKind kPvpRoom{BattleType::PVP, "pvp", "PvP friend battle code: "};
constexpr FriendRoomKind kCoopRoom{BattleType::COOP, "coop", "Coop friend battle code: "};
constexpr int kDigits = 10;

NetworkController& NetworkOf(Contexts& contexts) {
  return *contexts.network.networkController().value;
}

// The friend has to pick the same one.
std::string ServerName(Contexts& contexts) {
  const Ref<LibPhotonServer>& server = NetworkOf(contexts).Server;
  return server ? std::string(server->name) : std::string();
}

RoomRequest FriendRoomRequest(Contexts& contexts, const FriendRoomKind& kind,
                              std::string_view code) {
  const LibraryData& library = LibraryOf(contexts);
  return {.roomName = kind.prefix + std::string(code),
          .mode = NetworkBattleMode::OPPONENT,
          .battleId = kind.type == BattleType::PVP ? library.pvp->battleId : library.coop->battleId,
          .player = ProfileExtension::GetPlayerInfo(contexts, kind.type),
          .friend_ = true};
}

}  // namespace

bool BattleMenuUI::ValidateKey(std::string_view key) {
  return std::ssize(key) == KEY_LENGTH &&
         std::ranges::all_of(key, [](char c) { return c >= '0' && c <= '9'; });
}

// Leading zeros are as likely as any other digit: the code is text.
std::string BattleMenuUI::NewRoomCode(Random& random) {
  std::string code;
  for (int place = 0; place < KEY_LENGTH; ++place) {
    code += static_cast<char>('0' + random.Range(0, kDigits));
  }
  return code;
}

void BattleMenuUI::OnPvPFriendsCreate() {
  CreateFriendRoom(kPvpRoom);
}

void BattleMenuUI::OnCoopFriendsCreate() {
  CreateFriendRoom(kCoopRoom);
}

void BattleMenuUI::OnPvPFriendsJoin() {
  JoinFriendRoom(kPvpRoom);
}

void BattleMenuUI::OnCoopFriendsJoin() {
  JoinFriendRoom(kCoopRoom);
}

void BattleMenuUI::OnPvPFriends() {
  OpenFriends(kPvpRoom);
}

void BattleMenuUI::OnCoopFriends() {
  OpenFriends(kCoopRoom);
}

// The friends, and the rooms by code beside them. Closed, it looks for a random opponent.
void BattleMenuUI::OpenFriends(const FriendRoomKind& kind) {
  const Handle<BattleMenuUI> self = this;
  const FriendRoomKind* room = &kind;
  const auto act = [self, room](void (BattleMenuUI::*step)(const FriendRoomKind&)) {
    return [self, room, step] {
      if (self) {
        (self.get()->*step)(*room);
      }
    };
  };
  const Action back = [self, room] {
    if (self) {
      room->type == BattleType::PVP ? self->OnPvP() : self->OnCoop();
    }
  };
  _friendsPopup->Init(*_contexts, back, act(&BattleMenuUI::CreateFriendRoom),
                      act(&BattleMenuUI::JoinFriendRoom));
}

void BattleMenuUI::CreateFriendRoom(const FriendRoomKind& kind) {
  const std::string code = NewRoomCode(Service<Random>());
  StartMatchmakingMusic();
  MakeFriendRoom(kind, code);
  const Handle<BattleMenuUI> self = this;
  const FriendRoomKind* room = &kind;
  _friendRoomPopup->Init(
      *_contexts,
      [self, room] {
        if (self) {
          NetworkOf(*self->_contexts).LeaveRoom(/*stopSearch=*/true);
          self->OpenFriends(*room);
        }
        StopMatchmakingMusic();
      },
      "str_create_room_header", Localize("str_create_room_body", code, ServerName(*_contexts)),
      "str_cancel", code, kind.copyText + code);
}

// The room is rejoined after a lost connection; one that the server lost meanwhile, as it was
// restarted, is made again under the code that the player still sees and may have given away.
void BattleMenuUI::MakeFriendRoom(const FriendRoomKind& kind, const std::string& code) {
  RoomRequest request = FriendRoomRequest(*_contexts, kind, code);
  const Handle<BattleMenuUI> self = this;
  const FriendRoomKind* room = &kind;
  request.failAction = [self, room, code] {
    if (self && self->_friendRoomPopup->isOpen() && !self->_friendRoomPopup->isClosing()) {
      self->MakeFriendRoom(*room, code);
    }
  };
  // A room that could not be made takes its code with it: the player is back at the friends.
  request.refusedAction = [self, room] {
    if (self && self->_friendRoomPopup->isOpen() && !self->_friendRoomPopup->isClosing()) {
      self->_friendRoomPopup->Hide();
      NetworkOf(*self->_contexts).LeaveRoom(/*stopSearch=*/true);
      StopMatchmakingMusic();
      self->OpenFriends(*room);
    }
  };
  NetworkOf(*_contexts).CreateBattle(std::move(request));
}

void BattleMenuUI::JoinFriendRoom(const FriendRoomKind& kind) {
  const Handle<BattleMenuUI> self = this;
  const FriendRoomKind* room = &kind;
  SharedUI().input->Init(
      [self, room](const std::string& key) {
        if (self) {
          self->JoinFriendRoomByKey(*room, key);
        }
      },
      [self, room] {
        if (self) {
          self->OpenFriends(*room);
        }
      },
      "str_connect_room_header", "str_connect_room_body", "str_connect", "str_code_placeholder",
      InputField::ContentType::IntegerNumber, &BattleMenuUI::ValidateKey);
}

void BattleMenuUI::JoinFriendRoomByKey(const FriendRoomKind& kind, const std::string& key) {
  const Handle<BattleMenuUI> self = this;
  const FriendRoomKind* room = &kind;
  const Action again = [self, room] {
    if (self) {
      self->JoinFriendRoom(*room);
    }
  };
  RoomRequest request = FriendRoomRequest(*_contexts, kind, key);
  // A room that the player had joined and that a rejoin found gone was left by the friend, or lost
  // as the server stopped: no other battle to pick would have found it.
  request.failAction = [self, again] {
    if (!self) {
      return;
    }
    if (NetworkOf(*self->_contexts).wasRoomGone()) {
      self->_friendRoomPopup->Init(*self->_contexts, again, "str_join_room_gone_header",
                                   "str_join_room_gone_body", "str_yes");
    } else {
      self->_friendRoomPopup->Init(
          *self->_contexts, again, "str_join_room_fail_header",
          Localize("str_join_room_fail_body", ServerName(*self->_contexts)), "str_yes");
    }
  };
  NetworkOf(*_contexts).JoinBattle(std::move(request));
  _friendRoomPopup->Init(
      *_contexts,
      [self, again] {
        if (self) {
          NetworkOf(*self->_contexts).LeaveRoom(/*stopSearch=*/true);
          again();
        }
      },
      "str_join_room_header", "str_join_room_body", "str_cancel");
}

void BattleMenuUI::OnChooseBattle() {
  const Handle<BattleMenuUI> self = this;
  const bool coop = _contexts->profile.menuBattleType().value != MenuBattleType::PVP;
  _chooseBattlePopup->Init(
      *_contexts, coop,
      [self, coop] {
        if (self) {
          coop ? self->OnCoop() : self->OnPvP();
        }
      },
      [self, coop] {
        if (self) {
          coop ? self->OnCoopFriends() : self->OnPvPFriends();
        }
      });
}

}  // namespace qx
