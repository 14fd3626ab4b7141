// The root of the game data, with the lookups by id. Its records are only declared here: include
// the header of each one that you use, or `library_records.h` for all. Never changed once loaded.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/types.h"

namespace qx {

struct LibAb;
struct LibAvatar;
struct LibAvatarFrame;
struct LibBattle;
struct LibBattlePass;
struct LibBattleTips;
struct LibBoard;
struct LibBot;
struct LibBuff;
struct LibBullet;
struct LibChest;
struct LibClan;
struct LibClanEmblemElement;
struct LibCoop;
struct LibDailyRewards;
struct LibDefender;
struct LibEmoji;
struct LibEmojiCollection;
struct LibFlag;
struct LibGlobals;
struct LibLeague;
struct LibLeagues;
struct LibMonster;
struct LibOffer;
struct LibPathObject;
struct LibPromo;
struct LibPvP;
struct LibQuest;
struct LibQuests;
struct LibRating;
struct LibShop;
struct LibSku;
struct LibSpecialCell;
struct LibTower;
struct LibTraining;
struct LibTutorial;
struct LibUpdateInfo;

// The layers of a clan emblem.
enum class EmblemType : std::int32_t { Front, Middle, Back };

struct LibraryData {
  Ref<LibGlobals> globals;
  Ref<LibAb> ab;
  Ref<LibPvP> pvp;
  Ref<LibCoop> coop;
  Ref<LibTraining> training;
  List<Ref<LibBullet>> bullets;
  List<Ref<LibTower>> towers;
  List<Ref<LibDefender>> defenders;
  List<Ref<LibMonster>> monsters;
  List<Ref<LibBoard>> boards;
  List<Ref<LibBattle>> battles;
  List<Ref<LibPathObject>> pathObjects;
  List<Ref<LibSpecialCell>> specialCells;
  List<Ref<LibChest>> chests;
  Ref<LibShop> shop;
  Ref<LibBattlePass> battlePass;
  Ref<LibBot> bot;
  Ref<LibQuests> quests;
  Ref<LibDailyRewards> dailyRewards;
  List<Ref<LibEmoji>> emojis;
  List<Ref<LibEmojiCollection>> emojiCollections;
  List<Ref<LibTutorial>> tutorials;
  List<Ref<LibRating>> ratings;
  List<Ref<LibAvatar>> avatars;
  List<Ref<LibAvatarFrame>> avatarFrames;
  List<Ref<LibFlag>> flags;
  List<Ref<LibSku>> skus;
  List<Ref<LibOffer>> offers;
  Ref<LibClan> clan;
  Ref<LibUpdateInfo> updateInfo;
  List<Ref<LibBuff>> buffs;
  Ref<LibBattleTips> battleTips;
  Ref<LibPromo> promo;
  Ref<LibLeagues> leagues;

  // Each gives the first record with the id, else an absent one.
  Ref<LibBullet> GetBullet(std::int32_t id) const;
  Ref<LibTower> GetTower(std::int32_t id) const;
  Ref<LibDefender> GetDefender(std::int32_t id) const;
  Ref<LibMonster> GetMonster(std::int32_t id) const;
  Ref<LibBoard> GetBoard(std::int32_t id) const;
  Ref<LibBattle> GetBattle(std::int32_t id) const;
  Ref<LibPathObject> GetPathObject(std::int32_t id) const;
  Ref<LibSpecialCell> GetSpecialCell(std::int32_t id) const;
  Ref<LibChest> GetChest(std::int32_t id) const;
  Ref<LibEmoji> GetEmoji(std::int32_t id) const;
  Ref<LibEmojiCollection> GetEmojiCollection(std::int32_t id) const;
  Ref<LibRating> GetRating(std::int32_t id) const;
  Ref<LibAvatar> GetAvatar(std::int32_t id) const;
  Ref<LibAvatarFrame> GetAvatarFrame(std::int32_t id) const;
  Ref<LibFlag> GetFlag(std::int32_t id) const;
  Ref<LibSku> GetSku(std::int32_t id) const;
  Ref<LibOffer> GetOffer(std::int32_t id) const;
  Ref<LibBuff> GetBuff(std::int32_t id) const;
  Ref<LibQuest> GetQuest(std::int32_t id) const;  // root quests only
  Ref<LibTutorial> GetTutorial(std::int32_t id) const;
  Ref<LibLeague> GetLeague(std::int32_t id) const;
  Ref<LibClanEmblemElement> GetEmblem(EmblemType emblemType, std::int32_t id) const;
  const List<Ref<LibClanEmblemElement>>& GetEmblems(EmblemType emblemType) const;

  // Lets the lookups of a running battle go straight to their record. They stay right without it,
  // and when a list changes afterwards.
  void IndexBattleRecords();

 private:
  using PositionsById = std::vector<int>;
  PositionsById _bulletPositions;
  PositionsById _towerPositions;
  PositionsById _monsterPositions;
  PositionsById _pathObjectPositions;
};

}  // namespace qx
