/*
 * Asks for a nickname in the shared input popup, which accepts no empty name, and passes it to the
 * server; a refusal brings up an info popup, while a success shows nothing here.
 */
#include "ui/menu/ui_extension.h"

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "profile/profile_support.h"

namespace qx::UiExtension {

void UiChangeNickname(Contexts& contexts) {
  SharedUI().input->Init(
      [&contexts](const std::string& name) {
        RestOf(contexts).ChangeName(name, [](bool changed) {
          if (!changed) {
            SharedUI().info->Init({}, "str_change_name_title", "str_change_name_refused", "str_ok");
          }
        });
      },
      {}, "str_change_name_title", "str_change_name_body", "str_change",
      "str_change_name_placeholder", InputField::ContentType::Alphanumeric,
      [](const std::string& name) { return !name.empty(); });
}

}  // namespace qx::UiExtension
