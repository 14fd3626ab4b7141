// Loading and saving the player's profile, and the card of another player.
#pragma once

#include "data/player/tower_info.h"
#include "data/rest/player_state.h"
#include "data/rest/request.h"
#include "engine/serial/record.h"

namespace qx {

// Loads the whole profile as one `SaveGetRes`. That answer holds the server's records of the
// player's state beside `data`, a block of bytes that the client itself stored through
// `SaveSetDataReq` along with its `dataVersion`. The refresh dates can also be asked for alone,
// and `GetUserInfoReq` brings a smaller card built from the same `Save` records.
struct SaveGetReq : VersionedRequest {
  std::int32_t offset = 0;
};
// The type is versioned, yet this is `QX_USER_REQUEST`: the keys run `requestId`, `userId`,
// `offset`, `version`, where `QX_VERSIONED_REQUEST` would put `version` before `offset`.
QX_USER_REQUEST(SaveGetReq, offset, version);

struct SaveGetRes {
  Ref<RefreshData> refresh;
  Ref<SaveUserInfo> info;
  Ref<SaveCurrency> currency;
  List<Ref<SaveTower>> towers;
  List<Ref<SaveDefender>> defenders;
  Ref<SavePvp> pvp;
  Ref<SaveCoop> coop;
  Ref<SaveBattlePass> battlePass;
  Ref<SaveAvatars> avatars;
  Ref<SaveAvatarFrames> avatarFrames;
  Ref<SaveFlags> flags;
  Ref<SaveBoards> boards;
  Ref<SaveEmojis> emojis;
  Ref<SaveDailyRewards> dailyRewards;
  Ref<SaveClanPremium> clanPremium;
  Ref<SaveShop> shop;
  Ref<SaveLeagues> leagues;
  String dataVersion;       // the app version that wrote `data`
  List<std::uint8_t> data;  // the client's own `SaveData`; null for a new player
};
QX_JSON(SaveGetRes, refresh, info, currency, towers, defenders, pvp, coop, battlePass, avatars,
        avatarFrames, flags, boards, emojis, dailyRewards, clanPremium, shop, leagues, dataVersion,
        data);

struct SaveSetDataReq : UserRequest {
  String dataVersion;
  List<std::uint8_t> data;
  List<Ref<UserTowerInfo>> deck;
};
QX_USER_REQUEST(SaveSetDataReq, dataVersion, data, deck);

struct GetRefreshDataReq : UserRequest {
  std::int32_t offset = 0;
};
QX_USER_REQUEST(GetRefreshDataReq, offset);

struct GetRefreshDataRes {
  Ref<RefreshData> refresh;
  // Every refresh date is read from it.
  static constexpr auto kRequired = &GetRefreshDataRes::refresh;
};
QX_JSON(GetRefreshDataRes, refresh);

struct GetUserInfoReq : UserRequest {
  // The player whose card is wanted; the inherited `userId` is the one who asks.
  String getUserId;
};
QX_USER_REQUEST(GetUserInfoReq, getUserId);

struct GetUserInfoRes {
  String userId;
  Ref<SaveUserInfo> info;
  Ref<SavePvp> pvp;
  Ref<SaveCoop> coop;
  List<Ref<UserTowerInfo>> deck;
  std::int32_t towersCount = 0;
};
QX_JSON(GetUserInfoRes, userId, info, pvp, coop, deck, towersCount);

}  // namespace qx
