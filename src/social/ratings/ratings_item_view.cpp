/*
 * Fills a group's line by matching two sources: the library tells which periods the group has, and
 * the server's items give the player's places in them. Init can run again with newer items, and
 * the tap action is replaced each time while the button stays connected once.
 */
#include "social/ratings/ratings_item_view.h"

#include "data/battle/library_data.h"
#include "data/rest/ratings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "profile/profile_support.h"
#include "social/ratings/rating_item_view.h"
#include "social/ratings/rating_popup.h"
#include "social/ratings/ratings_support.h"

namespace qx {

QX_BEHAVIOUR(RatingsItemView);
QX_FIELDS(RatingsItemView, Behaviour, _button, _titleText, _icon, _day, _week, _month);

void RatingsItemView::OnCreate() {
  _button->onClick.Connect(this, [this] { Invoke(_onTap); });
}

void RatingsItemView::Init(Contexts& contexts, RatingGroup group,
                           const List<Ref<RatingItem>>& items, Action onTap) {
  _onTap = std::move(onTap);
  ShowGroup(group, *_titleText, *_icon);
  const auto ratings = RatingPopup::RatingsOf(LibraryOf(contexts).ratings, group);
  // The slots follow the order of RatingsOf, which indexes by period.
  RatingItemView* const slots[] = {_day.get(), _week.get(), _month.get()};
  for (int period = 0; period < 3; ++period) {
    slots[period]->node().SetActive(ratings[period] != nullptr);
    // Resets the slot first, so a rating with no matching item shows a dash and not the places of
    // an earlier list.
    slots[period]->Initialise(group);
    if (!ratings[period]) {
      continue;
    }
    const int id = ratings[period]->id;
    if (const Ref<RatingItem> item =
            items.Find([id](const Ref<RatingItem>& item) { return item->id == id; })) {
      slots[period]->Init(*item);
    }
  }
}

}  // namespace qx
