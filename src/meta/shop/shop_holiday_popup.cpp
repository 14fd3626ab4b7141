/*
 * Fills a popup with the looks of the profile's current holiday and a fresh row of crystal packs,
 * then shows it. Init does this in one pass: texts and picture come from the bound list, packs
 * from the shop library, and a tap on a pack is handled by that pack's own view.
 */
#include "meta/shop/shop_holiday_popup.h"

#include "data/meta/lib_shop.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "meta/shop/shop_extension.h"
#include "meta/shop/shop_items.h"
#include "profile/profile_support.h"
#include "ui/framework/localization_text.h"

namespace qx {

void HodidayData::BindFields(FieldBinder& fields) {
  QX_BIND(fields, type, title, description, art);
}

QX_BEHAVIOUR(ShopHolidayPopup);
QX_FIELDS(ShopHolidayPopup, PopupController, _holidaysData, _titleText, _descriptionText, _artImage,
          _endTimer, _closeButton, _crystalsContainer, _crystalItemPrefab);

void ShopHolidayPopup::OnCreate() {
  _closeButton->onClick.Connect(this, &ShopHolidayPopup::OnClose);
}

// Searches in list order, so the first entry wins when a type appears twice. Null means that the
// type has no entry. The pointer leads into _holidaysData and holds only while that list stays
// unchanged.
const HodidayData* ShopHolidayPopup::GetHodidayData(HolidayType type) const {
  for (const HodidayData& data : _holidaysData) {
    if (data.type == type) {
      return &data;
    }
  }
  return nullptr;
}

void ShopHolidayPopup::Init(Contexts& contexts) {
  PopupController::Init(contexts);
  const ProfileContext& profile = contexts.profile;
  // A holiday without looks of its own keeps those shown before.
  if (const HodidayData* looks =
          profile.hasHoliday() ? GetHodidayData(profile.holiday().value) : nullptr) {
    _titleText->Set(looks->title);
    _descriptionText->Set(looks->description);
    _artImage->SetSprite(looks->art);
  }
  if (_endTimer) {
    _endTimer->SetActive(profile.hasHolidayEndDate() && profile.hasHoliday() &&
                         HolidaySystem::IsRunning(profile));
  }
  _crystalItems.clear();
  _crystalsContainer->DestroyChildren();
  for (const Ref<LibShopCrystal>& pack : Present(LibraryOf(contexts).shop->shopCrystals)) {
    ShopCrystalItem& item = _crystalItemPrefab.Instantiate(*_crystalsContainer);
    item.Init(contexts, pack);
    _crystalItems.push_back(&item);
  }
  Show();
}

void ShopHolidayPopup::OnClose() {
  Hide();
}

}  // namespace qx
