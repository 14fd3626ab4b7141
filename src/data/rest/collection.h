// Crediting and upgrading towers and defenders. Each answer holds the unit's whole new state.
#pragma once

#include "data/meta/lib_currency.h"
#include "data/rest/player_state.h"
#include "data/rest/request.h"
#include "engine/serial/record.h"

namespace qx {

struct TowerAddReq : VersionedRequest {
  std::int32_t towerId = 0;
  std::int32_t count = 0;
  String source;
};
QX_VERSIONED_REQUEST(TowerAddReq, towerId, count, source);

struct TowerAddRes {
  bool isNew = false;
  Ref<SaveTower> tower;
  Ref<LibCurrency> gold;  // the new balance, when it changed
  // The profile stores the tower it names: an answer without it is a bad answer.
  static constexpr auto kRequired = &TowerAddRes::tower;
};
QX_JSON(TowerAddRes, isNew, tower, gold);

struct TowerUpgradeReq : VersionedRequest {
  std::int32_t towerId = 0;
};
QX_VERSIONED_REQUEST(TowerUpgradeReq, towerId);

// The server refuses an upgrade with a null answer. One that it makes names the unit.
struct TowerUpgradeRes {
  Ref<SaveTower> tower;
  std::int32_t gold = 0;  // the new balance
  static constexpr auto kRequired = &TowerUpgradeRes::tower;
};
QX_JSON(TowerUpgradeRes, tower, gold);

struct DefenderAddReq : VersionedRequest {
  std::int32_t defenderId = 0;
  std::int32_t count = 0;
  String source;
};
QX_VERSIONED_REQUEST(DefenderAddReq, defenderId, count, source);

struct DefenderAddRes {
  bool isNew = false;
  Ref<SaveDefender> defender;
  static constexpr auto kRequired = &DefenderAddRes::defender;
};
QX_JSON(DefenderAddRes, isNew, defender);

struct DefenderUpgradeReq : VersionedRequest {
  std::int32_t defenderId = 0;
};
QX_VERSIONED_REQUEST(DefenderUpgradeReq, defenderId);

struct DefenderUpgradeRes {
  Ref<SaveDefender> defender;
  std::int32_t gold = 0;  // the new balance
  static constexpr auto kRequired = &DefenderUpgradeRes::defender;
};
QX_JSON(DefenderUpgradeRes, defender, gold);

}  // namespace qx
