// A player who has fought the first battle, in the main menu.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/client_test.h"
#include "data/battle/lib_modes.h"
#include "data/battle/library_data.h"
#include "data/config/game_config.h"
#include "data/rest/currency.h"
#include "data/rest/pvp.h"
#include "engine/app/app.h"
#include "launch/game.h"
#include "meta/rewards/chest_open_info_popup.h"
#include "meta/rewards/rewards_take_popup.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/faulty_proxy.h"
#include "server/rest_controller.h"

namespace qx {

class MenuTest : public ClientTest {
 protected:
  static ProfileContext& profile() { return contexts().profile; }

  // Boots once to be signed up, marks the first battle (or as many PvP and co-op battles as
  // given) as fought, and boots into the menu.
  void EnterMenu(int pvpBattles = 1, int coopBattles = 0) {
    Boot();
    profile().tutorial().pvpBattleNum = pvpBattles;
    profile().tutorial().coopBattleNum = coopBattles;
    bool saved = false;
    ProfileExtension::Save(contexts(), [&](bool done) { saved = done; });
    Await([&] { return saved; });
    Boot();
    driver().Until("MainMenuUI", 30);
    driver().Absent("LoadingUI", 30);
  }

  // As a reward would come: through the server, and applied to the profile.
  void Grant(CurrencyType type, int value, int id = 0) {
    bool granted = false;
    RestOf(contexts())
        .CurrencyAdd(MakeCurrency(type, value, id), "test", false,
                     [&](const Ref<CurrencyRes>& answer) {
                       ProfileExtension::UpdateCurrency(contexts(), answer);
                       granted = true;
                     });
    Await([&] { return granted; });
  }

  // Sets the player's rank through the server, with the cheats on, and applies it to the profile.
  void ReachRank(int rank) {
    const int points = LibraryOf(contexts()).pvp->rankRatings[rank - 1];
    bool set = false;
    RestOf(contexts()).PvpSetPoints(points, [&](const Ref<PvpSetPontsRes>& answer) {
      ProfileExtension::PSetPvpRank(contexts(), answer->rank, answer->points);
      set = true;
    });
    Await([&] { return set; });
  }

  // The first shown popup of the query that is not on its way out.
  template <class Popup>
  Popup* ShownPopup(std::string_view query) {
    for (Node* node : driver().FindAll(query)) {
      if (Popup* popup = node->Get<Popup>(); popup && !popup->isClosing()) {
        return popup;
      }
    }
    return nullptr;
  }

  // Takes what the main menu tells of rewards left untold, as a player would, until nothing more
  // comes: each rewards popup and each chest's opening to its end. Answers what it took, in turn.
  std::vector<std::string> TakeTold() {
    std::vector<std::string> told;
    constexpr float kStep = 0.25f;
    for (float quiet = 0; quiet < 2;) {
      Check(told.size() < 20, "The told rewards do not end");
      if (ShownPopup<RewardsTakePopup>("RewardsTakePopup")) {
        told.emplace_back("RewardsTakePopup");
        driver().Tap("RewardsTakePopup/takeButton");
        quiet = 0;
      } else if (const ChestOpenInfoPopup* opening =
                     ShownPopup<ChestOpenInfoPopup>("ChestOpenInfoPopup")) {
        if (opening->index() == -1) {
          told.emplace_back("ChestOpenInfoPopup");
        }
        driver().Tap("ChestOpenInfoPopup/nextButton");
        quiet = 0;
      } else {
        quiet += kStep;
      }
      driver().Wait(kStep);
    }
    return told;
  }

  // With QX_TEST_SHOTS set, the screens are saved there for a look.
  void Shot(const std::string& name) {
    if (const char* folder = std::getenv("QX_TEST_SHOTS")) {
      driver().Wait(0.5f);
      game().app().SaveScreenshot(std::filesystem::path(folder) / (name + ".png"));
    }
  }

  // Also one that is closed.
  template <class T>
  T& FindClosed() {
    T* found = nullptr;
    driver().root().Walk([&](Node& node) { found = found ? found : node.Get<T>(); });
    Check(found, "No {} in the scenes", typeid(T).name());
    return *found;
  }

  template <class T>
  T& Find(std::string_view query) {
    return driver().Until(query, Driver::kPatience).Require<T>();
  }
};

}  // namespace qx
