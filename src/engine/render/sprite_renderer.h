// The flat shapes of the world: sprites, plain rectangles and coloured meshes.
#pragma once

#include <optional>
#include <vector>

#include "engine/render/renderer.h"

namespace qx {

class SpriteRenderer : public Renderer, public SpriteHolder, public Progressive {
 public:
  // Without a size of its own, this many of the sprite's units make one of the world's.
  static constexpr float kSpriteUnits = 100;

  void BindFields(FieldBinder& fields) override;

  const Sprite& sprite() const { return _sprite; }
  void SetSprite(Sprite sprite) override { _sprite = std::move(sprite); }
  Vec2 size() const { return _size.value_or(_sprite.size() / kSpriteUnits); }
  void SetSize(Vec2 size) { _size = size; }
  void SetProgress(float progress) override { fill = progress; }

  Vec2 pivot{0.5f, 0.5f};
  bool flipX = false;
  bool flipY = false;
  float fill = 1;
  FillFrom fillFrom = FillFrom::Left;

 protected:
  void DrawWith(DrawList& list, const Projection& view, const Paint& paint) const override;

 private:
  Sprite _sprite;
  std::optional<Vec2> _size;
};

class QuadRenderer : public Renderer {
 public:
  void BindFields(FieldBinder& fields) override;

  Vec2 size{1, 1};
  Vec2 pivot{0.5f, 0.5f};

 protected:
  void DrawWith(DrawList& list, const Projection& view, const Paint& paint) const override;
};

// Triangles with a colour at each corner, filled in by code.
class MeshRenderer : public Renderer {
 public:
  struct Point {
    Vec2 position;
    Color color;
  };

  List<Point> points;
  std::vector<int> triangles;  // three indices into `points` for each

 protected:
  void DrawWith(DrawList& list, const Projection& view, const Paint& paint) const override;
};

}  // namespace qx
