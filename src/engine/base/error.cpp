/*
 * Turns type information into readable names and builds the messages of failed checks and logged
 * exceptions from them.
 */
#include "engine/base/error.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

#include "engine/base/log.h"

namespace qx {

std::string TypeName(const std::type_info& type) {
  // The demangler allocates with `malloc`, hence `std::free`. It gives null for a name it cannot
  // read, and the raw name is used.
  const std::unique_ptr<char, decltype(&std::free)> readable(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
  std::string name = readable ? readable.get() : type.name();
  for (const std::string_view noise : {"qx::", "(anonymous namespace)::"}) {
    // Searches on from the place of the cut, so `qx::List<qx::Error>` becomes `List<Error>`.
    for (auto at = name.find(noise); at != std::string::npos; at = name.find(noise, at)) {
      name.erase(at, noise.size());
    }
  }
  return name;
}

void FailAbsent(const std::type_info& pointerType) {
  std::string name = TypeName(pointerType);
  // Callers pass a pointer type, whose name ends in a star; this removes it.
  name.pop_back();
  Fail("Used an absent {}", name);
}

void FailIndex(const std::type_info& container, long long index, std::size_t size) {
  Fail("Index {} is outside a {} of {} items", index, TypeName(container), size);
}

void LogFailure(std::string_view place, const std::exception& error) {
  if (const auto* hinted = dynamic_cast<const HintedError*>(&error)) {
    Log::Error("{}: {}\n{}", place, hinted->what(), hinted->hint());
    return;
  }
  Log::Error("{}: {}", place, error.what());
}

void LogFailure(const std::type_info& place, const std::exception& error) {
  LogFailure(TypeName(place), error);
}

}  // namespace qx
