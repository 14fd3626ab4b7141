/*
 * Drives the tabbed main menu from its creation to its end. After the first choice, a tab button,
 * a drag of the pager or another screen's request leads to SwitchPanel, which may hold the change
 * back for the clan battle question and otherwise hands it to Show. Show is the one place that
 * assigns _tab, and it brings pages, pager, buttons and the global tab component in line with it.
 * Creation also registers the menu as a listener and publishes its popups and particle targets in
 * the global context, and OnDestroy withdraws them. A requested shop section waits in _shopSection
 * until the shop is the chosen tab.
 */
#include "ui/menu/main_menu_ui.h"

#include "battle/net/network_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/global_extension.h"
#include "data/battle/battle_type.h"
#include "data/battle/lib_globals.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_offer.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/pager.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/toggle.h"
#include "meta/rewards/chest_info_popup.h"
#include "meta/rewards/rewards_take_popup.h"
#include "meta/shop/first_buy_bonus.h"
#include "meta/shop/offer_purchase.h"
#include "meta/shop/shop_extension.h"
#include "meta/shop/shop_menu_ui.h"
#include "meta/shop/special_offer_popup.h"
#include "platform/ads_manager.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "social/clans/clan_chat_buttons_panel.h"
#include "social/clans/clan_chat_menu.h"
#include "social/clans/clans_menu_ui.h"
#include "social/friends/friends_battle_wait_popup.h"
#include "ui/framework/back_handler.h"
#include "ui/framework/controls.h"
#include "ui/framework/format_utils.h"
#include "ui/framework/particle_attractor.h"
#include "ui/framework/scroll_utils.h"
#include "ui/framework/sound_manager.h"
#include "ui/framework/status_views.h"
#include "ui/menu/menu_base_ui.h"
#include "ui/menu/updates_info_popup.h"

