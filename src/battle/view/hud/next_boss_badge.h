// The badge of the boss that the next boss wave brings: its icon and its name.
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

class Image;
class LocalizationText;
struct LibMonster;

class NextBossBadge : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  void Show(const LibMonster& boss);

 private:
  Handle<Image> _icon;
  Handle<LocalizationText> _title;
};

}  // namespace qx
