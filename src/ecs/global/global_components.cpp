/*
 * Finds a text by its hash, or by a key that is hashed first, in the current language and then in
 * the fallback.
 */
#include "ecs/global/global_components.h"

#include "data/meta/lib_localization.h"
#include "engine/text/string_hash.h"

namespace qx {

String LocalizationComponent::GetString(std::int32_t hash) const {
  const String text = current->GetString(hash);
  // A text that exists but is empty also falls back to `def`.
  return text.empty() ? def->GetString(hash) : text;
}

String LocalizationComponent::GetString(std::string_view key) const {
  return GetString(StringHash(key));
}

}  // namespace qx
