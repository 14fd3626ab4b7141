// The leagues' tables: the season's, the grand season's, each with the time left, and the hall of
// fame of the seasons' winners with the decks that they played. The player's own line stands
// below the table, or why the player is not in it.
#pragma once

#include "ecs/profile/profile_context.h"
#include "engine/scene/template.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class DeckSelectController;
class Label;
class QuorvexToggle;
class RefreshTimerView;
class ScrollView;
class StandingRow;
class TowerInfoPopup;
struct LeaguesHallOfFameGetRes;
struct LeaguesHallOfFameUser;
struct LeaguesLeaderboardGetRes;
struct TowerInfo;

// A season's winner, with the deck that the winner played most.
class LeaguesHallOfFameItem : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, const LeaguesHallOfFameUser& user,
            std::function<void(const Ref<TowerInfo>&)> onTapTower);

 private:
  Handle<StandingRow> _row;
  Handle<Label> _seasonText;
  Handle<DeckSelectController> _deck;
};

class LeaguesLeaderboardsPopup : public PopupController, public ILeagueListener {
 public:
  void BindFields(FieldBinder& fields) override;

  // Opens on the season's table.
  void Init(Contexts& contexts);
  void OnBack() override { Dismiss(); }
  void OnToggle(bool grand);
  void OnToggleHallOfFame();
  void OnLeague(ProfileEntity& entity, int value) override;
  void OnTapTower(const Ref<TowerInfo>& tower);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Request();
  void CreateRating(const LeaguesLeaderboardGetRes& answer);
  void CreateHallOfFame(const LeaguesHallOfFameGetRes& answer);
  void ClearTable();

  Handle<Button> _closeButton;
  Handle<QuorvexToggle> _seasonToggle, _grandToggle, _hallOfFameToggle;
  Handle<RefreshTimerView> _timerView;
  Handle<Node> _rowsGrid;
  Prefab<StandingRow> _rowPrefab;
  Prefab<LeaguesHallOfFameItem> _hallOfFamePrefab;
  Handle<Label> _emptyText;
  Handle<Node> _ownObject;
  Handle<StandingRow> _ownRow;
  Handle<Label> _notListedText;
  Handle<TowerInfoPopup> _towerInfoPopup;
  OptionalHandle<ScrollView> _scroll;

  Contexts* _listened = nullptr;  // from the first `Init` on
  bool _grand = false;
  int _request = 0;  // the newest, whose answer alone is shown
};

}  // namespace qx
