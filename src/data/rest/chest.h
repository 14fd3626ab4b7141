// Opening chests. The server rolls them; every chest reward reaches the client as a
// `ChestOpenResult`.
#pragma once

#include "data/meta/lib_currency.h"
#include "data/rest/player_state.h"
#include "data/rest/request.h"
#include "engine/serial/record.h"

namespace qx {

struct ChestOpenTowerPiece {
  std::int32_t towerId = 0;
  std::int32_t count = 0;
};
QX_JSON(ChestOpenTowerPiece, towerId, count);

struct ChestOpenTower {
  bool isNew = false;
  Ref<SaveTower> tower;
};
QX_JSON(ChestOpenTower, isNew, tower);

struct ChestOpenDefenderPiece {
  std::int32_t defenderId = 0;
  std::int32_t count = 0;
};
QX_JSON(ChestOpenDefenderPiece, defenderId, count);

struct ChestOpenDefender {
  bool isNew = false;
  Ref<SaveDefender> defender;
};
QX_JSON(ChestOpenDefender, isNew, defender);

// Covers all chests of one call. `gold` and `crystal` are the new balances.
struct ChestOpenResult {
  std::int32_t id = 0;
  std::int32_t count = 0;
  std::int32_t goldDelta = 0;
  std::int32_t crystalDelta = 0;
  std::int32_t gold = 0;
  std::int32_t crystal = 0;
  List<Ref<ChestOpenTowerPiece>> pieces;  // in step with `towers`
  List<Ref<ChestOpenTower>> towers;
  List<Ref<ChestOpenDefenderPiece>> dpieces;  // in step with `defenders`
  List<Ref<ChestOpenDefender>> defenders;
  List<std::int32_t> avatars;
  List<std::int32_t> avatarFrames;
  List<std::int32_t> flags;
  List<std::int32_t> emojis;
};
QX_JSON(ChestOpenResult, id, count, goldDelta, crystalDelta, gold, crystal, pieces, towers, dpieces,
        defenders, avatars, avatarFrames, flags, emojis);

struct ChestOpenReq : VersionedRequest {
  std::int32_t chestId = 0;
  std::int32_t count = 0;
  Ref<LibCurrency> price;  // absent for a free chest
  bool test = false;
};
QX_VERSIONED_REQUEST(ChestOpenReq, chestId, count, price, test);

struct ChestOpenRes {
  Ref<ChestOpenResult> result;  // absent when nothing was opened
  Ref<LibCurrency> currency;    // the new balance
};
QX_JSON(ChestOpenRes, result, currency);

}  // namespace qx
