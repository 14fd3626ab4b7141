// Sprites and the library that finds them. A sprite is a drawing without a resolution: it is
// rasterised only when it is painted, at the size at which it is shown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/math/vector.h"

namespace qx {

class Bitmap;

// The margins of a nine-slice sprite that do not stretch, in the sprite's own units.
struct SliceBorders {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;

  bool operator==(const SliceBorders&) const = default;
};

// What a sprite shows.
class Picture : public std::enable_shared_from_this<Picture> {
 public:
  virtual ~Picture() = default;
  virtual Bitmap Rasterise(int width, int height) const = 0;

  std::uint32_t id = NextId();  // never reused, so that rasters can be cached under it
  std::string name;
  Vec2 size;
  SliceBorders borders;
  bool scalable = true;  // false: there is nothing to gain from any size but its own

 private:
  static std::uint32_t NextId();
};

// Cheap to copy. The default is no sprite, which has no name, size or borders.
class Sprite {
 public:
  Sprite() = default;
  explicit Sprite(std::shared_ptr<const Picture> picture) : _picture(std::move(picture)) {}
  static Sprite FromPixels(Bitmap pixels);
  // `svg` is the document's text. Its root gives the size and, as `data-slice="l t r b"`, borders.
  static Sprite FromSvg(std::string name, const std::string& svg);

  explicit operator bool() const { return _picture != nullptr; }
  bool operator==(const Sprite&) const = default;

  std::string_view name() const { return _picture ? _picture->name : std::string_view(); }
  Vec2 size() const { return _picture ? _picture->size : Vec2{}; }
  SliceBorders borders() const { return _picture ? _picture->borders : SliceBorders{}; }
  bool sliced() const { return borders() != SliceBorders{}; }
  const Picture* picture() const { return _picture.get(); }

 private:
  std::shared_ptr<const Picture> _picture;
};

// A sprite's name in a template, looked up in the stage's library.
void ParseAttribute(std::string_view text, Sprite& sprite);

// Every NAME.svg below one folder, by NAME or its `StringHash`. A service of the stage.
class SpriteLibrary {
 public:
  explicit SpriteLibrary(const std::string& folder);

  // A missing sprite is no sprite, and an error that is logged once. The empty name and the hash
  // 0 ask for no sprite.
  Sprite Get(std::string_view name);
  Sprite Get(std::int32_t hash);
  // The same without the error.
  Sprite Find(std::string_view name);
  Sprite Find(std::int32_t hash);

 private:
  struct Entry {
    std::string path;
    Sprite sprite;  // read at the first request
  };

  Sprite Require(std::int32_t hash, std::string_view name);

  std::unordered_map<std::int32_t, Entry> _entries;
  std::unordered_set<std::int32_t> _reported;
};

}  // namespace qx
