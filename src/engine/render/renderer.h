// The base of everything that is drawn in the world, and the order in which that happens: by layer,
// then by order, then from far to near, then as listed in the template.
#pragma once

#include <optional>

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/property_block.h"
#include "engine/render/tintable.h"
#include "engine/scene/behaviour.h"

namespace qx {

enum class SortingLayer { Background, Ground, Default, Effects, Drag, Overlay };
QX_ENUM(SortingLayer, Background, Ground, Default, Effects, Drag, Overlay);

class Sortable : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  SortingLayer layer = SortingLayer::Default;
  int order = 0;

 private:
  friend class World;
  static std::uint32_t NextSerial();

  std::uint32_t _serial = NextSerial();
};

// Sorts everything below its node as one thing, at the node's own depth. Inside, depth does not
// count. A group within a group sorts on its own.
class SortingGroup : public Sortable {};

// A behaviour, such as a canvas, that draws the renderers below it in the world's place.
class RendererHost {
 protected:
  ~RendererHost() = default;
};

class Renderer : public Sortable, public Tintable {
 public:
  void BindFields(FieldBinder& fields) override;

  Color color() const override { return _color; }
  void SetColor(Color color) override { _color = color; }

  void Draw(DrawList& list, const Projection& view, float opacity = 1) const;

  // Its parameters by name, over its own settings (see `PropertyBlock`). Empty when it has none.
  void GetPropertyBlock(PropertyBlock& block) const { block = _block.value_or(PropertyBlock{}); }
  void SetPropertyBlock(PropertyBlock block) { _block = std::move(block); }
  bool HasPropertyBlock() const { return _block.has_value(); }

  bool grey = false;
  bool additive = false;
  bool flat = false;  // lies in its node's plane, foreshortened, instead of facing the camera

 protected:
  virtual void DrawWith(DrawList& list, const Projection& view, const Paint& paint) const = 0;
  Affine2 ToScreen(const Projection& view) const {
    return flat ? view.Lying(node().localToWorld()) : view.Facing(node().localToWorld());
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnParentChanged() override;

  const PropertyBlock* propertyBlock() const { return _block ? &*_block : nullptr; }

 private:
  friend class World;

  Color _color = Color::White();
  std::optional<PropertyBlock> _block;
  Handle<SortingGroup> _group;
  int _slot = -1;  // in the world's list
};

}  // namespace qx
