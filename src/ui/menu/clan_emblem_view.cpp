/*
 * Looks up each layer of a clan's emblem in the library and shows its icon, or hides the layer's
 * image. Init must come before any direct call of SetImage, which needs the contexts stored there.
 */
#include "ui/menu/clan_emblem_view.h"

#include "data/meta/lib_clan.h"
#include "data/rest/clan_emblem.h"
#include "ecs/contexts.h"
#include "engine/ui/image.h"
#include "platform/sprites_asset.h"
#include "profile/profile_support.h"

namespace qx {

QX_BEHAVIOUR(ClanEmblemView);
QX_FIELDS(ClanEmblemView, Widget, front, middle, back);

void ClanEmblemView::Init(Contexts& contexts, const ClanEmblem& emblem) {
  _contexts = &contexts;
  SetImage(emblem.back, *back, EmblemType::Back);
  SetImage(emblem.middle, *middle, EmblemType::Middle);
  SetImage(emblem.front, *front, EmblemType::Front);
}

void ClanEmblemView::SetImage(int id, Image& image, EmblemType type) {
  // An id that the library lacks is hidden like an empty layer.
  const Ref<LibClanEmblemElement> element =
      id == kNoEmblemLayer ? nullptr : LibraryOf(*_contexts).GetEmblem(type, id);
  // Set in both directions, so that a layer hidden for one emblem comes back when the view is
  // filled with another.
  image.node().SetActive(bool(element));
  if (element) {
    image.SetSprite(SpritesAsset::GetSprite(element->icon));
  }
}

}  // namespace qx
