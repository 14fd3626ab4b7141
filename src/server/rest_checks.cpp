// The checks that decide whether the player may go on, and the refreshes that the server orders.
#include "battle/net/network_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/rest/account.h"
#include "data/rest/profile.h"
#include "ecs/contexts.h"
#include "meta/rewards/quests_extension.h"
#include "meta/shop/shop_extension.h"
#include "profile/profile_extension.h"
#include "server/rest_post.h"
#include "server/tcp_controller.h"
#include "ui/framework/time_utils.h"

namespace qx {
namespace {

// A clan shop's refresh may come alone: until it is carried out and confirmed, the shop stays stale
// with its refreshes spent, and the server goes on asking.
bool OrdersRefresh(const CheckValuesRes& values) {
  return values.refresh || values.battlePassRefresh || values.shopRefresh ||
         values.clanShopRefresh || values.battlePassQuestsRefresh || values.leaguesRefresh;
}

// A new season of the battle pass is wholly the server's work.
bool ChangesSave(const CheckValuesRes& orders) {
  return orders.refresh || orders.shopRefresh || orders.clanShopRefresh ||
         orders.battlePassQuestsRefresh || orders.leaguesRefresh;
}

void ApplyRefreshes(Contexts& contexts, const CheckValuesRes& orders) {
  if (orders.refresh) {
    QuestsExtension::RefreshQuests(contexts);
    ProfileExtension::RefreshPvP(contexts.profile);
    ProfileExtension::RefreshCoop(contexts.profile);
    ShopExtension::RefreshDailyBonuses(contexts);
  }
  if (orders.shopRefresh) {
    ShopExtension::RefreshShopDailyItems(contexts);
    contexts.profile.ReplaceShopDailyItemsRefresh(false);
    ShopExtension::RefreshOffers(contexts);
    ShopExtension::RefreshEmotionsShop(contexts);
  }
  if (orders.clanShopRefresh) {
    ShopExtension::RefreshClanDailyItems(contexts);
    contexts.profile.ReplaceClanShopRefresh(0);
  }
  if (orders.battlePassQuestsRefresh) {
    QuestsExtension::RefreshSeasonQuests(contexts);
  }
  if (orders.leaguesRefresh) {
    QuestsExtension::RefreshLeaguesQuests(contexts, /*full=*/true);
  }
}

}  // namespace

Routine RestController::CheckValues(Action done) {
  if (isSignedIn()) {
    const Latch passed;
    TryCheck(passed);
    co_await passed;
  }
  Invoke(done);
}

void RestController::TryCheck(Action done) {
  const Action tryAgain = [this, done] { TryCheck(done); };
  const Action goOn = [this, done] {
    ForceConnect();
    done();
  };
  GetValues([=, this](const Ref<CheckValuesRes>& values) {
    if (values->technicalWork) {
      ForceDisconnect();
      SharedUI().technicalWorks->Init(*_contexts, values->technicalWorkDate, tryAgain);
    } else if (IsOutdated(values->minClientVersionAndroid)) {
      ForceDisconnect();
      ForceUpdate(tryAgain);
    } else if (values->ban) {
      ForceDisconnect();
      SharedUI().info->Init(tryAgain, "str_ban_title", values->ban->reason, "str_update");
    } else if (OrdersRefresh(*values)) {
      ProfileExtension::Load(*_contexts, [=, this](int code) {
        if (code >= 0) {
          CarryOutRefresh(*values, goOn);
        } else {
          // No packet may save over the newer profile, or displace the forced update.
          ForceDisconnect();
        }
      });
    } else {
      goOn();
    }
  });
}

void RestController::CarryOutRefresh(const CheckValuesRes& orders, Action done) {
  if (ChangesSave(orders)) {
    ApplyRefreshes(*_contexts, orders);
    SaveAndConfirmRefresh(done);
  } else {
    ConfirmRefresh([done](bool) { done(); });
  }
  GetRefreshData([&profile = _contexts->profile](const Ref<RefreshData>& next) {
    profile.ReplaceDayRefreshDate(TimeUtils::ToDateTime(next->dayRefresh));
    profile.ReplaceShopRefreshDate(TimeUtils::ToDateTime(next->shopRefresh));
    profile.ReplaceClanShopRefreshDate(TimeUtils::ToDateTime(next->clanShopRefresh));
    profile.ReplaceBattlePassQuestsRefreshDate(
        TimeUtils::ToDateTime(next->battlePassQuestsRefresh));
  });
}

// Without the confirmation the server orders the refresh again.
void RestController::SaveAndConfirmRefresh(Action done) {
  ProfileExtension::Save(*_contexts, [this, done](bool saved) {
    if (saved) {
      ConfirmRefresh([done](bool) { Invoke(done); });
    } else {
      Invoke(done);
    }
  });
}

void RestController::ForceDisconnect() {
  _contexts->network.networkController().value->ForceDisconnect();
  _contexts->network.tcpController().value->ForceDisconnect();
}

void RestController::ForceConnect() {
  NetworkController& rooms = *_contexts->network.networkController().value;
  if (!rooms.isSessionLost()) {
    rooms.ForceConnect(/*reconnect=*/true);
    _contexts->network.tcpController().value->ForceConnect();
  }
}

}  // namespace qx
