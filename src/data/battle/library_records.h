// Every record of the game data, and the format of its root, for code that goes through all of it.
#pragma once

#include "data/battle/lib_ab.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_board.h"
#include "data/battle/lib_bot.h"
#include "data/battle/lib_buff.h"
#include "data/battle/lib_bullet.h"
#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_modes.h"
#include "data/battle/lib_monster.h"
#include "data/battle/lib_special_cell.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_battle_pass.h"
#include "data/meta/lib_chest.h"
#include "data/meta/lib_clan.h"
#include "data/meta/lib_cosmetics.h"
#include "data/meta/lib_daily_rewards.h"
#include "data/meta/lib_holiday.h"
#include "data/meta/lib_leagues.h"
#include "data/meta/lib_offer.h"
#include "data/meta/lib_quest.h"
#include "data/meta/lib_rating.h"
#include "data/meta/lib_shop.h"
#include "data/meta/lib_tutorial.h"
#include "data/meta/lib_update_info.h"

namespace qx {

// This stands here and not beside the struct because library_data.h only declares the record
// types, while reading and writing them needs their full definitions. The private position tables
// are left out of the list, as they are derived from the record lists: LibraryManager::Load
// rebuilds them with IndexBattleRecords after reading. Code that reads a LibraryData by another
// way gets correct lookups, but slower ones until it makes that call.
QX_JSON(LibraryData, globals, ab, pvp, coop, training, bullets, towers, defenders, monsters, boards,
        battles, pathObjects, specialCells, chests, shop, battlePass, bot, quests, dailyRewards,
        emojis, emojiCollections, tutorials, ratings, avatars, avatarFrames, flags, skus, offers,
        clan, updateInfo, buffs, battleTips, promo, leagues);

}  // namespace qx
