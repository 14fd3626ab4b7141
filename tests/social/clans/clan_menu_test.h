// A player in the main menu past the clans' rank.
#pragma once

#include "data/rest/pvp.h"
#include "ui/menu/menu_test.h"

namespace qx {

class ClanMenuTest : public MenuTest {
 protected:
  ClanMenuTest() { options.cheats = true; }

  // Past the clans' rank, or with more points another, as the server counts it.
  void ReachClanRank(int points = 150) {
    bool set = false;
    RestOf(contexts()).PvpSetPoints(points, [&](const Ref<PvpSetPontsRes>& answer) {
      profile().ReplaceRankPoints(answer->points);
      profile().ReplaceRank(answer->rank);
      set = true;
    });
    Await([&] { return set; });
  }

  // Joins the seeded open clan from the clans tab, which shows the search from its next opening.
  void JoinOpenClan() {
    driver().Tap("battleTab");
    driver().Tap("clansTab");
    driver().Tap("ClanSearchItemScroll:Iron*Wardens");
    driver().Tap("ClanInfoPopup/joinClanButton");
    driver().Tap("ClanEnterInfoPopup/acceptButton");
    driver().Absent("ClanEnterInfoPopup", Driver::kPatience);
  }

  void AnswerYes() {
    driver().Tap("DialogPopup/acceptButton");
    driver().Absent("DialogPopup", Driver::kPatience);
  }
};

}  // namespace qx
