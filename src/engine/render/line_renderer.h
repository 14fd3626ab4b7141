// Ribbons that face the camera: a line through given points, and the trail of a moving node.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/render/renderer.h"

namespace qx {

class RibbonRenderer : public Renderer {
 public:
  void BindFields(FieldBinder& fields) override;

  Sprite sprite;  // stretched along it; without one, a plain band with soft edges
  float width = 0.1f;
  std::optional<float> endWidth;
  Color endTint = Color::White();  // multiplies the colour more and more toward the end

 protected:
  // Through points on the screen.
  void DrawRibbon(DrawList& list, std::span<const Vec2> path, float pixelsPerUnit,
                  const Paint& paint) const;
};

class LineRenderer : public RibbonRenderer {
 public:
  void BindFields(FieldBinder& fields) override;

  List<Vec3> points;
  bool worldSpace = false;

 protected:
  void DrawWith(DrawList& list, const Projection& view, const Paint& paint) const override;
};

// Starts at its node and ends where that was `time` seconds ago.
class TrailRenderer : public RibbonRenderer {
 public:
  TrailRenderer();
  void BindFields(FieldBinder& fields) override;

  void Clear() { _marks.clear(); }

  float time = 0.15f;

 protected:
  void DrawWith(DrawList& list, const Projection& view, const Paint& paint) const override;
  void OnLateUpdate() override;
  void OnDisable() override;

 private:
  struct Mark {
    Vec3 position;
    double time;
  };

  std::vector<Mark> _marks;  // the oldest first
};

}  // namespace qx
