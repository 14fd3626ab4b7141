// What the player does. The window, tests and journeys all feed these to `App::Post`.
#pragma once

#include <string>

#include "engine/math/vector.h"

namespace qx {

enum class EditKey { Backspace, Delete, Left, Right, Home, End, Enter, Paste };

struct InputEvent {
  enum class Type { PointerDown, PointerMove, PointerUp, Wheel, Text, Key, Back };

  Type type = Type::PointerMove;
  Vec2 position;    // of pointer and wheel: screen pixels from the bottom left corner, y up
  float wheel = 0;  // notches, positive away from the player
  std::string text;
  EditKey key = EditKey::Enter;

  static InputEvent Down(Vec2 position) { return {Type::PointerDown, position}; }
  static InputEvent Move(Vec2 position) { return {Type::PointerMove, position}; }
  static InputEvent Up(Vec2 position) { return {Type::PointerUp, position}; }
  static InputEvent Wheel(Vec2 position, float notches) { return {Type::Wheel, position, notches}; }
  static InputEvent Text(std::string text) { return {.type = Type::Text, .text = std::move(text)}; }
  static InputEvent Key(EditKey key) { return {.type = Type::Key, .key = key}; }
  static InputEvent Back() { return {Type::Back}; }
};

}  // namespace qx
