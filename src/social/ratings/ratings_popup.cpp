#include "social/ratings/ratings_popup.h"

#include "data/rest/ratings.h"
#include "engine/ui/button.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "social/ratings/rating_popup.h"
#include "social/ratings/ratings_item_view.h"
#include "social/ratings/ratings_support.h"

namespace qx {

QX_BEHAVIOUR(RatingsPopup);
QX_FIELDS(RatingsPopup, PopupController, _closeButton, _global, _growth, _wins, _ratingPopup);

void RatingsPopup::OnCreate() {
  _closeButton->onClick.Connect(this, [this] { Dismiss(); });
}

void RatingsPopup::Init(Contexts& contexts) {
  PopupController::Init(contexts);
  _listened = &contexts;
  Show();
  Request();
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
  const auto fill = [this](const List<Ref<RatingItem>>& items) {
    const std::pair<RatingsItemView*, RatingGroup> groups[] = {{_global.get(), RatingGroup::GLOBAL},
                                                               {_growth.get(), RatingGroup::GROWTH},
                                                               {_wins.get(), RatingGroup::WINS}};
    for (const auto& [view, group] : groups) {
      view->Init(contexts(), group, items,
                 WhileAlive([this, group] { _ratingPopup->Init(contexts(), group); }));
    }
  };
  fill(List<Ref<RatingItem>>::Empty());
  RestOf(contexts()).RatingsList(WhileAlive(fill));
}

}  // namespace qx
