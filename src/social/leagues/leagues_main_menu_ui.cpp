/*
 * Runs the leagues' tab: the lock below the unlock rank, the league with its points and best
 * league, the deck, and the search for a battle. The profile keeps the current values beside
 * `Prev` values, which are the ones last shown to the player. The listener methods compare the
 * two: equal values are shown at once, while a difference leaves the old state on screen for
 * PlayLeagueAnimation to carry forward. That animation writes the `Prev` values as it goes, so a
 * change that came while the tab was closed is still played at the next OnEnable.
 */
#include "social/leagues/leagues_main_menu_ui.h"

#include "battle/net/network_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/battle/battle_type.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_leagues.h"
#include "engine/math/scalar.h"
#include "engine/text/format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "meta/collection/deck_select_controller.h"
#include "meta/collection/tower_info_popup.h"
#include "meta/modes/battle_wait_hint_popup.h"
#include "meta/rewards/quests_extension.h"
#include "platform/sprites_asset.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "social/leagues/league_view.h"
#include "social/leagues/leagues_leaderboards_popup.h"
#include "social/leagues/leagues_quests_popup.h"
#include "social/leagues/leagues_rewards_popup.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/rank_icon.h"
#include "ui/framework/status_views.h"
#include "ui/menu/updates_info_popup.h"

