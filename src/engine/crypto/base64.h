// Standard Base64 (RFC 4648): padded with "=", without line breaks.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/types.h"

namespace qx::Base64 {

std::string Encode(std::span<const std::uint8_t> bytes);

// Absent for a text that is not Base64.
std::optional<Bytes> Decode(std::string_view text);

}  // namespace qx::Base64
