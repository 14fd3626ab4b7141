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
  // Whether it is up, with that boss's icon.
  bool Shows(const LibMonster& boss) const;

 private:
  Handle<Image> _icon;
  Handle<LocalizationText> _title;
};

}  // namespace qx
