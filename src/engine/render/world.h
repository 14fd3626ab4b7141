// The running cameras and renderers of a stage, and the screen that shows them. A service.
#pragma once

#include <compare>
#include <cstdint>
#include <vector>

#include "engine/math/vector.h"

namespace qx {

class Camera;
class DrawList;
class Renderer;

class World {
 public:
  // In pixels, without the bars beside it in a wide window.
  Vec2 screenSize() const { return _screenSize; }
  void SetScreenSize(Vec2 size) { _screenSize = size; }

  // Null while no scene has one; the world is then not drawn.
  Camera* camera() const { return _cameras.empty() ? nullptr : _cameras.back(); }

  void Draw(DrawList& list);

 private:
  friend class Camera;
  friend class Renderer;

  struct Queued {
    std::int64_t groupRank;  // a renderer without a group is its own
    float nearness;
    std::uint32_t groupSerial;
    std::int64_t rank;
    std::uint32_t serial;
    const Renderer* renderer;

    auto operator<=>(const Queued&) const = default;
  };

  void Add(Renderer& renderer);
  void Remove(Renderer& renderer);

  Vec2 _screenSize;
  std::vector<Camera*> _cameras;
  std::vector<Renderer*> _renderers;
  std::vector<Queued> _queue;
};

}  // namespace qx
