// The pages of the what's-new popup, for a new version or a new battle-pass season.
#pragma once

#include "data/meta/lib_currency.h"

namespace qx {

enum class UpdateInfoShowType : std::int32_t { UPDATE_VERSION = 0, BATTLE_PASS_SEASON = 1 };
QX_ENUM(UpdateInfoShowType, UPDATE_VERSION, BATTLE_PASS_SEASON);

enum class UpdateInfoBlockType : std::int32_t {
  NONE = 0,
  TITLE = 1,
  TITLE_TEXT = 2,
  TITLE_TEXT_IMAGE = 3,
  IMAGE = 4,
  ROW_ITEMS = 5,
  BATTLE_PASS_BUTTON = 6,
  SOCIAL_ICONS = 7,
  TEXT = 8,
};
QX_ENUM(UpdateInfoBlockType, NONE, TITLE, TITLE_TEXT, TITLE_TEXT_IMAGE, IMAGE, ROW_ITEMS,
        BATTLE_PASS_BUTTON, SOCIAL_ICONS, TEXT);

enum class UpdateInfoBlockImageType : std::int32_t {
  ITEM = 0,
  UPDATES_IMAGES = 1,
  LEAGUE = 2,
  MONSTER = 3
};
QX_ENUM(UpdateInfoBlockImageType, ITEM, UPDATES_IMAGES, LEAGUE, MONSTER);

// An entry of a ROW_ITEMS block.
struct UpdateInfoImage {
  std::int32_t id = 0;
  String name;
  UpdateInfoBlockImageType type{};
  Ref<LibCurrency> item;
  std::int32_t image = 0;
};
QX_JSON(UpdateInfoImage, id, name, type, item, image);

struct LibUpdateBlockInfo {
  std::int32_t id = 0;
  UpdateInfoBlockType type{};
  UpdateInfoBlockImageType imageType{};
  String name;
  Ref<LibCurrency> item;   // for ITEM
  std::int32_t image = 0;  // for UPDATES_IMAGES
  std::int32_t title = 0;
  std::int32_t description = 0;
  List<Ref<UpdateInfoImage>> itemsRaw;
  bool alternativeIcon = false;  // a defender's full icon
  std::int32_t contentId = 0;    // for LEAGUE and MONSTER
};
QX_JSON(LibUpdateBlockInfo, id, type, imageType, name, item, image, title, description, itemsRaw,
        alternativeIcon, contentId);

struct LibUpdatePage {
  std::int32_t id = 0;
  bool show = false;  // a page opened by its id is shown regardless
  String name;
  UpdateInfoShowType showType{};
  String version;
  std::int32_t battlePassSeason = 0;
  std::int32_t title = 0;
  List<Ref<LibUpdateBlockInfo>> blocks;
};
QX_JSON(LibUpdatePage, id, show, name, showType, version, battlePassSeason, title, blocks);

struct LibUpdateInfo {
  List<Ref<LibUpdatePage>> pages;
};
QX_JSON(LibUpdateInfo, pages);

}  // namespace qx
