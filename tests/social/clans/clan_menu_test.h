// A player in the main menu past the clans' rank, with the screens saved for a look.
#pragma once

#include <cstdlib>
#include <filesystem>

#include "data/rest/pvp.h"
#include "engine/app/app.h"
#include "ui/menu/menu_test.h"

namespace qx {

class ClanMenuTest : public MenuTest {
 protected:
  ClanMenuTest() { options.cheats = true; }

  // Past the clans' rank, as the server counts it.
  void ReachClanRank() {
    bool set = false;
    RestOf(contexts()).PvpSetPoints(150, [&](const Ref<PvpSetPontsRes>& answer) {
      profile().ReplaceRankPoints(answer->points);
      profile().ReplaceRank(answer->rank);
      set = true;
    });
    Await([&] { return set; });
  }

  // With QX_TEST_SHOTS set, the screens are saved there for a look.
  void Shot(const std::string& name) {
    if (const char* folder = std::getenv("QX_TEST_SHOTS")) {
      driver().Wait(0.5f);
      game().app().SaveScreenshot(std::filesystem::path(folder) / (name + ".png"));
    }
  }

  void AnswerYes() {
    driver().Tap("DialogPopup/acceptButton");
    driver().Absent("DialogPopup", Driver::kPatience);
  }
};

}  // namespace qx
