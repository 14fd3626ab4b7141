/*
 * Shows a player's current and previous place in one rating. Initialise sets the group's icon and
 * blank places, and Init then writes the real ones, so a slot that gets no Init stays at the dash.
 */
#include "social/ratings/rating_item_view.h"

#include "data/rest/ratings.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/sprites_asset.h"
#include "social/ratings/ratings_support.h"
#include "ui/framework/localization_text.h"

namespace qx {
namespace {

std::string PlaceText(int place) {
  return place > 0 ? std::to_string(place) : "-";
}

}  // namespace

QX_BEHAVIOUR(RatingItemView);
QX_FIELDS(RatingItemView, Behaviour, _icon, _placeText, _prevPlaceText);

void RatingItemView::Initialise(RatingGroup group) {
  if (_icon) {
    _icon->SetSprite(SpritesAsset::GetSprite("icon_rating_" + GroupName(group)));
  }
  _placeText->SetText("-");
  _prevPlaceText->SetText("");
}

void RatingItemView::Init(const RatingItem& item) {
  _placeText->SetText(PlaceText(item.curPlace));
  // Without a previous place the label is emptied rather than given a dash.
  _prevPlaceText->SetText(item.prevPlace > 0 ? Localize("str_rating_prev_place", item.prevPlace)
                                             : std::string());
}

}  // namespace qx
