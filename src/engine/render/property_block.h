// Drawing parameters that a renderer takes by name over its own settings, so that one template's
// renderers can be told apart without a template each. A renderer reads the names below and keeps
// the others for whoever asks for them.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/math/vector.h"
#include "engine/render/sprite.h"

namespace qx {

struct PropertyBlock {
  static constexpr std::string_view kColor = "_Color";  // in place of the renderer's colour
  static constexpr std::string_view kGrey = "_Grey";    // above 0.5 draws it grey
  static constexpr std::string_view kMainTex =
      "_MainTex";  // in place of a sprite renderer's sprite

  std::map<std::string, Color, std::less<>> colors;
  std::map<std::string, float, std::less<>> floats;
  std::map<std::string, Sprite, std::less<>> sprites;

  void SetColor(std::string_view name, Color color) {
    colors.insert_or_assign(std::string(name), color);
  }
  void SetFloat(std::string_view name, float value) {
    floats.insert_or_assign(std::string(name), value);
  }
  void SetTexture(std::string_view name, Sprite sprite) {
    sprites.insert_or_assign(std::string(name), std::move(sprite));
  }

  // Null for a name that the block does not hold.
  const Color* FindColor(std::string_view name) const { return Find(colors, name); }
  const float* FindFloat(std::string_view name) const { return Find(floats, name); }
  const Sprite* FindTexture(std::string_view name) const { return Find(sprites, name); }

  bool operator==(const PropertyBlock&) const = default;

 private:
  template <class Values>
  static const typename Values::mapped_type* Find(const Values& values, std::string_view name) {
    const auto found = values.find(name);
    return found == values.end() ? nullptr : &found->second;
  }
};

}  // namespace qx
