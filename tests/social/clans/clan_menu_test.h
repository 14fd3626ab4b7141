// A player in the main menu past the clans' rank.
#pragma once

#include "data/rest/pvp.h"
#include "ui/menu/menu_test.h"

namespace qx {

class ClanMenuTest : public MenuTest {
 protected:
  ClanMenuTest() { options.cheats = true; }

  // Past the clans' rank, or to the rank of the points, as the server counts it.
  void ReachClanRank(int points = 150) {
    bool set = false;
    RestOf(contexts()).PvpSetPoints(points, [&](const Ref<PvpSetPontsRes>& answer) {
      profile().ReplaceRankPoints(answer->points);
      profile().ReplaceRank(answer->rank);
      set = true;
    });
    Await([&] { return set; });
  }

  // From the clans tab's search, into the open seeded clan, up to its chat.
  void JoinIronWardens() {
    driver().Tap("ClanSearchItemScroll:Iron*Wardens");
    driver().Tap("ClanInfoPopup/joinClanButton");
    driver().Tap("ClanEnterInfoPopup/acceptButton");
    driver().Absent("ClanEnterInfoPopup", Driver::kPatience);
    driver().Until("ClanChatMenu", Driver::kPatience);
  }

  void AnswerYes() {
    driver().Tap("DialogPopup/acceptButton");
    driver().Absent("DialogPopup", Driver::kPatience);
  }
};

}  // namespace qx
