// A row of the icons of a player's clan-war buffs, in the order of their ids.
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

class Image;
struct Contexts;
struct UserBuffs;

class ClanWarBuffsPanel : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  // The library buff's icon for each id, as far as there are icons; the panel hides without
  // buffs.
  void Init(const Contexts& contexts, const Ref<UserBuffs>& buffs);
  void Init(const Contexts& contexts, const List<std::int32_t>& buffIds);
  // Hides every icon.
  void Clear();

 private:
  List<Handle<Image>> _buffIcons;
};

}  // namespace qx
