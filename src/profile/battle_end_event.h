// The analytics event "Battle end".
#pragma once

#include "platform/analytics_value.h"

namespace qx {

struct ClanWarDefender;
struct Contexts;
struct UserBuffs;

struct BattleEndEvent {
  // Properties whose records are missing are left out.
  void Log(const Contexts& contexts) const;

  EventProperties outcome;  // the mode's own, which come first
  EventProperties room;     // these follow the battle's time
  List<Ref<UserBuffs>> buffs;
  List<Ref<ClanWarDefender>> defenders;
};

}  // namespace qx
