// Presents the running holiday with the crystal packs; the battle tab's holiday button opens it.
#pragma once

#include "data/meta/lib_holiday.h"
#include "engine/render/sprite.h"
#include "ui/framework/popup_controller.h"

namespace qx {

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
};

}  // namespace qx
