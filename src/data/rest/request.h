// What the requests of the REST API open with, and the server's status record. The REST client
// fills the inherited members, so a caller names only a request's own: `TowerUpgradeReq{.towerId =
// 3}`. In all REST records a 64-bit date is Unix time in milliseconds, and `test` also lets the
// server hand out towers that are still being tested.
#pragma once

#include "engine/serial/record.h"

namespace qx {

struct RestRequest {
  std::int32_t requestId = 0;  // a request that is sent again keeps it
};

struct UserRequest : RestRequest {
  String userId;
};

struct VersionedRequest : UserRequest {
  String version;  // of the app
};

// `QX_JSON` for a request whose keys open with those of its base.
#define QX_USER_REQUEST(Type, ...) QX_JSON(Type, requestId, userId __VA_OPT__(, ) __VA_ARGS__)
#define QX_VERSIONED_REQUEST(Type, ...) \
  QX_JSON(Type, requestId, userId, version __VA_OPT__(, ) __VA_ARGS__)

enum class CommandStatus : std::int32_t {
  Error = 1,
  Ok = 2,
  WrongSession = 3,
  EmptyData = 4,
  WrongConfigsVersion = 5,
};

// The body of an error answer, and of a successful one that has nothing else to tell.
struct CommandRes {
  std::int32_t status = 0;  // a `CommandStatus`, which travels as a number
};
QX_JSON(CommandRes, status);

// The body of an answer that refuses a sound request for now: when it may come again.
struct RetryLaterRes {
  std::int32_t status = 0;   // a `CommandStatus`
  std::int32_t retryIn = 0;  // seconds
};
QX_JSON(RetryLaterRes, status, retryIn);

// The body of an answer that the server could not store because its disk is full (HTTP 507):
// nothing of the request was kept, and the same request may come again once there is room.
struct DiskFullRes {
  std::int32_t status = 0;  // a `CommandStatus`
  String folder;            // where the server keeps its data
};
QX_JSON(DiskFullRes, status, folder);

}  // namespace qx
