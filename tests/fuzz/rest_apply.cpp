// REST answers as the booted client applies them to its profile and its state: the first byte picks
// the endpoint, the rest is the plain answer, which the endpoint's decoder reads and hands to what
// the game does with it (rewards, opened chests, bought goods, battle results, the pass).
//
// Not reached here, as their handling is held inside the operation that asks for them
// (`rest_answer` reads them): the adds and upgrades of towers and defenders and the direct changes
// of gold and crystals (`ProfileExtension`), the balances after a clan's premium (`PushPackets`),
// the inbox, friends, own clan, clan war and chat that `RestController` stores itself, and what
// screens do beyond the profile.

#include "data/player/player_info.h"
#include "data/rest/battle_pass.h"
#include "data/rest/chest.h"
#include "data/rest/clan_war.h"
#include "data/rest/coop.h"
#include "data/rest/currency.h"
#include "data/rest/daily_rewards.h"
#include "data/rest/inbox.h"
#include "data/rest/leagues.h"
#include "data/rest/profile.h"
#include "data/rest/promo.h"
#include "data/rest/pvp.h"
#include "data/rest/shop.h"
#include "drive/driver.h"
#include "ecs/contexts.h"
#include "engine/serial/json.h"
#include "fuzz/fuzz_support.h"
#include "profile/profile_battle_extension.h"
#include "profile/profile_extension.h"
#include "server/rest_controller.h"
#include "server/rest_post.h"

using namespace qx;
using ProfileExtension::UpdateCurrency;

