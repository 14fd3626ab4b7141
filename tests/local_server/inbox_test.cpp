// The inbox's paths: the welcome mail of a new account, reading, and a gift that is taken once by
// the message's id and type.
#include "data/rest/inbox.h"

#include "server_test.h"

namespace qx::local {
namespace {

using namespace endpoint;

constexpr char kWelcome[] = "welcome";

TEST_F(ServerTest, TheWelcomeGiftIsTakenOnceByItsIdAndType) {
  Player player = SignIn();
  const Ref<InboxItem> welcome = Ask<InboxGet>(player).items.front();
  ASSERT_EQ(welcome->id, kWelcome);
  ASSERT_TRUE(welcome->reward);
  EXPECT_EQ(welcome->reward->type, CurrencyType::GOLD);
  EXPECT_EQ(welcome->values, List<String>{String(std::to_string(welcome->reward->value))});
  EXPECT_FALSE(welcome->readed || welcome->taked);
  const int gold = Load(player).currency->gold;

  // Refused, and nothing taken: another type, an unknown message, a list that it does not carry.
  EXPECT_NE(Send<InboxTakeReward>(player, {.id = kWelcome, .type = InboxItemType::NEWS}).result,
            HttpResult::Success);
  EXPECT_NE(Send<InboxTakeReward>(player, {.id = "nothing", .type = InboxItemType::MAILS}).result,
            HttpResult::Success);
  EXPECT_NE(Send<InboxTakeRewards>(player, {.id = kWelcome, .type = InboxItemType::MAILS}).result,
            HttpResult::Success);
  EXPECT_EQ(Load(player).currency->gold, gold);

  const InboxRewardTakeRes taken =
      Ask<InboxTakeReward>(player, {.id = kWelcome, .type = InboxItemType::MAILS});
  ASSERT_TRUE(taken.data && taken.data->change);
  EXPECT_EQ(taken.data->currency->value, gold + welcome->reward->value);
  EXPECT_FALSE(
      Ask<InboxTakeReward>(player, {.id = kWelcome, .type = InboxItemType::MAILS}).data->change);
  EXPECT_EQ(Load(player).currency->gold, gold + welcome->reward->value);
  const Ref<InboxItem> after = Ask<InboxGet>(player).items.front();
  EXPECT_TRUE(after->readed && after->taked);
}

TEST_F(ServerTest, AMessageIsMarkedReadAndAGoneOneIsNoFault) {
  Player player = SignIn();
  Ask<InboxMarkReaded>(player, {.id = "gone"});
  EXPECT_FALSE(Ask<InboxGet>(player).items.front()->readed);
  Ask<InboxMarkReaded>(player, {.id = kWelcome});
  const Ref<InboxItem> read = Ask<InboxGet>(player).items.front();
  EXPECT_TRUE(read->readed);
  EXPECT_FALSE(read->taked);
}

}  // namespace
}  // namespace qx::local
