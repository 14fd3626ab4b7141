#include "ui/framework/localization_text.h"

#include "data/meta/lib_localization.h"
#include "ecs/contexts.h"
#include "engine/ui/label.h"

namespace qx {

std::string Localize(std::string_view key) {
  const LocalizationComponent& tables = Contexts::sharedInstance().global.localization();
  for (const auto& table : {tables.current, tables.def}) {
    if (const String text = table->GetString(key); !text.empty()) {
      return text;
    }
  }
  return std::string(key);
}

QX_BEHAVIOUR(LocalizationText, Label);
QX_FIELDS(LocalizationText, Behaviour, _stringKey);

void LocalizationText::SetTextString(std::string_view key) {
  _stringKey = std::string(key);
  node().Require<Label>().SetText(Localize(_stringKey));
}

}  // namespace qx
