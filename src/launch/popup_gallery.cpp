/*
 * Connects the buttons of one scene to popups filled with sample content: the shared ones behind
 * `SharedUI()` and three that belong to the scene. `OnCreate` makes the connections and `OnStart`
 * fills the long list of floors. Popups that report back get an action from `Note`, which writes
 * the outcome to `_answerText`. The offers and the chest take their data from the shared contexts,
 * so a tap fills those before it opens the popup. The waiting and download screens run as routines
 * that undo themselves after `kBusySeconds`.
 */
#include <numeric>

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/global_extension.h"
#include "data/battle/lib_board.h"
#include "data/battle/lib_buff.h"
#include "data/battle/lib_defender.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_cosmetics.h"
#include "data/meta/lib_currency.h"
#include "data/meta/lib_shop.h"
#include "data/save/shop_save_data.h"
#include "ecs/contexts.h"
#include "engine/text/text.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "launch/chest_open_sample.h"
#include "meta/rewards/chest_open_info_popup.h"
#include "meta/shop/buy_popup.h"
#include "meta/shop/offers_ui.h"
#include "meta/shop/special_offer_popup.h"
#include "ui/framework/currency_views.h"
#include "ui/framework/dynamic_scroll.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/particle_attractor.h"
#include "ui/framework/refresh_timer_view.h"
#include "ui/framework/status_views.h"
#include "ui/framework/time_utils.h"

namespace qx {
namespace {

constexpr int kFloors = 10'000;
constexpr int kShortestName = 3;
constexpr float kBusySeconds = 2;
constexpr std::int64_t kMegabyte = 1 << 20;
// The library's starter offer, a tower's and a special one.
constexpr int kSampleOffers[] = {1, 101, 5};

}  // namespace

class FloorRow : public DynamicScrollItem<int> {
 public:
  void BindFields(FieldBinder& fields) override { QX_BIND(fields, _title, _progress, _price); }

  // The whole content of a row follows from its floor number. Floor 11 shows progress 10 of 10 and
  // a price of 55 gold; floor 12 shows 0 of 10 with the maximum and a price of 60 crystals.
  void Init(Contexts& contexts, const int& floor, int index, const Rect& rect) override {
    DynamicScrollItem::Init(contexts, floor, index, rect);
    _title->Set("Floor {0}", floor);
    _progress->Set(floor % 6 * 2, 10, /*showMax=*/floor % 6 == 0);
    _price->Set(floor % 2 ? CurrencyType::GOLD : CurrencyType::CRYSTAL, floor * 5);
  }

 private:
  Handle<LocalizationText> _title;
  Handle<ProgressView> _progress;
  Handle<PriceView> _price;
};

// Gives the template's instance a name of its own, for the handle in the gallery and for
// `QX_BEHAVIOUR`.
class FloorScroll : public DynamicScroll<int, FloorRow> {};

// The row of offers in a popup of its own, which its close button and the back key close.
class GalleryOffers : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;
  void OnBack() override { Dismiss(); }

 protected:
  void OnCreate() override {
    _closeButton->onClick.Connect(this, [this] { Dismiss(); });
  }

 private:
  Handle<Button> _closeButton;
};

QX_FIELDS(GalleryOffers, PopupController, _closeButton);

