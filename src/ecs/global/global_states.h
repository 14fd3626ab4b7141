// The flow states and bit sets of the global context. The tutorial scripts hold these numbers.
#pragma once

#include <cstdint>

#include "engine/base/flags.h"

namespace qx {

enum class GameState : std::int32_t {
  NONE,
  START,
  BATTLE,
  WIN,
  LOOSE,
  END,
  PAUSE,
  WAIT,
  DISCONNECT,
  RESULT,
  ANIMATION,
  WAIT_RESULT
};

enum class SceneState : std::int32_t { NONE, MAIN_MENU, BATTLE, START, LOADING };

// The handshake between the scene system and the loading screen.
enum class LoadingState : std::int32_t { NONE, START, PROGRESS, END };

enum class SceneActionType : std::int32_t { LOAD, UNLOAD };

enum class SceneLoadState : std::int32_t { LOADED, WAIT_LOAD, LOAD, UNLOADED, WAIT_UNLOAD, UNLOAD };

enum class MainMenuTab : std::int32_t { None = -1, Shop, Deck, Battle, Leagues, Clans };

enum class FriendBattleState : std::int32_t { NONE, WAIT, REJECT, BUSY, CANCEL, INVITED };

// The waiting screen shows while any bit is set.
enum class WaitingSource : std::int32_t {
  NONE = 0,
  REST = 1 << 0,
  BATTLE = 1 << 1,
  ROOM = 1 << 2,
  CONNECT = 1 << 3,
  IAP = 1 << 4,
  SHARE = 1 << 5,
};
QX_FLAGS(WaitingSource);

// The menu badges to recompute.
enum class BadgeRefreshType : std::int32_t {
  NONE = 0,
  GOLD = 1 << 0,
  CRYSTAL = 1 << 1,
  RANK_RATING = 1 << 2,
  COOP = 1 << 3,
  DECK = 1 << 4,
  PVP = 1 << 5,
  QUESTS = 1 << 6,
  BATTLE_PASS = 1 << 7,
  ADS = 1 << 8,
  SHOP = 1 << 9,
  INBOX = 1 << 10,
  PERSONALIZATION = 1 << 11,
  EMOJI = 1 << 12,
  DAILY_REWARDS = 1 << 13,
  FRIENDS = 1 << 14,
  CLAN_WAR = 1 << 15,
  CHAT = 1 << 16,
  CLAN = 1 << 17,
  DAILY_BONUS = 1 << 18,
  ALL = (1 << 19) - 1,
};
QX_FLAGS(BadgeRefreshType);

// No touch reaches any control while a bit is set.
enum class BlockerSource : std::int32_t {
  NONE = 0,
  POPUP_SHOW_HIDE = 1 << 0,
  MENU_SCROLL = 1 << 1,
  ANIMATION = 1 << 2,
  RATE = 1 << 3,
};
QX_FLAGS(BlockerSource);

}  // namespace qx
