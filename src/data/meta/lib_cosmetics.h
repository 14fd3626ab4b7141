// What a player can own and show: avatars, their frames, flags and emojis. `hide` keeps an item out
// of the menus until it is owned, and the description tells how to get it.
#pragma once

#include "engine/serial/record.h"

namespace qx {

struct LibAvatar {
  std::uint16_t id = 0;
  String name;
  std::int32_t icon = 0;
  std::int32_t title = 0;
  std::int32_t description = 0;
  bool hide = false;
  bool equipOnTake = false;
  bool forBot = false;
};
QX_JSON(LibAvatar, id, name, icon, title, description, hide, equipOnTake, forBot);

struct LibAvatarFrame {
  std::uint16_t id = 0;
  String name;
  std::int32_t icon = 0;
  std::int32_t title = 0;
  std::int32_t description = 0;
  bool hide = false;
  bool equipOnTake = false;
  bool forBot = false;
};
QX_JSON(LibAvatarFrame, id, name, icon, title, description, hide, equipOnTake, forBot);

struct LibFlag {
  std::uint16_t id = 0;
  String name;
  std::int32_t icon = 0;
  std::int32_t title = 0;
  std::int32_t description = 0;
  bool hide = false;
};
QX_JSON(LibFlag, id, name, icon, title, description, hide);

// The emoji with id N stands at position N - 1 of the library's list.
struct LibEmoji {
  std::uint16_t id = 0;
  String name;
  String animName;
  std::int32_t title = 0;
  std::int32_t openDescription = 0;
};
QX_JSON(LibEmoji, id, name, animName, title, openDescription);

struct LibEmojiCollection {
  std::int32_t id = 0;
  String name;
  std::int32_t title = 0;
  List<std::uint16_t> emojis;
  bool hide = false;
};
QX_JSON(LibEmojiCollection, id, name, title, emojis, hide);

}  // namespace qx
