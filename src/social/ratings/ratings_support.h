// What the ratings' views share: a group's name, title and icon, and the listening for the
// server's word that the ratings have changed.
#pragma once

#include <string>

#include "data/meta/lib_rating.h"
#include "ecs/contexts.h"
#include "ecs/global/global_context.h"

namespace qx {

class Image;
class Label;

std::string GroupName(RatingGroup group);

void ShowGroup(RatingGroup group, Label& title, Image& icon);

// The popups ask again whenever the server says that the ratings have changed, from their first
// `Init` on.
template <class Listener>
void ListenToRatings(Contexts* contexts, Listener& listener, bool listen) {
  if (!contexts) {
    return;
  }
  GlobalContext& global = contexts->global;
  if (listen) {
    global.ratingsRefreshEntity()->AddRatingsRefreshListener(&listener);
  } else if (global.hasRatingsRefresh()) {
    global.ratingsRefreshEntity()->RemoveRatingsRefreshListener(&listener,
                                                                /*removeComponentWhenEmpty=*/true);
  }
}

}  // namespace qx
