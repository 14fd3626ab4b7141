/*
 * Closes a descriptor that is still owned, and puts `errno` into readable words.
 */
#include "engine/storage/descriptor.h"

#include <cerrno>
#include <system_error>

#include <unistd.h>

namespace qx {

Descriptor::~Descriptor() {
  if (*this) {
    close(_number);
  }
}

std::string LastSystemError() {
  return std::generic_category().message(errno);
}

}  // namespace qx
