// What the client does on each packet of the push channel. Most are notices that something has
// changed, which the client then fetches over REST.
#pragma once

#include "engine/base/types.h"

namespace qx {

struct Contexts;

namespace PushPackets {

// Whether the packet must wait until the profile is loaded.
bool NeedsProfile(const Bytes& body);
// A packet that cannot be read is dropped in silence.
void Dispatch(Contexts& contexts, const Bytes& body);

}  // namespace PushPackets
}  // namespace qx
