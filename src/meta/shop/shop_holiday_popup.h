// Presents the running holiday with the crystal packs; the battle tab's holiday button opens it.
#pragma once

#include "data/meta/lib_holiday.h"
#include "engine/render/sprite.h"
#include "engine/scene/template.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class Image;
class LocalizationText;
class ShopCrystalItem;

// The looks of one holiday.
struct HodidayData {
  HolidayType type{};
  std::string title;  // text keys
  std::string description;
  Sprite art;

  void BindFields(FieldBinder& fields);
};

class ShopHolidayPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts);
  const HodidayData* GetHodidayData(HolidayType type) const;
  void OnClose();
  void OnBack() override { OnClose(); }

 protected:
  void OnCreate() override;

 private:
  List<HodidayData> _holidaysData;
  Handle<LocalizationText> _titleText, _descriptionText;
  Handle<Image> _artImage;
  OptionalHandle<Node> _endTimer;  // the time the holiday has left
  Handle<Button> _closeButton;
  Handle<Node> _crystalsContainer;
  Prefab<ShopCrystalItem> _crystalItemPrefab;
  List<Handle<ShopCrystalItem>> _crystalItems;
};

}  // namespace qx
