// How long a text of the clan chat may be. The client writes one record of a few kinds: typed
// text of at most `ChatProtocol::kMaxTypedCharacters` characters, an emoji, a deck or a battle
// invitation with the deck of the game data's size, and a shared battle result of two players
// with their clans. The largest that an honest client can write holds every text and number at its
// widest; the service takes twice that, and no more.
#pragma once

#include <cstddef>

namespace qx {
struct LibraryData;
}  // namespace qx

namespace qx::local::ChatTextBound {

// In bytes of the message's JSON.
std::size_t LargestHonest(const LibraryData& library);

std::size_t Largest(const LibraryData& library);

}  // namespace qx::local::ChatTextBound
