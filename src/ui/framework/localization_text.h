// Texts in the player's language, by their keys.
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

// The key itself when no table has a text for it.
std::string Localize(std::string_view key);

// PENDING: hashes, values, lists and following a change of the language
class LocalizationText : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void SetTextString(std::string_view key);

 protected:
  void OnEnable() override { SetTextString(_stringKey); }

 private:
  std::string _stringKey;
};

}  // namespace qx
