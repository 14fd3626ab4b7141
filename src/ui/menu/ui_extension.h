// Small interface steps that several screens share.
#pragma once

namespace qx {

struct Contexts;

namespace UiExtension {

// Asks for a new name of letters and digits, and has the server change it.
void UiChangeNickname(Contexts& contexts);

}  // namespace UiExtension
}  // namespace qx