// Opens each shared popup and notes how it was left, to look at and for the popups journey.
class PopupGallery : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override {
    QX_BIND(fields, _answerText, _floors, _timer, _attractor, _chestOpen, _offersPopup, _offersRow,
            _specialOffer);
  }

 protected:
  void OnCreate() override {
    OfferQuestions();
    OfferMessages();
    OfferScreens();
    // The countdown starts at two hours, three minutes and thirty seconds.
    _timer->SetCustomRefresh(TimeUtils::ServerNow().AddMinutes(123.5));
  }

  void OnStart() override {
    std::vector<int> floors(kFloors);
    // The items are the floor numbers themselves, 1 to 10,000, so a row's floor is not its index
    // when indices count from zero.
    std::iota(floors.begin(), floors.end(), 1);
    _floors->Init(Contexts::sharedInstance(), std::move(floors));
  }

 private:
  // The found node is used without a test, so the scene must hold a node of each name given here,
  // with a `Button` on it.
  Button& ButtonNamed(std::string_view name) const { return node().Find(name)->Require<Button>(); }
  void On(std::string_view button, Action action) {
    ButtonNamed(button).onClick.Connect(this, std::move(action));
  }
  // Only makes the action; nothing is written until it is called. Popups keep it for later, hence
  // the copy of `answer` and the `WhileAlive` around a use of `this`. Where the answer is known
  // only in a callback, the action is made and called at once, as in `Note("named " + name)()`.
  Action Note(std::string answer) {
    return WhileAlive([this, answer] { _answerText->SetText(answer); });
  }

  void OfferQuestions() {
    On("openDialog", [this] {
      SharedUI().dialog->Init(Note("cancelled"), Note("accepted"), Note("closed"), "Leave?",
                              "Your towers will miss you.", "str_no", "str_yes", true);
    });
    On("openInput", [this] {
      // The first of the two last functions is the check: "ab" fails it and "abc" passes, as
      // `kShortestName` is 3. The other turns the text into capitals and ignores its second
      // argument.
      SharedUI().input->Init(
          [this](const std::string& name) { Note("named " + name)(); }, Note("unnamed"), "Name",
          "What shall we call you?", "str_ok", "Your name", InputField::ContentType::Alphanumeric,
          [](const std::string& name) { return std::ssize(name) >= kShortestName; },
          [](const std::string& name, const std::string&) { return Text::ToUpper(name); });
    });
    On("openList", [this] {
      // The third entry sets its text alone, so that a row without an icon or a price can be seen
      // beside two full ones.
      SharedUI().list->Init([this](int index) { Note(Format("chose {0}", index))(); },
                            Note("no choice"), "Pay with",
                            {{CurrencyIcon(CurrencyType::GOLD), "Gold", "1200", true},
                             {CurrencyIcon(CurrencyType::CRYSTAL), "Crystals", "60"},
                             {.text = "A song"}},
                            true);
    });
  }

  void OfferMessages() {
    On("openInfo", [this] {
      SharedUI().info->Init(Note("read"), "Good news", "A chest is waiting for you.", "str_ok");
    });
    On("openError", [this] {
      SharedUI().errorInfo->Init(Note("forgiven"), "Oops", "A cog fell out.", "str_ok", "cog");
    });
    On("openOffline", [this] {
      SharedUI().networkError->Init(Note("reconnected"), "str_network_error_header",
                                    "str_network_error_body", "str_retry");
    });
    // A toast takes no action here, so `_answerText` keeps the previous answer; the bubbles below
    // do the same.
    On("openToast", [] { SharedUI().notification->Init("Saved!"); });
    On("openBubble",
       [this] { SharedUI().bubble->Init("A short tip", ButtonNamed("openBubble").transform()); });
    On("helpButton", [this] {
      SharedUI().bubble->Init(
          "Near the top of the screen a bubble hangs below its target, and a long text wraps.",
          ButtonNamed("helpButton").transform());
    });
  }

  void OfferScreens() {
    On("openWorks", [this] {
      SharedUI().technicalWorks->Init(Contexts::sharedInstance(),
                                      TimeUtils::ToUnix(DateTime(2025, 6, 3, 9, 5)),
                                      Note("retried"));
    });
    On("openWaiting", [this] { StartRoutine(Wait()); });
    On("openDownload", [this] { StartRoutine(Download()); });
    On("earnGold", [this] { _attractor->Burst(ButtonNamed("earnGold").node().position()); });
    On("openChest", [this] {
      Contexts& contexts = Contexts::sharedInstance();
      _chestOpen->Init(contexts, PrepareSampleChestOpen(contexts), Note("chest opened"));
    });
    On("openOffers", [this] {
      // The contexts are filled first, then the popup and its row are given them, and only then is
      // the popup shown.
      Contexts& contexts = SampleOffers();
      _offersPopup->Init(contexts);
      _offersRow->Init(contexts);
      _offersPopup->Show();
    });
    On("openSpecialOffer", [this] {
      Contexts& contexts = SampleOffers();
      // The index is valid because `SampleOffers` has just put three offers there; this is the one
      // with id 1.
      _specialOffer->Init(contexts, contexts.profile.offersDisplay().offersToShow[0],
                          Note("offer closed"));
    });
    On("openBuy", [this] { OpenNextPurchase(); });
  }

  // A starter offer, one of a tower and a special one, none of them seen yet.
  static Contexts& SampleOffers() {
    Contexts& contexts = Contexts::sharedInstance();
    // Called for what it leaves in the contexts; the chest that it returns is not needed here.
    PrepareSampleChestOpen(contexts);
    contexts.profile.ReplaceShopRefreshDate(TimeUtils::ServerNow().AddMinutes(600));
    // New records replace the old ones at each call, so whatever an earlier opening marked on them
    // is gone.
    contexts.profile.ReplaceOffersDisplay({Share(OfferDisplayed{.id = kSampleOffers[0]}),
                                           Share(OfferDisplayed{.id = kSampleOffers[1]}),
                                           Share(OfferDisplayed{.id = kSampleOffers[2]})});
    return contexts;
  }

  // Each tap shows the next kind of item, then the one without an item.
  void OpenNextPurchase() {
    const LibraryData& library = EnsureLibrary(Contexts::sharedInstance());
    // The id of a list's first record, or 0 when the list is empty. Gear gets 0 as well when the
    // library has no shop.
    const auto first = [](const auto& records) {
      return records.empty() ? 0 : records.front()->id;
    };
    const Ref<LibCurrency> items[] = {
        MakeCurrency(CurrencyType::TOWER, 12, first(library.towers)),
        MakeCurrency(CurrencyType::DEFENDER, 1, first(library.defenders)),
        MakeCurrency(CurrencyType::GOLD, 2500),
        MakeCurrency(CurrencyType::BOARD, 1, first(library.boards)),
        MakeCurrency(CurrencyType::EMOJI, 1, first(library.emojis)),
        MakeCurrency(CurrencyType::GEAR, 5, library.shop ? first(library.shop->shopGears) : 0),
        MakeCurrency(CurrencyType::BUFF, 24, first(library.buffs)),
        nullptr,
    };
    // The counter only grows, and the remainder picks one of the eight entries: the third tap
    // gives index 2, the gold, the eighth gives the null entry, and the ninth starts again at 0.
    const int index = _purchases++ % std::ssize(items);
    const Ref<LibCurrency>& item = items[index];
    // The null entry has to be tested before its type is read. It counts as not gold, so it is
    // priced like the other items.
    const bool gold = item && item->type == CurrencyType::GOLD;
    // Gold is paid for with 50 crystals, as it would make no sense to pay for it in gold;
    // everything else costs 1200 gold.
    const LibCurrency price{.value = gold ? 50 : 1200,
                            .type = gold ? CurrencyType::CRYSTAL : CurrencyType::GOLD};
    SharedUI().buy->Init(Note(Format("bought {0}", index)), "str_buy",
                         gold ? "str_buy_gold_body" : "str_buy_in_shop_body", price, item);
  }

  static Routine Wait() {
    GlobalContext& global = Contexts::sharedInstance().global;
    // The flag is set and cleared for the same source, `REST`. The routine is suspended in
    // between, so frames go on and the waiting view can be seen for two seconds.
    GlobalExtension::SetWaiting(global, WaitingSource::REST, true);
    co_await Seconds(kBusySeconds);
    GlobalExtension::SetWaiting(global, WaitingSource::REST, false);
  }

  // As in the start-up, over the loading screen.
  static Routine Download() {
    BootstrapUI& ui = SharedUI();
    ui.loading->Show();
    // The loading screen's own progress is hidden, which leaves the download's as the only one on
    // view.
    ui.loading->SetProgressVisible(false);
    ui.download->SetTotalSize(3 * kMegabyte);
    // Multiplied before it is halved, so the integer division loses nothing: 1,572,864 of
    // 3,145,728 bytes, exactly half.
    ui.download->SetLoadingProgress(3 * kMegabyte / 2);
    ui.download->Show();
    co_await Seconds(kBusySeconds);
    // The download goes first, so that the loading screen is still behind it until the end.
    ui.download->Hide();
    ui.loading->Hide();
  }

  Handle<Label> _answerText;
  Handle<FloorScroll> _floors;
  Handle<RefreshTimerView> _timer;
  Handle<ParticleAttractorBhv> _attractor;
  Handle<ChestOpenInfoPopup> _chestOpen;
  Handle<PopupController> _offersPopup;
  Handle<OffersUi> _offersRow;
  Handle<SpecialOfferPopup> _specialOffer;
  // How many times a purchase was opened; `OpenNextPurchase` derives the next item from it.
  int _purchases = 0;
};

QX_BEHAVIOUR(FloorRow);
QX_BEHAVIOUR(FloorScroll);
QX_BEHAVIOUR(GalleryOffers);
QX_BEHAVIOUR(PopupGallery);

}  // namespace qx