namespace qx {
namespace {

// How long the shop takes to bring a requested section into the middle.
constexpr float kShopSectionScrollSeconds = 0.5f;

// PvP defeats after which the support chest is offered.
constexpr int kSupportChestDefeats = 3;
// The PvP battles of the tutorial, after which the menu announces the offers.
constexpr int kTutorialPvpBattles = 2;
// The battles after which the menu also tells what is new.
constexpr int kNewsPvpBattles = 3;
constexpr int kNewsCoopBattles = 2;

// The enum's value is used directly as the index of the pager's page, the tab button and the entry
// in _pages, so the enum and those lists must keep the same order.
int IndexOf(MainMenuTab tab) {
  return static_cast<int>(tab);
}

}  // namespace

QX_BEHAVIOUR(MainMenuUI);
QX_FIELDS(MainMenuUI, Widget, _pager, _tabButtons, _tabBadges, _pages, _goldButton, _crystalButton,
          _goldText, _crystalText, _goldAttractor, _crystalAttractor, _gearAttractor,
          _bpPointsAttractor, _towerAttractor, _keysAttractor, _cupAttractor, _defenderAttractor,
          _music, _rewardsTakePopup, _chestInfoPopup, _specialOfferPopup, _shopPage,
          _updatesInfoPopup, _friendsBattleWaitPopup);

MainMenuTab MainMenuUI::FirstTab(std::optional<BattleType> lastBattle) {
  // With no last battle the value falls back to PVP, which has no case of its own and so gives the
  // Battle tab.
  switch (lastBattle.value_or(BattleType::PVP)) {
    case BattleType::CLAN_WAR_SIEGE:
    case BattleType::CLAN_WAR_DUEL:
      return MainMenuTab::Clans;
    case BattleType::LEAGUES:
      return MainMenuTab::Leagues;
    default:
      return MainMenuTab::Battle;
  }
}

void MainMenuUI::OnCreate() {
  _contexts = &Contexts::sharedInstance();
  GlobalContext& global = _contexts->global;
  ProfileContext& profile = _contexts->profile;
  profile.goldEntity()->AddGoldListener(this);
  profile.crystalEntity()->AddCrystalListener(this);
  _goldText->SetText(FormatUtils::ShortNumber(profile.gold().value));
  _crystalText->SetText(FormatUtils::ShortNumber(profile.crystal().value));
  global.badgeRefreshEntity()->AddBadgeRefreshListener(this);
  global.moveToShopEntity()->AddMoveToShopListener(this);
  global.moveToClanEntity()->AddMoveToClanListener(this);
  RegisterAttractors();
  global.ReplaceRewardsTakePopup(_rewardsTakePopup);
  global.ReplaceFriendsBattleWaitPopup(_friendsBattleWaitPopup);

  for (int tab = 0; tab < _tabButtons.count(); ++tab) {
    _tabButtons[tab]->onValueChanged.Connect(this, [this, tab](bool on) {
      // A toggle also reports being switched off; only the one switched on names the tab to go to.
      if (on) {
        SwitchPanel(static_cast<MainMenuTab>(tab));
      }
    });
  }
  // Every switch after the first choice goes through here, by drag, by tab or by code.
  _pager->onPageChanging.Connect(this, [this](int page) {
    // While _tab is still None the menu is only taking up its first page, so the blocker stays
    // off. The block goes up before the switch, which may itself start a slide.
    BlockWhileSliding(_tab != MainMenuTab::None);
    SwitchPanel(static_cast<MainMenuTab>(page));
  });
  _pager->onPageChanged.Connect(this, [this](int page) { StartRoutine(UnblockAfterSlide(page)); });
  _goldButton->onClick.Connect(this, [this] { OnCurrency(/*gold=*/true); });
  _crystalButton->onClick.Connect(this, [this] { OnCurrency(/*gold=*/false); });

  // The pages need their Init before ChooseFirstTab, because Show calls OnActive on each page and
  // Refresh on the chosen one.
  for (const Handle<MenuBaseUI>& page : _pages) {
    page->Init(*_contexts);
  }
  ChooseFirstTab();
  RefreshBadge(BadgeRefreshType::ALL);
  SoundManager::Instance().PlayMusic(_music);
  OfferPurchase::TakeAwardsLeft(*_contexts, {});
  // A purchase asks for the first-buy bonus only once its own chests are opened, so a game closed
  // or killed meanwhile asks for it here.
  if (profile.hasPurchaseCount() && profile.purchaseCount().value > 0 &&
      ShopExtension::IsFirstBuyBonusOpen(*_contexts)) {
    ShopExtension::CheckFirstBuyBonus(*_contexts);
  }
  OfferSupportChest();
  // The news waits until two PvP battles are done, and is left out when a last battle is recorded,
  // as on a return from one.
  if (!global.hasLastBattleType() && profile.tutorial().pvpBattleNum >= kTutorialPvpBattles) {
    ShowNews();
  }
}

void MainMenuUI::OnDestroy() {
  // The blocker is kept in the global context, so a menu destroyed in the middle of a slide must
  // lift it here. With no slide under way the call changes nothing.
  BlockWhileSliding(false);
  ProfileContext& profile = _contexts->profile;
  // A relogin may have rebuilt the profile, and with it the lists of listeners.
  if (profile.hasGold() && profile.goldEntity()->hasGoldListener()) {
    profile.goldEntity()->RemoveGoldListener(this);
  }
  if (profile.hasCrystal() && profile.crystalEntity()->hasCrystalListener()) {
    profile.crystalEntity()->RemoveCrystalListener(this);
  }
  GlobalContext& global = _contexts->global;
  global.badgeRefreshEntity()->RemoveBadgeRefreshListener(this);
  global.moveToShopEntity()->RemoveMoveToShopListener(this);
  global.moveToClanEntity()->RemoveMoveToClanListener(this);
  // The component stays in place with empty targets, unlike the two popups below, which are
  // removed altogether.
  global.ReplaceParticleAttractors({}, {}, {}, {}, {}, {}, {}, {});
  if (global.hasRewardsTakePopup()) {
    global.RemoveRewardsTakePopup();
  }
  if (global.hasFriendsBattleWaitPopup()) {
    global.RemoveFriendsBattleWaitPopup();
  }
}

void MainMenuUI::RegisterAttractors() {
  _contexts->global.ReplaceParticleAttractors(_goldAttractor, _crystalAttractor, _gearAttractor,
                                              _bpPointsAttractor, _towerAttractor, _keysAttractor,
                                              _cupAttractor, _defenderAttractor);
}

// The count starts again whatever the player then does in the popup.
void MainMenuUI::OfferSupportChest() {
  ProfileContext& profile = _contexts->profile;
  const AdsManager* ads = AdsManager::FindInstance();
  // Without an ads manager or a loaded ad this returns before the count is reset, so a count of 3
  // or more survives and the chest is tried again when the menu is next created.
  if (profile.pvpSupportChest().value < kSupportChestDefeats || !ads || !ads->IsLoaded()) {
    return;
  }
  _chestInfoPopup->Init(*_contexts, LibraryOf(*_contexts).globals->supportChest, /*count=*/1,
                        ChestSource::SUPPORT, /*price=*/nullptr, /*svalue=*/0, /*buttons=*/true,
                        /*close=*/true);
  _chestInfoPopup->SoundOpening();
  profile.ReplacePvpSupportChest(0);
  ProfileExtension::Save(*_contexts);
}

// The what's-new popup runs the offers when it closes, or at once when it has nothing to show.
void MainMenuUI::ShowNews() {
  const TutorialComponent& tutorial = _contexts->profile.tutorial();
  // Both counts must be reached: 3 PvP and 1 co-op battles still go straight to the offers, 3 and
  // 2 open the news first.
  if (tutorial.pvpBattleNum < kNewsPvpBattles || tutorial.coopBattleNum < kNewsCoopBattles) {
    return ShowSpecialOffers();
  }
  _updatesInfoPopup->Init(*_contexts, /*all=*/false, WhileAlive([this] { ShowSpecialOffers(); }));
  _updatesInfoPopup->SoundOpening();
}

void MainMenuUI::ShowSpecialOffers() {
  const LibraryData& library = LibraryOf(*_contexts);
  // Each close starts the walk from the front again, so an offer must be marked `shown` by the
  // time its popup's callback runs, or the same one would open again. Empty entries and offers
  // that the library does not know are passed over.
  for (const Ref<OfferDisplayed>& offer : _contexts->profile.offersDisplay().offersToShow) {
    const Ref<LibOffer> lib = offer ? library.GetOffer(offer->id) : nullptr;
    if (lib && !offer->shown && !lib->alwaysDetails) {
      _specialOfferPopup->Init(*_contexts, offer, WhileAlive([this] { ShowSpecialOffers(); }));
      _specialOfferPopup->SoundOpening();
      return;
    }
  }
}

void MainMenuUI::ChooseFirstTab() {
  const GlobalContext& global = _contexts->global;
  const MainMenuTab tab = FirstTab(
      global.hasLastBattleType() ? std::optional(global.lastBattleType().value) : std::nullopt);
  // The jump comes before Show, so that Show finds the pager already on the page and starts no
  // slide. Show is called directly, as there is no tab to leave yet.
  _pager->JumpTo(IndexOf(tab));
  Show(tab);
}

// The tabs

void MainMenuUI::SwitchPanel(MainMenuTab tab) {
  if (tab == _tab) {
    return;
  }
  if (_tab == MainMenuTab::Clans) {
    // The dialog may be answered after the menu is gone, so the callbacks hold a handle and test
    // it instead of using `this`.
    const Handle<MainMenuUI> self = this;
    LeaveClanBattleFirst(
        [self, tab] {
          if (self) {
            self->Show(tab);
          }
        },
        [self] {
          if (self) {
            // _tab is still Clans here, but a drag or a tap may already have moved the pager and
            // the button. Show puts both back, which SwitchPanel would not do for an unchanged
            // tab.
            self->Show(MainMenuTab::Clans);
          }
        });
  } else {
    Show(tab);
  }
}

void MainMenuUI::Show(MainMenuTab tab) {
  // This must be worked out before _tab is overwritten below; it is true only when the shop is
  // being entered.
  const bool toShop = tab == MainMenuTab::Shop && _tab != MainMenuTab::Shop;
  if (toShop && ShopExtension::WatchedDisplayOffers(*_contexts)) {
    ProfileExtension::Save(*_contexts);
  }
  if (toShop) {
    if (ScrollView* scroll = ScrollUtils::FindScrollInParents(_shopPage->goldSection())) {
      // The reset comes before ScrollToShopSection at the end, so a requested section has the last
      // word on where the shop stands.
      scroll->SetVerticalPosition(1);
    }
  }
  // _tab changes before the pager is moved: SlideTo can come back through onPageChanging to
  // SwitchPanel, which then sees the same tab and stops instead of going round again.
  _tab = tab;
  _contexts->global.ReplaceMainMenuTab(tab);
  for (int page = 0; page < _pages.count(); ++page) {
    _pages[page]->OnActive(page == IndexOf(tab));
  }
  _pages[IndexOf(tab)]->Refresh();
  if (_pager->page() != IndexOf(tab)) {
    _pager->SlideTo(IndexOf(tab));
  }
  _tabButtons[IndexOf(tab)]->SetOnSilently(true);
  for (const Handle<Toggle>& button : _tabButtons) {
    if (ToggleAnimation* animation = button->node().Get<ToggleAnimation>()) {
      animation->Refresh();
    }
  }
  if (tab == MainMenuTab::Shop) {
    ScrollToShopSection();
  } else {
    // A request for a shop section that ended on another tab, for instance because the player
    // declined to leave the room, is dropped here, so that a later visit to the shop does not
    // scroll to it.
    _shopSection = nullptr;
  }
}

// A tap while the pages slide would land on whatever button passes under it.
void MainMenuUI::BlockWhileSliding(bool blocked) {
  // Only a real change reaches the global blocker; a second `true` in a row, as from a new slide
  // begun during the last, does nothing.
  if (std::exchange(_sliding, blocked) != blocked) {
    GlobalExtension::SetBlocker(_contexts->global, BlockerSource::MENU_SCROLL, blocked);
  }
}

Routine MainMenuUI::UnblockAfterSlide(int page) {
  co_await EndOfFrame();
  // A slide to another page that began meanwhile unblocks when it comes to rest.
  if (_pager->page() == page) {
    BlockWhileSliding(false);
  }
}

void MainMenuUI::OnBadgeRefresh(GlobalEntity&, BadgeRefreshType value) {
  RefreshBadge(value);
}

void MainMenuUI::RefreshBadge(BadgeRefreshType type) {
  for (int tab = 0; tab < _pages.count(); ++tab) {
    // Tabs whose button is hidden are not recounted. The page index also serves _tabButtons and
    // _tabBadges, so neither may be shorter than _pages.
    if (_tabButtons[tab]->node().activeInTree()) {
      _pages[tab]->UpdateBadge(*_contexts, _tabBadges[tab].get(), type);
    }
  }
}

// Requests of other screens

// What stood open closes first: the switch may ask about a clan battle room, and that question
// must stay.
void MainMenuUI::OnMoveToShop(GlobalEntity&, bool gold, bool crystal, bool clan, bool gears) {
  BackController::Instance().BackToScene(SceneState::MAIN_MENU);
  // The section is stored before the switch because Show uses it up. If the clan battle question
  // comes first, it waits here for the answer.
  _shopSection = ShopSectionFor(gold, crystal, clan, gears);
  SwitchPanel(MainMenuTab::Shop);
  // Already on the shop, the switch did nothing.
  if (_tab == MainMenuTab::Shop) {
    ScrollToShopSection();
  }
}

Node* MainMenuUI::ShopSectionFor(bool gold, bool crystal, bool clan, bool gears) const {
  const ShopMenuUI& shop = *_shopPage;
  if (gold) {
    return &shop.goldSection();
  }
  if (crystal) {
    return &shop.crystalSection();
  }
  if (clan) {
    return &shop.clanSection();
  }
  return gears ? &shop.gearsSection() : nullptr;
}

void MainMenuUI::ScrollToShopSection() {
  // Taking the section out of the field makes each request scroll once.
  Node* const section = std::exchange(_shopSection, nullptr).get();
  ScrollView* const scroll = section ? ScrollUtils::FindScrollInParents(*section) : nullptr;
  if (scroll) {
    ScrollUtils::ScrollToCentral(*scroll, section->Require<RectTransform>(),
                                 kShopSectionScrollSeconds);
  }
}

void MainMenuUI::OnMoveToClan(GlobalEntity&, bool coop, bool pvp) {
  // The question is asked only on leaving the clans tab, so this switch takes effect at once and
  // the chat is called with its tab already chosen.
  SwitchPanel(MainMenuTab::Clans);
  if (auto* clans = dynamic_cast<ClansMenuUI*>(_pages[IndexOf(MainMenuTab::Clans)].get())) {
    clans->chat().buttonsPanel().OnButtonsFromClan(coop, pvp);
  }
}

// The counters

void MainMenuUI::OnGold(ProfileEntity&, int value) {
  _goldText->SetText(FormatUtils::ShortNumber(value));
}

void MainMenuUI::OnCrystal(ProfileEntity&, int value) {
  _crystalText->SetText(FormatUtils::ShortNumber(value));
}

void MainMenuUI::OnCurrency(bool gold) {
  // Exactly one flag is set: gold gives (true, false), crystal (false, true). The request comes
  // back through the MoveToShop listener to OnMoveToShop. The callback holds the global context
  // and not the menu, since the answer may come later.
  LeaveClanBattleFirst(
      [global = &_contexts->global, gold] {
        global->ReplaceMoveToShop(gold, !gold, /*clan=*/false, /*gears=*/false);
      },
      {});
}

// A clan battle room that the player opened from the chat

bool MainMenuUI::isClanBattlePending() const {
  const ClanBattleRoomIdComponent& room = _contexts->network.clanBattleRoomId();
  // A room already marked `leave` no longer counts, so the player is not asked about it again.
  return !room.roomId.isNull() && !room.leave;
}

void MainMenuUI::LeaveClanBattleFirst(Action then, Action declined) {
  if (!isClanBattlePending()) {
    return then();
  }
  const Handle<NetworkController> network = _contexts->network.networkController().value;
  // `declined` may be empty, as it is from OnCurrency, and is given to the dialog twice, around
  // the action that agrees.
  SharedUI().dialog->Init(
      declined,
      [network, then] {
        // The room is left before `then` runs. If the controller has gone by the time of the
        // answer, `then` still runs.
        if (network) {
          network->LeaveRoom(/*stopSearch=*/true);
        }
        Invoke(then);
      },
      declined, "str_leave_clan_battle_header", "str_leave_clan_battle_body", "str_no", "str_yes",
      /*isClose=*/false);
}

}  // namespace qx
