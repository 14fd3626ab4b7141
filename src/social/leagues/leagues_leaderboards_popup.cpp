/*
 * Shows one of three tables in the same grid: the season's, the grand season's or the hall of
 * fame. The toggles lead to OnToggle or OnToggleHallOfFame, which clear the grid and send a
 * request, and the answer fills it through CreateRating or CreateHallOfFame. Both kinds of request
 * draw their number from _request, so an answer that a newer request has overtaken is dropped.
 * While enabled, the popup also listens to the player's league and asks for the rating again when
 * it changes.
 */
#include "social/leagues/leagues_leaderboards_popup.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_leagues.h"
#include "data/player/tower_profile.h"
#include "data/rest/leagues.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "meta/collection/deck_select_controller.h"
#include "meta/collection/tower_info_popup.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "social/leagues/standing_row.h"
#include "ui/framework/controls.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/pooled_rows.h"
#include "ui/framework/refresh_timer_view.h"

namespace qx {

QX_BEHAVIOUR(LeaguesHallOfFameItem);
QX_FIELDS(LeaguesHallOfFameItem, Behaviour, _row, _seasonText, _deck);

void LeaguesHallOfFameItem::Init(Contexts& contexts, const LeaguesHallOfFameUser& user,
                                 std::function<void(const Ref<TowerInfo>&)> onTapTower) {
  const LeaguesUserInfo info = user.info ? *user.info : LeaguesUserInfo{};
  // Each entry is the winner of its own season, so the place is a constant 1 and not the position
  // in the list.
  _row->Init(contexts, {.place = 1,
                        .userId = info.userId,
                        .name = info.name,
                        .avatar = info.avatar,
                        .avatarFrame = info.avatarFrame,
                        .value = std::to_string(user.points)});
  _seasonText->SetText(Localize("str_leagues_season_number", user.season));
  // The strict comparison keeps the first of equally used decks: counts of 3, 5 and 5 pick the
  // second deck. Without decks `most` stays null and the deck view is hidden.
  Ref<LeaguesDeckUse> most;
  for (const Ref<LeaguesDeckUse>& deck : user.decks) {
    if (!most || deck->count > most->count) {
      most = deck;
    }
  }
  _deck->node().SetActive(most != nullptr);
  if (most) {
    _deck->InitTowers(contexts, most->towers, std::move(onTapTower));
  }
}

QX_BEHAVIOUR(LeaguesLeaderboardsPopup);
QX_FIELDS(LeaguesLeaderboardsPopup, PopupController, _closeButton, _seasonToggle, _grandToggle,
          _hallOfFameToggle, _timerView, _rowsGrid, _rowPrefab, _hallOfFamePrefab, _emptyText,
          _ownObject, _ownRow, _notListedText, _towerInfoPopup, _scroll);

void LeaguesLeaderboardsPopup::OnCreate() {
  _closeButton->onClick.Connect(this, [this] { Dismiss(); });
  // A toggle also reports being switched off, when another one takes over. Only the one switched
  // on may load a table.
  _seasonToggle->onValueChanged.Connect(this, [this](bool on) {
    if (on) {
      OnToggle(/*grand=*/false);
    }
  });
  _grandToggle->onValueChanged.Connect(this, [this](bool on) {
    if (on) {
      OnToggle(/*grand=*/true);
    }
  });
  _hallOfFameToggle->onValueChanged.Connect(this, [this](bool on) {
    if (on) {
      OnToggleHallOfFame();
    }
  });
}

void LeaguesLeaderboardsPopup::Init(Contexts& contexts) {
  PopupController::Init(contexts);
  // Must be set before Show, because OnEnable subscribes only when it finds the contexts here.
  _listened = &contexts;
  Show();
  _seasonToggle->SetIsOn(true);
  // Called directly so that the table loads even if the toggle was on already and reports no
  // change. If it did report one, this newer request makes the first answer stale.
  OnToggle(/*grand=*/false);
}

void LeaguesLeaderboardsPopup::OnEnable() {
  PopupController::OnEnable();
  if (_listened) {
    _listened->profile.leagueEntity()->AddLeagueListener(this);
  }
}

void LeaguesLeaderboardsPopup::OnDisable() {
  PopupController::OnDisable();
  // The league component may have left the profile while the popup was open, so it is checked
  // before its entity is used.
  if (_listened && _listened->profile.hasLeague()) {
    _listened->profile.leagueEntity()->RemoveLeagueListener(this,
                                                            /*removeComponentWhenEmpty=*/true);
  }
}

void LeaguesLeaderboardsPopup::OnLeague(ProfileEntity&, int) {
  // Request would clear the hall of fame's rows, and its new number would make a pending hall of
  // fame answer stale.
  if (!_hallOfFameToggle->IsOn()) {
    Request();
  }
}

void LeaguesLeaderboardsPopup::OnToggle(bool grand) {
  _grand = grand;
  _timerView->node().SetActive(true);
  _timerView->SetType(grand ? RefreshTimerType::LEAGUES_GRAND_SEASON
                            : RefreshTimerType::LEAGUES_SEASON);
  Request();
}

void LeaguesLeaderboardsPopup::Request() {
  ClearTable();
  // The callback keeps its own copy of the number. If the season's request is 4 and the grand
  // season's is 5, answer 4 no longer equals _request and is ignored, in whatever order the two
  // arrive.
  const int request = ++_request;
  RestOf(contexts())
      .LeaguesLeaderboardGet(
          _grand, WhileAlive([this, request](const Ref<LeaguesLeaderboardGetRes>& answer) {
            if (request == _request && answer && !_hallOfFameToggle->IsOn()) {
              CreateRating(*answer);
            }
          }));
}

void LeaguesLeaderboardsPopup::OnToggleHallOfFame() {
  ClearTable();
  _timerView->node().SetActive(false);
  const int request = ++_request;
  RestOf(contexts())
      .LeaguesHallOfFameGet(WhileAlive([this, request](const Ref<LeaguesHallOfFameGetRes>& answer) {
        if (request == _request && answer) {
          CreateHallOfFame(*answer);
        }
      }));
}

void LeaguesLeaderboardsPopup::ClearTable() {
  HideRows(*_rowsGrid);
  _emptyText->node().SetActive(false);
  // The own line stays hidden until CreateRating shows it again, so the hall of fame never has
  // one.
  _ownObject->SetActive(false);
  if (_scroll) {
    _scroll->SetVerticalPosition(1);
  }
}

void LeaguesLeaderboardsPopup::CreateRating(const LeaguesLeaderboardGetRes& answer) {
  const String& self = RestOf(contexts()).UserId;
  Ref<LeaguesUser> own;
  int index = 0;
  for (const Ref<LeaguesUser>& user : answer.users) {
    const LeaguesUserInfo info = user->info ? *user->info : LeaguesUserInfo{};
    StandingRow& row = ShowRow(*_rowsGrid, _rowPrefab, index++);
    row.Init(contexts(), {.place = user->place,
                          .userId = info.userId,
                          .name = info.name,
                          .avatar = info.avatar,
                          .avatarFrame = info.avatarFrame,
                          .value = std::to_string(user->points)});
    row.ShowLeague(user->league);
    // The own line comes from the same answer as the table, so a player outside the received users
    // counts as not listed.
    if (info.userId == self) {
      own = user;
    }
  }
  _emptyText->node().SetActive(answer.users.empty());
  _ownObject->SetActive(true);
  const ProfileContext& profile = contexts().profile;
  _ownRow->node().SetActive(own != nullptr);
  _notListedText->node().SetActive(own == nullptr);
  if (own) {
    _ownRow->Init(contexts(), {.place = own->place,
                               .userId = self,
                               .name = own->info ? std::string_view(own->info->name) : "",
                               .avatar = own->info ? own->info->avatar : 0,
                               .avatarFrame = own->info ? own->info->avatarFrame : 0,
                               .value = std::to_string(own->points)});
    _ownRow->ShowLeague(own->league);
    return;
  }
  // Two reasons can keep the player out. With an unlock rank of 5, a player of rank 4 is told the
  // rank to reach, while one of rank 5 or more gets the text about the league.
  const int unlockRank = LibraryOf(contexts()).leagues->unlockRank;
  _notListedText->SetText(profile.rank().value < unlockRank
                              ? Localize("str_leagues_not_listed_rank", unlockRank)
                              : Localize("str_leagues_not_listed_league"));
}

void LeaguesLeaderboardsPopup::CreateHallOfFame(const LeaguesHallOfFameGetRes& answer) {
  int index = 0;
  for (const Ref<LeaguesHallOfFameUser>& user : answer.users) {
    ShowRow(*_rowsGrid, _hallOfFamePrefab, index++)
        .Init(contexts(), *user,
              WhileAlive([this](const Ref<TowerInfo>& tower) { OnTapTower(tower); }));
  }
  _emptyText->node().SetActive(answer.users.empty());
}

void LeaguesLeaderboardsPopup::OnTapTower(const Ref<TowerInfo>& tower) {
  // A tower that the library lacks can't be described, so the tap does nothing. The popup gets the
  // level from the winner's deck, and empty callbacks because this tower is not the player's own
  // to upgrade or use.
  const Ref<LibTower> lib = LibraryOf(contexts()).GetTower(tower->id);
  if (!lib) {
    return;
  }
  _towerInfoPopup->Init(contexts(), Share(TowerProfile(lib, tower->level)), /*onUpgrade=*/{},
                        /*onUse=*/{});
}

}  // namespace qx
