/*
 * Derives a group's title key and icon name from its enum name in lower case, so renaming an
 * enumerator changes which text and sprite are looked up.
 */
#include "social/ratings/ratings_support.h"

#include "engine/text/text.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/sprites_asset.h"
#include "ui/framework/localization_text.h"

namespace qx {

std::string GroupName(RatingGroup group) {
  return Text::ToLower(EnumName(group));
}

void ShowGroup(RatingGroup group, Label& title, Image& icon) {
  title.SetText(Localize("str_rating_" + GroupName(group)));
  icon.SetSprite(SpritesAsset::GetSprite("icon_rating_" + GroupName(group)));
}

}  // namespace qx
