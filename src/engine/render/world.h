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
class WorldText;
struct Projection;

// A part of the screen, such as a label of the interface, that texts which keep apart stay off.
class ClearArea {
 public:
  virtual Rect screenArea() const = 0;

 protected:
  ~ClearArea() = default;
};

class World {
 public:
  // In pixels, without the bars beside it in a wide window.
  Vec2 screenSize() const { return _screenSize; }
  void SetScreenSize(Vec2 size) { _screenSize = size; }

  // Null while no scene has one; the world is then not drawn.
  Camera* camera() const { return _cameras.empty() ? nullptr : _cameras.back(); }

  void Draw(DrawList& list);

  void AddClearArea(const ClearArea& area);
  void RemoveClearArea(const ClearArea& area);

  // Between texts that keep apart, in pixels: above each other, and side by side, where two
  // numbers closer than a narrow space read as one.
  static constexpr float kTextGap = 2;
  static constexpr float kTextSideGap = 6;

 private:
  friend class Camera;
  friend class Renderer;
  friend class WorldText;

  struct Queued {
    std::int64_t groupRank;  // a renderer without a group is its own
    float nearness;
    std::uint32_t groupSerial;
    std::int64_t rank;
    std::uint32_t serial;
    Renderer* renderer;

    auto operator<=>(const Queued&) const = default;
  };

  void Add(Renderer& renderer);
  void Remove(Renderer& renderer);
  // Puts `_queue` in drawing order. The renderers are kept in the last frame's order, in which
  // little changes from one frame to the next.
  void SortQueue();
  void CloseHoles();
  void AddApart(WorldText& text);
  void RemoveApart(WorldText& text);
  // Moves the texts that keep apart out of each other's way and off the clear areas.
  void SpaceTextsApart(const Projection& view);

  Vec2 _screenSize;
  std::vector<Camera*> _cameras;
  // Those that were drawn last in that frame's order, with a hole for each one gone since, then the
  // new ones.
  std::vector<Renderer*> _renderers;
  std::size_t _ordered = 0;
  std::size_t _holes = 0;
  std::vector<Queued> _queue;
  std::vector<Queued> _merged;
  std::vector<WorldText*> _apart;
  std::vector<const ClearArea*> _clearAreas;
};

}  // namespace qx
