/*
 * Shows a line for each of three rating groups and opens the group's standings on a tap. Init sets
 * the rank lock, shows the popup and requests the player's places; a ratings refresh while it is
 * enabled requests them again. One list from the server serves all the lines, and each picks out
 * its own items.
 */
#include "social/ratings/ratings_popup.h"

#include "data/battle/lib_globals.h"
#include "data/battle/library_data.h"
#include "data/rest/ratings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "social/ratings/rating_popup.h"
#include "social/ratings/ratings_item_view.h"
#include "social/ratings/ratings_support.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/rank_icon.h"

namespace qx {

QX_BEHAVIOUR(RatingsPopup);
QX_FIELDS(RatingsPopup, PopupController, _closeButton, _global, _growth, _wins, _lockObject,
          _lockText, _lockRankImage, _ratingPopup);

void RatingsPopup::OnCreate() {
  _closeButton->onClick.Connect(this, [this] { Dismiss(); });
}

void RatingsPopup::Init(Contexts& contexts) {
  PopupController::Init(contexts);
  // Set before Show, so that OnEnable has the contexts to listen to.
  _listened = &contexts;
  ShowLock();
  Show();
  Request();
}

void RatingsPopup::ShowLock() {
  const int unlockRank = LibraryOf(contexts()).globals->ratingsUnlockRank;
  // Reaching the rank is enough: with an unlock rank of 5, rank 5 opens the lines and rank 4 does
  // not. The global line is left out of the lock.
  const bool open = contexts().profile.rank().value >= unlockRank;
  _growth->SetActive(open);
  _wins->SetActive(open);
  _lockObject->SetActive(!open);
  if (!open) {
    _lockText->SetText(Localize("str_ratings_lock_info_text", unlockRank));
    _lockRankImage->SetSprite(RankIcon(unlockRank));
  }
}

void RatingsPopup::OnEnable() {
  PopupController::OnEnable();
  ListenToRatings(_listened, *this, /*listen=*/true);
}

void RatingsPopup::OnDisable() {
  PopupController::OnDisable();
  ListenToRatings(_listened, *this, /*listen=*/false);
}

void RatingsPopup::OnRatingsRefresh(GlobalEntity&, int) {
  Request();
}

void RatingsPopup::Request() {
  // The same function fills the lines twice, first with no items and then with the answer.
  const auto fill = [this](const List<Ref<RatingItem>>& items) {
    const std::pair<RatingsItemView*, RatingGroup> groups[] = {{_global.get(), RatingGroup::GLOBAL},
                                                               {_growth.get(), RatingGroup::GROWTH},
                                                               {_wins.get(), RatingGroup::WINS}};
    for (const auto& [view, group] : groups) {
      view->Init(contexts(), group, items,
                 WhileAlive([this, group] { _ratingPopup->Init(contexts(), group); }));
    }
  };
  // Filling with an empty list first sets up titles, slots and tap actions without waiting for the
  // server. The places show dashes until the answer comes, on a refresh too.
  fill(List<Ref<RatingItem>>::Empty());
  RestOf(contexts()).RatingsList(WhileAlive(fill));
}

}  // namespace qx
