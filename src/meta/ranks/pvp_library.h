// The rank track's game data, for its views.
#pragma once

namespace qx {

struct Contexts;
struct LibPvP;

const LibPvP& PvpOf(const Contexts& contexts);

}  // namespace qx
