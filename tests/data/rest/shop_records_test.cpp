// The records of the shop, of promo codes and of real-money payments.
#include <gtest/gtest.h>

#include "data/rest/promo.h"
#include "data/rest/shop.h"
#include "engine/serial/json.h"

namespace qx {
namespace {

// Gives a request a fixed header, so that the cases differ only in their own fields. It takes the
// request by value, which lets a case pass a temporary built with designated initializers.
template <class Request>
Request Headed(Request request) {
  request.requestId = 3;
  request.userId = "u1";
  // The check is made at compile time for each request type, so requests without a version can use
  // this helper too. Their expected texts show no such key.
  if constexpr (requires { request.version; }) {
    request.version = "1.0";
  }
  return request;
}

TEST(ShopRecords, RequestsWriteTheirKeysInOrderAndOnlySomeHaveAVersion) {
  // Each case is written when the table is built and compared afterwards. A price that was not
  // given appears as a null and is not left out. The place of the test flag depends on the
  // request: before the price in one and after the id in another. The payment request has no
  // version in its header, only the game version among its parameters.
  const struct {
    std::string written;
    const char* expected;
  } cases[] = {
      {Json::Write(Headed(ShopBuyReq{.price = MakeCurrency(CurrencyType::GOLD, 10),
                                     .product = MakeCurrency(CurrencyType::TOWER, 2, 7)})),
       R"({"requestId":3,"userId":"u1","version":"1.0","test":false,)"
       R"("price":{"value":10,"type":"GOLD","id":0},"product":{"value":2,"type":"TOWER","id":7}})"},
      {Json::Write(Headed(ShopBuyReq{.product = MakeCurrency(CurrencyType::GOLD, 100)})),
       R"({"requestId":3,"userId":"u1","version":"1.0","test":false,"price":null,)"
       R"("product":{"value":100,"type":"GOLD","id":0}})"},
      {Json::Write(Headed(ShopChestBuyReq{.id = 2, .test = true})),
       R"({"requestId":3,"userId":"u1","version":"1.0","id":2,"test":true})"},
      {Json::Write(Headed(ShopGoldBuyReq{.id = 2})),
       R"({"requestId":3,"userId":"u1","version":"1.0","id":2})"},
      {Json::Write(Headed(ShopGetOfferAwardsReq{.offerId = 5})),
       R"({"requestId":3,"userId":"u1","offerId":5})"},
      {Json::Write(Headed(ShopGetFirstBuyBonusReq{})), R"({"requestId":3,"userId":"u1"})"},
      {Json::Write(Headed(PromoCodeActivateReq{.promocode = "AAAA-BBBB-CCCC-DDDDD"})),
       R"({"requestId":3,"userId":"u1","version":"1.0","promocode":"AAAA-BBBB-CCCC-DDDDD"})"},
      {Json::Write(Headed(PromoWobbetRewardReq{})),
       R"({"requestId":3,"userId":"u1","version":"1.0"})"},
      {Json::Write(
           Headed(PaymentTestReq{.parameters = Share(PaymentParameters{.type = "OFFER",
                                                                       .userId = "u1",
                                                                       .targetUserId = "u1",
                                                                       .gameProductId = "2",
                                                                       .gameVersion = "1.0",
                                                                       .holiday = "False"})})),
       R"({"requestId":3,"userId":"u1","parameters":{"type":"OFFER","userId":"u1",)"
       R"("targetUserId":"u1","gameProductId":"2","gameVersion":"1.0","holiday":"False"}})"},
  };
  // A mismatch does not end the loop, so one run shows all the cases that differ.
  for (const auto& each : cases) {
    EXPECT_EQ(each.written, each.expected);
  }
}

TEST(ShopRecords, AnswersSkipWhatTheyLack) {
  const auto bought = Json::Read<ShopBuyRes>(
      R"({"addData":null,"extra":{"a":1},"priceCurrency":{"type":"CRYSTAL","value":4}})");
  // A key that is missing and a key that is null both give a null reference, as the change and the
  // added data show.
  EXPECT_FALSE(bought->change);
  // The references are followed on both sides to compare the currencies by value, since they are
  // two different objects. The id that the answer lacks reads as 0.
  EXPECT_EQ(*bought->priceCurrency, *MakeCurrency(CurrencyType::CRYSTAL, 4));
  EXPECT_FALSE(bought->addData);

  EXPECT_TRUE(Json::Read<ShopGetOfferAwardsRes>("{}")->awards.empty());
  const auto bonus = Json::Read<ShopGetFirstBuyBonusRes>(
      R"({"firstBuyBonus":true,"awards":[{"change":true,"currency":{"type":"GOLD","value":9}}]})");
  // The next line takes the first award, so the test must stop here if there is none.
  ASSERT_EQ(bonus->awards.count(), 1);
  EXPECT_EQ(bonus->awards[0]->currency->value, 9);

  const auto promo = Json::Read<PromoCodeActivateRes>(R"({"resCode":3})");
  // The code is kept as a plain number in the record, so the enum value has to be cast for the
  // comparison. Here 3 stands for a code that was already activated.
  EXPECT_EQ(promo->resCode, static_cast<int>(PromoCodeResult::ALREADY_ACTIVATED));
  EXPECT_TRUE(promo->rewards.empty());
  // The product's type, unlike the promo result, is read by its name.
  EXPECT_EQ(Json::Read<TransactionResult>(R"({"type":"CRYSTAL_X2","gold":1})")->type,
            IAPType::CRYSTAL_X2);
}

}  // namespace
}  // namespace qx
