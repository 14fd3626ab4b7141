// The main menu: five tabs in a pager under the gold and crystal counters. It chooses the first
// tab by the last battle, keeps the tabs' badges, opens the shop or the clans tab when another
// screen asks, and gives the reward particles their targets.
#pragma once

#include "ecs/global/global_context.h"
#include "ecs/profile/profile_context.h"
#include "engine/ui/widget.h"
#include "ui/framework/sound.h"

namespace qx {

class BadgeView;
class Button;
class ChestInfoPopup;
class FriendsBattleWaitPopup;
class Label;
class MenuBaseUI;
class Pager;
class ParticleAttractorBhv;
class RewardsTakePopup;
class ShopMenuUI;
class SpecialOfferPopup;
class Toggle;
class UpdatesInfoPopup;
struct Contexts;
enum class BattleType : std::int32_t;

class MainMenuUI : public Widget,
                   public IGoldListener,
                   public ICrystalListener,
                   public IBadgeRefreshListener,
                   public IMoveToShopListener,
                   public IMoveToClanListener {
 public:
  void BindFields(FieldBinder& fields) override;

  // The tab that the menu opens on after a battle of this type, or with none.
  static MainMenuTab FirstTab(std::optional<BattleType> lastBattle);

  // Asks first while a clan battle room waits, when the switch leaves the clans tab.
  void SwitchPanel(MainMenuTab tab);
  MainMenuTab currentTab() const { return _tab; }

  void OnGold(ProfileEntity& entity, int value) override;
  void OnCrystal(ProfileEntity& entity, int value) override;
  void OnBadgeRefresh(GlobalEntity& entity, BadgeRefreshType value) override;
  void OnMoveToShop(GlobalEntity& entity, bool gold, bool crystal, bool clan, bool gears) override;
  void OnMoveToClan(GlobalEntity& entity, bool coop, bool pvp) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void RegisterAttractors();
  void ChooseFirstTab();
  // After a run of PvP defeats, once, when a video can be shown.
  void OfferSupportChest();
  // Once the tutorial battles are behind the player, what's new first and then the offers.
  void ShowNews();
  // The first offer not yet shown, unless it only ever shows its details; its close shows the next.
  void ShowSpecialOffers();
  void RefreshBadge(BadgeRefreshType type);
  void Show(MainMenuTab tab);
  // The section of the first flag that is set, in the order gold, crystal, clan, gears; else none.
  Node* ShopSectionFor(bool gold, bool crystal, bool clan, bool gears) const;
  // Centres the section that a request named, once the shop is the chosen tab.
  void ScrollToShopSection();
  void BlockWhileSliding(bool blocked);
  Routine UnblockAfterSlide(int page);
  void OnCurrency(bool gold);
  // Runs `then` at once, or after the player agreed to leave the clan battle room.
  void LeaveClanBattleFirst(Action then, Action declined);
  bool isClanBattlePending() const;

  Handle<Pager> _pager;
  List<Handle<Toggle>> _tabButtons;
  List<Handle<BadgeView>> _tabBadges;
  List<Handle<MenuBaseUI>> _pages;
  Handle<Button> _goldButton, _crystalButton;
  Handle<Label> _goldText, _crystalText;
  Handle<ParticleAttractorBhv> _goldAttractor, _crystalAttractor, _gearAttractor;
  Handle<ParticleAttractorBhv> _bpPointsAttractor, _towerAttractor, _keysAttractor;
  Handle<ParticleAttractorBhv> _cupAttractor, _defenderAttractor;
  Handle<RewardsTakePopup> _rewardsTakePopup;
  Prefab<Sound> _music;
  Handle<ChestInfoPopup> _chestInfoPopup;
  Handle<SpecialOfferPopup> _specialOfferPopup;
  Handle<ShopMenuUI> _shopPage;
  Handle<FriendsBattleWaitPopup> _friendsBattleWaitPopup;
  Handle<UpdatesInfoPopup> _updatesInfoPopup;

  Contexts* _contexts = nullptr;
  MainMenuTab _tab = MainMenuTab::None;
  Handle<Node> _shopSection;
  bool _sliding = false;
};

}  // namespace qx
