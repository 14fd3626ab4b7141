// A page of the rank track's pass pager: the store's price, the passes bought in order through the
// store and the server, and the page's slides.
#include "meta/rewards/pvp_pass_panel.h"

#include "data/battle/lib_modes.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_offer.h"
#include "engine/assets/template_library.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "meta/shop/iap_manager.h"
#include "platform/publisher/pvantor.h"
#include "ui/framework/localization_text.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

class PvpPassPanelTest : public MenuTest {
 protected:
  static const List<Ref<LibPvPPass>>& Passes() { return LibraryOf(contexts()).pvp->pvpPasses; }

  // A page of its own name, "PvpPassPage" and its index.
  PvpPassPanel& Page(int index, Ref<LibPvPPass> pass = nullptr) {
    Node& canvas = driver().Until("menuCanvas", 1);
    Node& made = Service<TemplateLibrary>().Get("PvpPassPage").Instantiate(canvas);
    made.SetName("PvpPassPage" + std::to_string(index));
    pages.push_back(&made);
    PvpPassPanel& page = made.Require<PvpPassPanel>();
    page.Init(contexts(), index, pass ? pass : Passes()[index],
              [this, index] { scrolledFrom.push_back(index); });
    return page;
  }
  // Taps the page's buy button with the other pages out of the way.
  void TapBuy(const PvpPassPanel& page) {
    for (Node* each : pages) {
      each->SetActive(each == &page.node());
    }
    driver().Tap(page.node().name() + "/buyButton");
    driver().Wait(0.3f);
  }
  // Confirms the store's question and waits for the purchase's end.
  void Pay() {
    driver().Expect("LocalStore", "*No money is charged.");
    driver().Tap("LocalStore/acceptButton");
    Await([] { return !IAPManager::Instance().isPending(); });
    driver().Wait(0.3f);
  }
  static std::string TextOf(const PvpPassPanel& page, std::string_view name) {
    return std::string(page.node().Find(name)->Require<Label>().text());
  }
  static std::string Description(const PvpPassPanel& page) {
    return TextOf(page, "descriptionText");
  }
  static bool Offered(const PvpPassPanel& page) {
    return page.node().Find("bottomPart")->activeSelf();
  }
  static float X(const PvpPassPanel& page) {
    return RectTransform::Of(page.node())->anchoredPosition().x;
  }

  std::vector<Node*> pages;
  std::vector<int> scrolledFrom;
};

TEST_F(PvpPassPanelTest, ThePassesAreBoughtInOrderAndABoughtOneOffersNothing) {
  EnterMenu();
  ASSERT_GE(Passes().count(), 3);
  ASSERT_EQ(profile().pvpPass().value, 0);
  PvpPassPanel& first = Page(0);
  PvpPassPanel& second = Page(1);
  PvpPassPanel& third = Page(2);
  const Ref<LibSku> sku = LibraryOf(contexts()).GetSku(Passes()[0]->skuId);
  ASSERT_TRUE(sku);
  const Ref<Product> product = PVantor::GetInstance().GetProduct(sku->androidSku);
  ASSERT_TRUE(product);
  EXPECT_EQ(TextOf(first, "priceText"), std::string(product->price));
  EXPECT_EQ(TextOf(Page(3, Share(LibPvPPass{.skuId = 9999})), "priceText"), "---");
  for (const PvpPassPanel* page : {&first, &second, &third}) {
    EXPECT_TRUE(Offered(*page));
    EXPECT_EQ(Description(*page), Localize("str_pvp_pass_1_body"));
  }

  // A pass further on leads to the one to buy first.
  TapBuy(third);
  driver().Expect("InfoPopup/bodyText", Localize("str_buy_prev_pass_body"));
  driver().Tap("InfoPopup/actionButton");
  driver().Wait(0.5f);
  EXPECT_EQ(scrolledFrom, std::vector<int>{2});
  EXPECT_FALSE(IAPManager::Instance().isPending());

  TapBuy(first);
  Pay();
  EXPECT_EQ(profile().pvpPass().value, 1);
  EXPECT_FALSE(Offered(first));
  EXPECT_EQ(Description(first), Localize("str_buyed"));
  EXPECT_TRUE(Offered(second));
  // A bought pass hides its button, and sells nothing and asks nothing.
  first.OnBuy();
  driver().Wait(0.3f);
  EXPECT_FALSE(IAPManager::Instance().isPending());
  driver().Absent("InfoPopup", 1);
  EXPECT_EQ(scrolledFrom.size(), 1u);

  // The server keeps it: the next start loads it.
  driver().Restart();
  driver().Until("MainMenuUI", 30);
  EXPECT_EQ(profile().pvpPass().value, 1);
}

