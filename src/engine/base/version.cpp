/*
 * Returns the version text that the build defines as `QX_VERSION`.
 */
#include "engine/base/version.h"

namespace qx {

std::string_view AppVersion() {
  return QX_VERSION;
}

}  // namespace qx
