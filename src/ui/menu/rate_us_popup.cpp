/*
 * Runs the star rating: a tap on a star sets _rating through ShowStars, and the rate button passes
 * it to Rate and closes the popup.
 */
#include "ui/menu/rate_us_popup.h"

#include "data/battle/lib_globals.h"
#include "data/battle/library_data.h"
#include "ecs/contexts.h"
#include "engine/base/version.h"
#include "engine/ui/button.h"
#include "platform/analytics_manager.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"

namespace qx {

QX_BEHAVIOUR(RateUsPopup);
QX_FIELDS(RateUsPopup, PopupController, _closeButton, _rateButton, _stars, _starsOn);

void RateUsPopup::OnCreate() {
  _closeButton->onClick.Connect(this, &RateUsPopup::OnBack);
  _rateButton->onClick.Connect(this, &RateUsPopup::OnRate);
  for (int star = 0; star < _stars.count(); ++star) {
    _stars[star]->onClick.Connect(this, [this, star] { ShowStars(star + 1); });
  }
}

void RateUsPopup::Init(Contexts& contexts) {
  PopupController::Init(contexts);
  ShowStars(0);
  AnalyticsManager::LogEvent("Rate window open");
  Show();
}

void RateUsPopup::ShowStars(int stars) {
  _rating = stars;
  // A tap on the third star gives 3, which lights indices 0, 1 and 2. The 0 from Init lights none
  // and disables the rate button.
  for (int star = 0; star < _starsOn.count(); ++star) {
    _starsOn[star]->SetActive(star < stars);
  }
  _rateButton->SetInteractable(stars > 0);
}

void RateUsPopup::OnRate() {
  // A second tap while the popup closes would otherwise rate twice.
  if (_rating <= 0 || isClosing()) {
    return;
  }
  Rate(contexts(), _rating);
  Dismiss();
}

void RateUsPopup::Rate(Contexts& contexts, int stars) {
  // The version is stored and saved for a low rating too, and before the store is opened; the
  // number of stars is not kept.
  contexts.profile.rateUsVersion().value = String(AppVersion());
  ProfileExtension::Save(contexts);
  if (stars >= LibraryOf(contexts).globals->minGoodRateStar) {
    RestController::GoToStor();
  }
}

}  // namespace qx
