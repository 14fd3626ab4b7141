// The leagues tab of the main menu: locked below the leagues' rank, then the player's league with
// its points and best league, the season's time, the league deck, the search for a league battle,
// and the buttons to the league quests, the leaderboards, the season rewards and the info. It is
// the only writer of the three `League*Prev` components, which hold what it last showed, so that
// after a battle it animates from those to the new standing.
#pragma once

#include "ecs/profile/profile_context.h"
#include "engine/tween/tween.h"
#include "ui/menu/menu_base_ui.h"

namespace qx {

class BadgeView;
class BattleWaitHintPopup;
class Button;
class DeckSelectController;
class Image;
class Label;
class LeaguesLeaderboardsPopup;
class LeaguesQuestsPopup;
class LeaguesRewardsPopup;
class LeagueView;
class TowerInfoPopup;
class UpdatesInfoPopup;

class LeaguesMainMenuUI : public MenuBaseUI,
                          public ILeagueListener,
                          public ILeaguePointsListener,
                          public ILeagueBestListener,
                          public IRankListener {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts) override;
  void Refresh() override;
  void UpdateBadge(Contexts& contexts, BadgeView* badge, BadgeRefreshType type) override;

  void OnLeague(ProfileEntity& entity, int value) override;
  void OnLeaguePoints(ProfileEntity& entity, int value) override;
  void OnLeagueBest(ProfileEntity& entity, int value) override;
  void OnRank(ProfileEntity& entity, int value) override;

  void OnSearch();
  void OnInfo();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetLeague(int league);
  void SetBestLeague(int league);
  void ShowPoints(int league, int points);
  // From the shown league and points to the current ones, through a full bar on a promotion.
  void PlayLeagueAnimation();
  void OnNoPlayers();

  Handle<Node> _lockObject, _openObject;
  Handle<Image> _lockRankImage;
  Handle<Label> _lockText;
  Handle<LeagueView> _leagueView;
  Handle<Label> _leagueTitle;
  Handle<Node> _pointsObject;
  Handle<Label> _pointsText;
  Handle<Image> _bestLeagueIcon;
  Handle<Label> _bestLeagueTitle;
  Handle<Button> _questsButton, _leaderboardsButton, _rewardsButton, _infoButton;
  OptionalHandle<BadgeView> _questsBadge;
  Handle<DeckSelectController> _deckSelectController;
  Handle<Button> _searchButton;
  Handle<BattleWaitHintPopup> _battleWaitHintPopup;
  Handle<TowerInfoPopup> _towerInfoPopup;
  Handle<LeaguesQuestsPopup> _questsPopup;
  Handle<LeaguesLeaderboardsPopup> _leaderboardsPopup;
  Handle<LeaguesRewardsPopup> _rewardsPopup;
  Handle<UpdatesInfoPopup> _updatesInfoPopup;

  Contexts* _contexts = nullptr;
  Tween _animation;
};

}  // namespace qx