TEST_F(PvpPassPanelTest, WithTwoBoughtTheThirdIsSoldAsTheThirdProduct) {
  EnterMenu();
  PvpPassPanel& first = Page(0);
  PvpPassPanel& second = Page(1);
  PvpPassPanel& third = Page(2);
  // The server sells each pass only after the one before it.
  for (const PvpPassPanel* page : {&first, &second}) {
    TapBuy(*page);
    Pay();
  }
  ASSERT_EQ(profile().pvpPass().value, 2);
  for (const PvpPassPanel* page : {&first, &second}) {
    EXPECT_FALSE(Offered(*page));
    EXPECT_EQ(Description(*page), Localize("str_buyed"));
  }
  second.OnBuy();
  EXPECT_FALSE(IAPManager::Instance().isPending());
  EXPECT_TRUE(Offered(third));
  TapBuy(third);
  Pay();
  EXPECT_EQ(profile().pvpPass().value, 3);
  EXPECT_FALSE(Offered(third));
}

TEST_F(PvpPassPanelTest, APageSlidesInAndOutFromTheSideOfItsIndex) {
  EnterMenu();
  PvpPassPanel& page = Page(1);
  const auto slideOf = [&](const std::function<void()>& start) {
    start();
    driver().Wait(PvpPassPanel::kSlideSeconds / 2);
    const float midway = X(page);
    driver().Wait(PvpPassPanel::kSlideSeconds);
    return std::pair(midway, X(page));
  };
  // Its own index: no slide.
  page.Show(1);
  EXPECT_EQ(X(page), 0);
  EXPECT_TRUE(page.node().activeSelf());
  page.Hide(1);
  EXPECT_FALSE(page.node().activeSelf());

  // In from the right after a page below it, from the left before one above it.
  auto [midway, end] = slideOf([&] { page.Show(0); });
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, PvpPassPanel::kSlideDistance);
  EXPECT_EQ(end, 0);
  std::tie(midway, end) = slideOf([&] { page.Show(2); });
  EXPECT_LT(midway, 0);
  EXPECT_EQ(end, 0);
  // Out to the left towards a page above it, and then gone.
  std::tie(midway, end) = slideOf([&] { page.Hide(2); });
  EXPECT_LT(midway, 0);
  EXPECT_EQ(end, -PvpPassPanel::kSlideDistance);
  EXPECT_FALSE(page.node().activeSelf());

  // A slide stops the one that runs, whose end would hide the page.
  page.Show(1);
  page.Hide(0);
  driver().Wait(PvpPassPanel::kSlideSeconds / 2);
  std::tie(midway, end) = slideOf([&] { page.Show(2); });
  EXPECT_EQ(end, 0);
  EXPECT_TRUE(page.node().activeSelf());
  page.Hide(0);
  driver().Wait(PvpPassPanel::kSlideSeconds / 2);
  page.Show(1);
  driver().Wait(PvpPassPanel::kSlideSeconds);
  EXPECT_EQ(X(page), 0);
  EXPECT_TRUE(page.node().activeSelf());
}

}  // namespace
}  // namespace qx
