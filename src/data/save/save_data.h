// The half of the profile that the client keeps itself. The server stores it as MessagePack bytes
// and never looks inside.
#pragma once

#include "data/battle/lib_ab.h"
#include "data/meta/lib_holiday.h"
#include "data/save/menu_battle_type.h"
#include "data/save/options_save_data.h"
#include "data/save/progress_save_data.h"
#include "data/save/shop_save_data.h"
#include "engine/serial/record.h"

namespace qx {

struct FriendsSaveData {
  List<String> userRequests;  // user ids from invite links, not yet asked
};
QX_MSGPACK(FriendsSaveData, userRequests);

struct ValuesSaveData {
  String rateUsVersion;  // null until the player has rated the game
  HolidayType holiday{};
  MenuBattleType menuBattleType{};
};
QX_MSGPACK(ValuesSaveData, rateUsVersion, holiday, menuBattleType);

// The value drawn for this player in one A/B group.
struct AbValueSaveData {
  ABType type{};
  float value = 0;
};
QX_MSGPACK(AbValueSaveData, type, value);

struct ClanWarSaveData {
  std::int32_t clanWarIdTrack = 0;  // the war whose results were last shown
  bool clanIntroShowed = false;
  std::int32_t clanWarIdInfo = 0;  // the war last seen, and its day
  std::int32_t clanDayIndexInfo = 0;
};
QX_MSGPACK(ClanWarSaveData, clanWarIdTrack, clanIntroShowed, clanWarIdInfo, clanDayIndexInfo);

struct ChatSaveData {
  std::int32_t lastMessageId = 0;  // the last one seen
};
QX_MSGPACK(ChatSaveData, lastMessageId);

// When the player last saw or skipped the what's-new pages.
struct UpdateInfoSaveData {
  String vesion;
  std::int32_t battlePassSeason = 0;
};
QX_MSGPACK(UpdateInfoSaveData, vesion, battlePassSeason);

struct SaveData {
  std::int32_t version = 0;  // written, never read
  Ref<DecksSaveData> decks;
  Ref<BattleInfoSaveData> battleInfo;
  Ref<QuestsSaveData> quests;
  Ref<OptionsSaveData> options;
  Ref<TutorialSaveData> tutorial;
  Ref<ShopSaveData> shop;
  Ref<OffersSaveData> offers;
  Ref<FriendsSaveData> friends;
  Ref<ValuesSaveData> values;
  List<Ref<AbValueSaveData>> abValues;
  Ref<ClanWarSaveData> clanWar;
  Ref<ChatSaveData> chat;
  Ref<UpdateInfoSaveData> updateInfo;
};
QX_MSGPACK(SaveData, version, _, _, decks, _, battleInfo, quests, options, tutorial, shop, offers,
           friends, values, abValues, _, clanWar, chat, updateInfo);

}  // namespace qx