namespace {

struct Applied {
  std::string_view path;
  RestController::Decoder decode;
};

// The endpoint's decoder, handing its answer to `apply` on the booted client's contexts.
template <class Endpoint>
Applied Apply(void (*apply)(Contexts&, const Ref<typename Endpoint::Response>&)) {
  return {Endpoint::kPath, RestController::DataDecoder<Endpoint>([apply](const auto& answer) {
            apply(Contexts::sharedInstance(), answer);
          })};
}

// "/chest/open" and "/shop/chestBuy": the balance, then what the chest gave.
template <class Answer>
void ApplyPurchase(Contexts& contexts, const Ref<Answer>& answer) {
  UpdateCurrency(contexts, answer->currency);
  if (answer->result) {
    ProfileExtension::UpdateChestOpen(contexts, *answer->result);
  }
}

template <class Answer>
void ApplyData(Contexts& contexts, const Ref<Answer>& answer) {
  UpdateCurrency(contexts, answer->data);
}

template <class Rewards>
void ApplyEach(Contexts& contexts, const Rewards& rewards) {
  for (const auto& reward : rewards) {
    UpdateCurrency(contexts, reward);
  }
}

const std::vector<Applied>& Endpoints() {
  using ProfileBattleExtension::OnClanWarDuelBattleResult;
  using ProfileBattleExtension::OnClanWarSiegeBattleResult;
  using ProfileBattleExtension::OnCoopBattleResult;
  using ProfileBattleExtension::OnLeaguesBattleResult;
  using ProfileBattleExtension::OnPvpBattleResult;
  static const std::vector<Applied> endpoints = {
      Apply<endpoint::GetSave>([](Contexts& contexts, const Ref<SaveGetRes>& answer) {
        ProfileExtension::ApplyLoaded(contexts, *answer);
      }),
      Apply<endpoint::CurrencyAdd>([](Contexts& contexts, const Ref<CurrencyRes>& answer) {
        UpdateCurrency(contexts, answer);
      }),
      Apply<endpoint::ChestOpen>(ApplyPurchase<ChestOpenRes>),
      Apply<endpoint::ShopChestBuy>(ApplyPurchase<ShopChestBuyRes>),
      Apply<endpoint::ShopBuy>([](Contexts& contexts, const Ref<ShopBuyRes>& answer) {
        UpdateCurrency(contexts, answer->priceCurrency);
        UpdateCurrency(contexts, answer->addData);
      }),
      Apply<endpoint::ShopGetOfferAwards>(
          [](Contexts& contexts, const Ref<ShopGetOfferAwardsRes>& answer) {
            ApplyEach(contexts, answer->awards);
          }),
      Apply<endpoint::PromoCodeActivate>(
          [](Contexts& contexts, const Ref<PromoCodeActivateRes>& answer) {
            ApplyEach(contexts, answer->rewards);
          }),
      Apply<endpoint::InboxTakeRewards>(
          [](Contexts& contexts, const Ref<InboxRewardsTakeRes>& answer) {
            ApplyEach(contexts, answer->data);
          }),
      Apply<endpoint::InboxTakeReward>(ApplyData<InboxRewardTakeRes>),
      Apply<endpoint::DailyRewardsTakeReward>(ApplyData<DailyRewardsTakeRewardRes>),
      Apply<endpoint::PvpTakeReward>(ApplyData<PvpTakeRewardRes>),
      Apply<endpoint::BattlePassTakeReward>(ApplyData<BattlePassTakeRewardRes>),
      Apply<endpoint::BattlePassGet>([](Contexts& contexts, const Ref<BattlePassGetRes>& answer) {
        if (answer->battlePass) {
          ProfileExtension::PSetBattlePassState(contexts, *answer->battlePass);
        }
      }),
      Apply<endpoint::CoopOpenChest>([](Contexts& contexts, const Ref<CoopOpenChestRes>& answer) {
        ProfileExtension::PSetCoopKeys(contexts.profile, answer->keys);
        if (answer->result) {
          ProfileExtension::UpdateChestOpen(contexts, *answer->result);
        }
      }),
      Apply<endpoint::PvpBattleResult>(OnPvpBattleResult),
      Apply<endpoint::LeaguesBattleResult>(OnLeaguesBattleResult),
      Apply<endpoint::CoopBattleResult>(OnCoopBattleResult),
      Apply<endpoint::ClanWarDuelBattleResult>(OnClanWarDuelBattleResult),
      Apply<endpoint::ClanWarSiegeBattleResult>(OnClanWarSiegeBattleResult),
  };
  return endpoints;
}

std::size_t IndexOf(std::string_view path) {
  const auto& endpoints = Endpoints();
  const auto found = std::ranges::find(endpoints, path, &Applied::path);
  Check(found != endpoints.end(), "No endpoint {}", path);
  return found - endpoints.begin();
}

RestController& Rest() {
  return *Contexts::sharedInstance().network.restController().value;
}

// A battle's result is applied while its progress holds the player.
void EnterBattle() {
  Contexts& contexts = Contexts::sharedInstance();
  auto own = MakeRef<PlayerInfo>();
  own->userId = Rest().UserId;
  contexts.progress.ReplacePlayerInfo(own);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::BootedClient();
  EnterBattle();
  fuzz::WriteSeedsIfAsked([](const fuzz::Seeds& seeds) {
    const auto add = [&](std::string_view path, const std::string& name, const std::string& json) {
      seeds.Add(name + ".json", std::string(1, static_cast<char>(IndexOf(path))) + json);
    };
    // What the local server answers; the player of its backend has what these take.
    fuzz::LocalBackend& server = fuzz::Backend();
    int requestId = 10;
    const auto ask = [&](std::string_view path, const std::string& name, std::string_view fields) {
      const std::string request =
          fmt::format(R"({{"requestId":{},"userId":"{}","version":"1.0.0"{}}})", requestId++,
                      server.userId, fields);
      const Bytes answer = server.Post(path, request);
      Check(!answer.empty(), "{} is refused", path);
      add(path, name, std::string(ByteView(answer).text()));
    };
    ask(endpoint::GetSave::kPath, "save", "");
    ask(endpoint::CurrencyAdd::kPath, "gold",
        R"(,"currency":{"type":"GOLD","id":0,"value":100},"source":"fuzz","test":true)");
    ask(endpoint::CurrencyAdd::kPath, "tower",
        R"(,"currency":{"type":"TOWER","id":1,"value":3},"source":"fuzz","test":true)");
    ask(endpoint::CurrencyAdd::kPath, "chest",
        R"(,"currency":{"type":"CHEST","id":1,"value":1},"source":"fuzz","test":true)");
    ask(endpoint::ChestOpen::kPath, "chest_open",
        R"(,"chestId":1,"count":1,"price":{"type":"GOLD","id":0,"value":0},"test":true)");
    ask(endpoint::DailyRewardsTakeReward::kPath, "daily_reward", R"(,"index":0,"test":true)");
    ask(endpoint::BattlePassGet::kPath, "battle_pass", "");
    ask(endpoint::ShopBuy::kPath, "shop_buy",
        R"(,"price":{"type":"GOLD","id":0,"value":10},"product":{"type":"FLAG","id":2,"value":1},)"
        R"("test":true)");
    add(endpoint::CurrencyAdd::kPath, "avatar",
        R"({"change":true,"currency":{"value":1,"type":"AVATAR","id":5}})");
    // Battle results, as the server tells them to the player that won or lost.
    const std::string own = fmt::format(R"({{"userId":"{}"}})", Rest().UserId);
    const std::string pass = fmt::format(
        R"("battlePassChanges":[{{"userId":"{}","level":2,"points":30,"chestLimit":1}}])",
        Rest().UserId);
    add(endpoint::PvpBattleResult::kPath, "pvp_win",
        fmt::format(R"({{"winner":{},"looser":{{"userId":"bot"}},"win":{{"rank":2,"points":40,)"
                    R"("gold":600,"crystal":50,"wins":1}},{}}})",
                    own, pass));
    add(endpoint::LeaguesBattleResult::kPath, "leagues_loss",
        fmt::format(R"({{"winner":{{"userId":"bot"}},"looser":{},"loose":{{"rank":1,"points":5,)"
                    R"("defeats":1,"league":1,"leaguePoints":3}}}})",
                    own));
    add(endpoint::CoopBattleResult::kPath, "coop",
        fmt::format(R"({{"wave":7,"users":[{{"userId":"{}","gold":700,"crystal":50,)"
                    R"("data":{{"keys":2,"keysTake":1,"bestWave":7}}}}],{}}})",
                    Rest().UserId, pass));
    add(endpoint::ClanWarDuelBattleResult::kPath, "duel",
        fmt::format(R"({{"winner":{},"looser":{{"userId":"bot"}},"winnerPoints":3}})", own));
    add(endpoint::ClanWarSiegeBattleResult::kPath, "siege",
        fmt::format(R"({{"user":{},"points":5,"defenders":[]}})", own));
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static int count = 0;
  if (size < 1) {
    return 0;
  }
  const Applied& endpoint = Endpoints()[data[0] % Endpoints().size()];
  const Bytes answer = fuzz::Input(data + 1, size - 1).ToBytes();
  Guarded("fuzz rest answer", [&] { Invoke(endpoint.decode(answer)); });
  // The client goes on as after a battle's end, and lets the saves that the answers order reach
  // the server.
  if (++count % 32 == 0) {
    fuzz::StepClient(0.1f);
    EnterBattle();
  }
  return 0;
}
