// The base of behaviours that live on a rectangle of the interface.
#pragma once

#include <optional>

#include "engine/render/affine2.h"
#include "engine/render/tintable.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/rect_transform.h"

namespace qx {

class DrawList;

// How a node is drawn. It is handed down the tree, and widgets may change it on the way.
struct Look {
  Affine2 onScreen;  // applied after the node's own transform
  Color tint = Color::White();
  bool grey = false;
};

class Widget : public Behaviour {
 public:
  static void AttachNeeds(Node& node) { AttachOnce<RectTransform>(node); }

  RectTransform& transform() const;

  // For the node and all below it.
  virtual void Restyle(Look&) const {}
  // `look.onScreen` maps the node's own units to screen pixels.
  virtual void Draw(DrawList&, const Look&) {}
  // True when the node takes the pointer from what lies behind it.
  virtual bool isSolid() const { return false; }

  // The size that its content asks for, if it has any.
  virtual std::optional<float> ContentWidth() { return {}; }
  virtual std::optional<float> ContentHeight(float /*width*/) { return {}; }

 private:
  mutable RectTransform* _transform = nullptr;
};

// What images and labels share.
class Graphic : public Widget, public Tintable {
 public:
  void BindFields(FieldBinder& fields) override;

  Color color() const override { return _color; }
  void SetColor(Color color) override { _color = color; }
  float alpha() const { return _color.a; }

 private:
  Color _color = Color::White();
};

}  // namespace qx