namespace qx {
namespace {

constexpr float kAnimationDelay = 0.5f;
constexpr float kFillSeconds = 0.8f;

// A league missing from the library has a bar of 0, so the points text and the animation still get
// a number.
int BarOf(const LibraryData& library, int league) {
  const Ref<LibLeague> lib = library.GetLeague(league);
  return lib ? lib->points : 0;
}

}  // namespace

QX_BEHAVIOUR(LeaguesMainMenuUI);
QX_FIELDS(LeaguesMainMenuUI, MenuBaseUI, _lockObject, _openObject, _lockRankImage, _lockText,
          _leagueView, _leagueTitle, _pointsObject, _pointsText, _bestLeagueIcon, _bestLeagueTitle,
          _questsButton, _leaderboardsButton, _rewardsButton, _infoButton, _questsBadge,
          _deckSelectController, _searchButton, _battleWaitHintPopup, _towerInfoPopup, _questsPopup,
          _leaderboardsPopup, _rewardsPopup, _updatesInfoPopup);

void LeaguesMainMenuUI::OnCreate() {
  // OnEnable and the button handlers read _contexts, so it gets a value here, ahead of Init.
  _contexts = &Contexts::sharedInstance();
  _searchButton->onClick.Connect(this, &LeaguesMainMenuUI::OnSearch);
  _infoButton->onClick.Connect(this, &LeaguesMainMenuUI::OnInfo);
  _questsButton->onClick.Connect(this, [this] { _questsPopup->Init(*_contexts); });
  _leaderboardsButton->onClick.Connect(this, [this] { _leaderboardsPopup->Init(*_contexts); });
  _rewardsButton->onClick.Connect(this, [this] { _rewardsPopup->Init(*_contexts); });
}

void LeaguesMainMenuUI::Init(Contexts& contexts) {
  _contexts = &contexts;
  // The callbacks only react to the player: a chosen tower opens its popup, whose upgrade
  // refreshes this tab, and a changed deck goes into the profile and is saved. The deck itself is
  // filled in by Refresh.
  _deckSelectController->Init(contexts, WhileAlive([this](const Ref<TowerProfile>& tower) {
                                _towerInfoPopup->Init(*_contexts, tower,
                                                      WhileAlive([this] { Refresh(); }),
                                                      /*onUse=*/{});
                              }),
                              WhileAlive([this](const Ref<DeckProfile>& deck) {
                                _contexts->profile.ReplaceCurrentLeaguesDeck(deck);
                                ProfileExtension::Save(*_contexts);
                              }));
}

void LeaguesMainMenuUI::Refresh() {
  _contexts = &Contexts::sharedInstance();
  const ProfileContext& profile = _contexts->profile;
  const int unlockRank = LibraryOf(*_contexts).leagues->unlockRank;
  const bool open = profile.rank().value >= unlockRank;
  _lockObject->SetActive(!open);
  _openObject->SetActive(open);
  // While the tab is locked the deck is left alone, and OnRank calls Refresh again once the rank
  // changes.
  if (!open) {
    _lockText->SetText(Localize("str_leagues_lock_info_text", unlockRank));
    _lockRankImage->SetSprite(RankIcon(unlockRank));
    return;
  }
  _deckSelectController->Refresh(profile.currentLeaguesDeck().value);
}

void LeaguesMainMenuUI::UpdateBadge(Contexts& contexts, BadgeView* badge, BadgeRefreshType) {
  // Locked, the tab shows nothing to take.
  const bool open = contexts.profile.rank().value >= LibraryOf(contexts).leagues->unlockRank;
  const int takeable =
      open ? QuestsExtension::CountTakeable(contexts.profile.quests().leaguesQuests) : 0;
  // Either badge may be absent. A count of 0 is passed on too, so that a badge clears after the
  // last reward is taken.
  if (badge) {
    badge->Set(takeable);
  }
  if (_questsBadge) {
    _questsBadge->Set(takeable);
  }
}

void LeaguesMainMenuUI::OnEnable() {
  MenuBaseUI::OnEnable();
  ProfileContext& profile = _contexts->profile;
  profile.leagueEntity()->AddLeagueListener(this);
  profile.leaguePointsEntity()->AddLeaguePointsListener(this);
  profile.leagueBestEntity()->AddLeagueBestListener(this);
  profile.rankEntity()->AddRankListener(this);
  // The handlers are called by hand to show the present values. OnLeague comes first because it
  // stores a missing leaguePrev, which OnLeaguePoints then compares with the league to choose
  // between showing and animating.
  OnLeague(*profile.leagueEntity(), profile.league().value);
  OnLeaguePoints(*profile.leaguePointsEntity(), profile.leaguePoints().value);
  OnLeagueBest(*profile.leagueBestEntity(), profile.leagueBest().value);
  Refresh();
}

void LeaguesMainMenuUI::OnDisable() {
  MenuBaseUI::OnDisable();
  // Stops the callbacks from writing `Prev` values for steps that the player would not see.
  _animation.Kill();
  ProfileContext& profile = _contexts->profile;
  if (profile.hasLeague()) {
    profile.leagueEntity()->RemoveLeagueListener(this, /*removeComponentWhenEmpty=*/true);
  }
  if (profile.hasLeaguePoints()) {
    profile.leaguePointsEntity()->RemoveLeaguePointsListener(this, true);
  }
  if (profile.hasLeagueBest()) {
    profile.leagueBestEntity()->RemoveLeagueBestListener(this, true);
  }
  if (profile.hasRank()) {
    profile.rankEntity()->RemoveRankListener(this, true);
  }
}

void LeaguesMainMenuUI::OnRank(ProfileEntity&, int) {
  Refresh();
}

void LeaguesMainMenuUI::OnLeague(ProfileEntity&, int value) {
  ProfileContext& profile = _contexts->profile;
  // With no earlier league, or the same one, there is nothing to play. Otherwise the old league
  // stays on screen and leaguePrev is left as it is, since the animation starts from it.
  if (!profile.hasLeaguePrev() || profile.leaguePrev().value == value) {
    SetLeague(value);
    profile.ReplaceLeaguePrev(value);
  } else {
    SetLeague(profile.leaguePrev().value);
  }
}

void LeaguesMainMenuUI::OnLeagueBest(ProfileEntity&, int value) {
  ProfileContext& profile = _contexts->profile;
  // Only a promotion's animation brings the shown best league on; without one, nothing else would.
  const bool promotionPending =
      profile.hasLeaguePrev() && profile.league().value > profile.leaguePrev().value;
  if (!profile.hasLeagueBestPrev() || profile.leagueBestPrev().value == value ||
      !promotionPending) {
    SetBestLeague(value);
    profile.ReplaceLeagueBestPrev(value);
  } else {
    SetBestLeague(profile.leagueBestPrev().value);
  }
}

void LeaguesMainMenuUI::OnLeaguePoints(ProfileEntity&, int value) {
  ProfileContext& profile = _contexts->profile;
  const int league = profile.league().value;
  // Equal points alone are not enough: 40 points in league 2 and 40 in league 3 are different
  // states, so the league must match as well before the animation is skipped.
  if (!profile.hasLeaguePointsPrev() ||
      (profile.leaguePointsPrev().value == value && profile.hasLeaguePrev() &&
       profile.leaguePrev().value == league)) {
    ShowPoints(league, value);
    profile.ReplaceLeaguePointsPrev(value);
    return;
  }
  const int shownLeague = profile.hasLeaguePrev() ? profile.leaguePrev().value : league;
  ShowPoints(shownLeague, profile.leaguePointsPrev().value);
  PlayLeagueAnimation();
}

void LeaguesMainMenuUI::SetLeague(int league) {
  const Ref<LibLeague> lib = LibraryOf(*_contexts).GetLeague(league);
  _leagueView->icon->SetSprite(SpritesAsset::GetSprite(Format("icon_league_{0:0}", league)));
  _leagueTitle->SetText(lib ? Localize(lib->title) : std::string());
  _pointsObject->SetActive(lib && lib->showPoints);
}

void LeaguesMainMenuUI::SetBestLeague(int league) {
  const Ref<LibLeague> lib = LibraryOf(*_contexts).GetLeague(league);
  _bestLeagueIcon->SetSprite(SpritesAsset::GetSprite(Format("icon_league_{0:0}", league)));
  _bestLeagueTitle->SetText(lib ? Localize(lib->title) : std::string());
}

void LeaguesMainMenuUI::ShowPoints(int league, int points) {
  _leagueView->Init(*_contexts, league, points);
  _pointsText->SetText(Format("{0}/{1}", points, BarOf(LibraryOf(*_contexts), league)));
}

// Needs leaguePointsPrev to be set, which OnLeaguePoints checks before the call. A running
// animation is stopped first, so that two never write to the same labels.
void LeaguesMainMenuUI::PlayLeagueAnimation() {
  _animation.Kill();
  ProfileContext& profile = _contexts->profile;
  const LibraryData& library = LibraryOf(*_contexts);
  const int from = profile.hasLeaguePrev() ? profile.leaguePrev().value : profile.league().value;
  const int to = profile.league().value;
  const float start = static_cast<float>(profile.leaguePointsPrev().value);
  const float end = static_cast<float>(profile.leaguePoints().value);
  Tween sequence = Tweens::Sequence(this).Append(Tweens::Timer(this, kAnimationDelay));
  // The tween runs in fractions, so each step is rounded to whole points. The league is fixed for
  // each count, which keeps the right bar length on both sides of a league change.
  const auto countFromTo = [this](int league, float a, float b) {
    return Tweens::Value(this, a, b, kFillSeconds,
                         [this, league](float step) { ShowPoints(league, RoundToInt(step)); });
  };
  float landing = start;
  // A league change takes two counts. Going up from 80 of 100 in league 2 to 15 in league 3 counts
  // 80 to 100, switches, then counts 0 to 15. Going down from 10 in league 3 to 90 of 100 in
  // league 2 counts 10 to 0, switches, then counts 100 to 90. A jump over several leagues skips
  // those between.
  if (from != to) {
    const bool up = to > from;
    sequence = sequence.Append(countFromTo(from, start, up ? float(BarOf(library, from)) : 0))
                   .AppendCallback([this, to, up] {
                     ProfileContext& profile = _contexts->profile;
                     SetLeague(to);
                     profile.ReplaceLeaguePrev(to);
                     // The best league moves only on the way up, at the moment the new league
                     // appears, which ends the wait that OnLeagueBest began.
                     if (up) {
                       profile.ReplaceLeagueBestPrev(profile.leagueBest().value);
                       SetBestLeague(profile.leagueBest().value);
                     }
                   });
    landing = up ? 0 : float(BarOf(library, to));
  }
  // The points are stored only after the last count, so if the tab closes earlier while they still
  // differ, the next OnEnable animates them again. The closing ShowPoints sets the exact profile
  // values.
  _animation = sequence.Append(countFromTo(to, landing, end)).AppendCallback([this] {
    ProfileContext& profile = _contexts->profile;
    profile.ReplaceLeaguePointsPrev(profile.leaguePoints().value);
    ShowPoints(profile.league().value, profile.leaguePoints().value);
  });
}

void LeaguesMainMenuUI::OnSearch() {
  // The first callback holds the popup's handle and not `this`, so it can still hide the popup if
  // this menu is gone.
  const Handle<BattleWaitHintPopup> popup = _battleWaitHintPopup;
  NetworkController& network = *_contexts->network.networkController().value;
  network.StartLeaguesBattle(
      [popup] {
        if (popup) {
          popup->Hide();
        }
      },
      WhileAlive([this] { OnNoPlayers(); }));
  _battleWaitHintPopup->Init(
      *_contexts, BattleType::LEAGUES, "str_leagues_search", [contexts = _contexts] {
        contexts->network.networkController().value->LeaveRoom(/*stopSearch=*/true);
      });
}

void LeaguesMainMenuUI::OnNoPlayers() {
  // The notice is handed to Hide as a callback, so that it follows the waiting popup and does not
  // open on top of it.
  _battleWaitHintPopup->Hide([] {
    SharedUI().info->Init({}, "str_menu_tab_leagues", "str_leagues_players_not_found", "str_ok");
  });
}

// Every what's-new page of the leagues' id; none opens nothing.
void LeaguesMainMenuUI::OnInfo() {
  _updatesInfoPopup->Init(*_contexts, LibraryOf(*_contexts).leagues->infoId, /*onClose=*/{});
}

}  // namespace qx
