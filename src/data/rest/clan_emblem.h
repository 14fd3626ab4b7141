// How a clan shows outside its own screens. Both records travel as JSON and, inside a battle's
// participants, as MessagePack.
#pragma once

#include "engine/serial/record.h"

namespace qx {

// The id of a layer that is not drawn.
inline constexpr std::int32_t kNoEmblemLayer = -1;

// Three ids into the library's lists of emblem elements.
struct ClanEmblem {
  std::int32_t back = 0;
  std::int32_t middle = 0;
  std::int32_t front = 0;
};
QX_JSON(ClanEmblem, back, middle, front);
QX_MSGPACK(ClanEmblem, back, middle, front);

struct ClanShortInfo {
  String clanId;
  String name;
  Ref<ClanEmblem> emblem;
  bool premium = false;  // of the player who carries this record
};
QX_JSON(ClanShortInfo, clanId, name, emblem, premium);
QX_MSGPACK(ClanShortInfo, clanId, name, emblem, premium);

}  // namespace qx
