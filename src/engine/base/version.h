// The version of this build.
#pragma once

#include <string_view>

namespace qx {

// Three dotted numbers, from the CMake project.
std::string_view AppVersion();

}  // namespace qx
