// Asks for the clan war again, while a war runs and the main menu is shown, when the attack, the
// destruction or the shield of one of its clans has just run out.
#pragma once

#include <map>
#include <string>

#include "ecs/contexts.h"

namespace qx {

struct ClanWarClanInfo;

class ClanWarSystem : public System {
 public:
  explicit ClanWarSystem(Contexts& contexts) : _contexts(contexts) {}

  void Execute() override;

  // The marks of a clan that still stand at `now` (Unix milliseconds), one bit each.
  static int Marks(const ClanWarClanInfo& clan, std::int64_t now);

 private:
  Contexts& _contexts;
  Ref<ClanWarInfo> _war;              // the record whose marks are followed
  std::map<std::string, int> _marks;  // by clan id
};

}  // namespace qx
