// Where two records of one type part, member by member, so that a test that compares whole records
// names the very values that differ.
#pragma once

#include <string>
#include <vector>

#include "engine/serial/type_info.h"

namespace qx {

// One line for each value that differs, as "path: first / second". Lists of unequal length and a
// record that only one of them holds count as one difference each. Floats compare exactly.
std::vector<std::string> Differences(const serial::TypeInfo& type, const void* first,
                                     const void* second, std::string_view path = "");

template <class Record>
std::vector<std::string> Differences(const Record& first, const Record& second,
                                     std::string_view path = "") {
  return Differences(serial::kTypeOf<serial::MsgPackFormat, Record>, &first, &second, path);
}

}  // namespace qx
