// The ratings: the player's places in all of them, and the standings of one.
#pragma once

#include "data/rest/request.h"
#include "engine/serial/record.h"

namespace qx {

// The player in one rating, in the running period and in the one before. Place 0 is unlisted.
struct RatingItem {
  std::int32_t id = 0;
  std::int64_t endTime = 0;
  std::int32_t curPlace = 0;
  std::int32_t prevPlace = 0;
  std::int32_t curValue = 0;
  std::int32_t prevValue = 0;
};
QX_JSON(RatingItem, id, endTime, curPlace, prevPlace, curValue, prevValue);

struct RatingsListReq : UserRequest {};
QX_USER_REQUEST(RatingsListReq);

struct RatingsListRes {
  List<Ref<RatingItem>> ratings;
};
QX_JSON(RatingsListRes, ratings);

struct RatingUserInfo {
  String userId;
  String name;
  std::int32_t avatar = 0;
  std::int32_t avatarFrame = 0;
  std::int32_t flag = 0;
};
QX_JSON(RatingUserInfo, userId, name, avatar, avatarFrame, flag);

struct RatingUser {
  std::int32_t place = 0;  // from 1
  std::int32_t value = 0;
  Ref<RatingUserInfo> info;
};
QX_JSON(RatingUser, place, value, info);

struct RatingsGetReq : UserRequest {
  std::int32_t ratingId = 0;
};
QX_USER_REQUEST(RatingsGetReq, ratingId);

struct RatingsGetRes {
  std::int64_t endTime = 0;
  std::int64_t updateTime = 0;
  List<Ref<RatingUser>> users;
};
QX_JSON(RatingsGetRes, endTime, updateTime, users);

}  // namespace qx
