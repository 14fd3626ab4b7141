/*
 * Shows the standings of one rating group, with a tab for each period the library has a rating
 * for. Init picks the group's ratings and opens the first period present; a tab then sets _shown
 * and requests its standings from the server. The answer reaches Show, which rebuilds the pooled
 * rows. While the popup is enabled, a ratings refresh repeats the request for the tab on screen.
 */
#include "social/ratings/rating_popup.h"

#include "data/rest/ratings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "social/leagues/standing_row.h"
#include "social/ratings/rating_rewards_popup.h"
#include "social/ratings/ratings_support.h"
#include "ui/framework/controls.h"
#include "ui/framework/pooled_rows.h"
#include "ui/framework/refresh_timer_view.h"
#include "ui/framework/time_utils.h"

namespace qx {

QX_BEHAVIOUR(RatingPopup);
QX_FIELDS(RatingPopup, PopupController, _closeButton, _rewardsButton, _titleText, _icon, _dayToggle,
          _weekToggle, _monthToggle, _timerView, _rowsGrid, _rowPrefab, _emptyText, _rewardsPopup,
          _scroll);

std::array<Ref<LibRating>, 3> RatingPopup::RatingsOf(const List<Ref<LibRating>>& ratings,
                                                     RatingGroup group) {
  std::array<Ref<LibRating>, 3> periods;
  for (const Ref<LibRating>& rating : ratings) {
    const int period = static_cast<int>(rating->refresh);
    // The refresh value is used as the array index, so ratings with a value outside 0 to 2 are
    // skipped, and a period without a rating stays null.
    if (rating->group == group && period >= 0 && period < 3) {
      periods[period] = rating;
    }
  }
  return periods;
}

void RatingPopup::OnCreate() {
  _closeButton->onClick.Connect(this, [this] { Dismiss(); });
  _rewardsButton->onClick.Connect(this, [this] {
    if (_shown) {
      _rewardsPopup->Init(contexts(), *_shown);
    }
  });
  const std::pair<Handle<QuorvexToggle>*, RatingRefresh> tabs[] = {
      {&_dayToggle, RatingRefresh::DAY},
      {&_weekToggle, RatingRefresh::WEEK},
      {&_monthToggle, RatingRefresh::MONTH}};
  for (const auto& [toggle, period] : tabs) {
    (*toggle)->onValueChanged.Connect(this, [this, period](bool on) {
      if (on) {
        OnToggle(period);
      }
    });
  }
}

void RatingPopup::Init(Contexts& contexts, RatingGroup group) {
  PopupController::Init(contexts);
  // Kept apart from the base class's contexts for OnEnable and OnDisable, and set before the popup
  // is shown so that enabling it finds the contexts to listen to.
  _listened = &contexts;
  _ratings = RatingsOf(LibraryOf(contexts).ratings, group);
  ShowGroup(group, *_titleText, *_icon);
  QuorvexToggle* const toggles[] = {_dayToggle.get(), _weekToggle.get(), _monthToggle.get()};
  for (int period = 0; period < 3; ++period) {
    toggles[period]->node().SetActive(_ratings[period] != nullptr);
  }
  // The qualifier is needed: this class's own Show, which takes an answer, hides the base one by
  // name.
  PopupController::Show();
  // Cleared so that a group without ratings does not keep the rating of the group opened before.
  _shown = nullptr;
  for (int period = 0; period < 3; ++period) {
    if (_ratings[period]) {
      toggles[period]->SetIsOn(true);
      // A group with only week and month ratings opens on period 1, the week. The direct call
      // selects it even if its toggle was already on and reports no change.
      OnToggle(static_cast<RatingRefresh>(period));
      break;
    }
  }
  _rewardsButton->SetInteractable(_shown != nullptr);
  // With no rating Request returns at once and no answer comes to fill the popup, so the empty
  // state is set here.
  if (!_shown) {
    HideRows(*_rowsGrid);
    _timerView->node().SetActive(false);
    _emptyText->SetActive(true);
  }
}

void RatingPopup::OnEnable() {
  PopupController::OnEnable();
  ListenToRatings(_listened, *this, /*listen=*/true);
}

void RatingPopup::OnDisable() {
  PopupController::OnDisable();
  ListenToRatings(_listened, *this, /*listen=*/false);
}

void RatingPopup::OnToggle(RatingRefresh period) {
  _shown = _ratings[static_cast<int>(period)];
  Request();
}

void RatingPopup::OnRatingsRefresh(GlobalEntity&, int) {
  Request();
}

void RatingPopup::Request() {
  if (!_shown) {
    return;
  }
  // Each request takes a new number, and only the answer to the latest is shown. If day is request
  // 1 and week is request 2, a late answer to 1 is dropped and cannot replace the week's rows.
  const int request = ++_request;
  RestOf(contexts())
      .RatingsGet(_shown->id, WhileAlive([this, request](const Ref<RatingsGetRes>& answer) {
                    if (request == _request && answer) {
                      Show(*answer);
                    }
                  }));
}

void RatingPopup::Show(const RatingsGetRes& answer) {
  HideRows(*_rowsGrid);
  if (_scroll) {
    _scroll->SetVerticalPosition(1);
  }
  _timerView->node().SetActive(answer.endTime > 0);
  if (answer.endTime > 0) {
    _timerView->SetCustomRefresh(TimeUtils::ToDateTime(answer.endTime));
  }
  int index = 0;
  for (const Ref<RatingUser>& user : answer.users) {
    // A user without info gets a default one, so the row still shows its place and value. The
    // local copy outlives the Init call below, which matters because the line holds the user id
    // and name as views.
    const RatingUserInfo info = user->info ? *user->info : RatingUserInfo{};
    ShowRow(*_rowsGrid, _rowPrefab, index++)
        .Init(contexts(), {.place = user->place,
                           .userId = info.userId,
                           .name = info.name,
                           .avatar = info.avatar,
                           .avatarFrame = info.avatarFrame,
                           .value = std::to_string(user->value)});
  }
  _emptyText->SetActive(index == 0);
}

}  // namespace qx
