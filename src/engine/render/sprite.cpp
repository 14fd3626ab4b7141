/*
 * Makes sprites from pixels or from SVG text, and finds those of a folder by name or hash. An SVG
 * is parsed once into its geometry and a body of text, which is wrapped in a new root of the
 * wanted size for each rasterisation. The library notes only paths at first: Find reads a file
 * when its sprite is first requested and keeps the result. Both forms of Get go through Require,
 * which adds the error for a missing sprite.
 */
#include "engine/render/sprite.h"

#include <cstdio>
#include <sstream>

#include <SDL_image.h>
#include <pugixml.hpp>

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/render/bitmap.h"
#include "engine/scene/stage.h"
#include "engine/storage/files.h"
#include "engine/text/string_hash.h"

namespace qx {
namespace {

class PixelPicture : public Picture {
 public:
  explicit PixelPicture(Bitmap pixels) : _pixels(std::move(pixels)) {
    size = _pixels.size();
    scalable = false;
  }

  Bitmap Rasterise(int width, int height) const override {
    return _pixels.Resampled(width, height);
  }

 private:
  Bitmap _pixels;
};

// The rasteriser takes a gradient's plain numbers as pixels even where they are fractions of the
// shape's box, but it does understand percentages.
void WriteFractionsAsPercentages(pugi::xml_node node) {
  // A gradient without gradientUnits counts as fractions too, since that is SVG's default.
  if (std::string_view(node.name()).ends_with("Gradient") &&
      std::string_view(node.attribute("gradientUnits").value()) != "userSpaceOnUse") {
    for (const char* name : {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"}) {
      pugi::xml_attribute value = node.attribute(name);
      // Turns 0.25 into 25%, and leaves alone what is a percentage already. Absent attributes are
      // not added, so they keep their SVG defaults.
      if (value && !std::string_view(value.value()).ends_with('%')) {
        value = fmt::format("{}%", value.as_float() * 100).c_str();
      }
    }
  }
  for (const pugi::xml_node child : node) {
    WriteFractionsAsPercentages(child);
  }
}

class SvgPicture : public Picture {
 public:
  SvgPicture(std::string spriteName, const std::string& svg) {
    // Set before the checks, which put the name in their messages.
    name = std::move(spriteName);
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_string(svg.c_str());
    Check(result, "Sprite {}: {} at byte {}", name, result.description(), result.offset);
    pugi::xml_node root = document.child("svg");
    ReadGeometry(root);

    // The root becomes a group, so that it keeps its styles below a root of any size.
    WriteFractionsAsPercentages(root);
    root.set_name("g");
    std::ostringstream body;
    root.print(body, "", pugi::format_raw);
    _body = body.str();
  }

  Bitmap Rasterise(int width, int height) const override {
    // The view box is stretched to exactly the requested pixels, even in other proportions,
    // because preserveAspectRatio is off.
    const std::string svg = fmt::format(
        R"(<svg width="{}" height="{}" viewBox="{} {} {} {}" preserveAspectRatio="none">{}</svg>)",
        width, height, _view.x, _view.y, _view.width, _view.height, _body);
    // The stream reads the string's own memory without a copy, so `svg` has to live until the
    // surface is loaded.
    SDL_RWops* stream = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = IMG_LoadSVG_RW(stream);
    SDL_RWclose(stream);
    return Bitmap::FromSurface(surface);
  }

 private:
  void ReadGeometry(pugi::xml_node root) {
    std::sscanf(root.attribute("viewBox").value(), "%f %f %f %f", &_view.x, &_view.y, &_view.width,
                &_view.height);
    // The root's own width and height win; the view box stands in for either one that is absent.
    size = {root.attribute("width").as_float(_view.width),
            root.attribute("height").as_float(_view.height)};
    Check(size.x > 0 && size.y > 0, "Sprite {} has no size", name);
    // Without a usable view box, the drawing's coordinates run from the origin to its size.
    if (_view.width <= 0 || _view.height <= 0) {
      _view = Rect::FromCorners({}, size);
    }
    if (const pugi::xml_attribute slice = root.attribute("data-slice")) {
      const int count = std::sscanf(slice.value(), "%f %f %f %f", &borders.left, &borders.top,
                                    &borders.right, &borders.bottom);
      // On a sprite 64 wide, left and right borders of 10 pass, while two of 40 fail because 80
      // exceeds 64.
      Check(count == 4 && borders.left + borders.right <= size.x &&
                borders.top + borders.bottom <= size.y,
            "Sprite {}: data-slice needs four borders that fit its size", name);
    }
  }

  Rect _view;
  std::string _body;
};

}  // namespace

std::uint32_t Picture::NextId() {
  static std::uint32_t last = 0;
  return ++last;
}

Sprite Sprite::FromPixels(Bitmap pixels) {
  return Sprite(std::make_shared<PixelPicture>(std::move(pixels)));
}

Sprite Sprite::FromSvg(std::string name, const std::string& svg) {
  return Sprite(std::make_shared<SvgPicture>(std::move(name), svg));
}

void ParseAttribute(std::string_view text, Sprite& sprite) {
  sprite = Service<SpriteLibrary>().Find(text);
  // Empty text is accepted and leaves no sprite; any other text has to name one that can be found.
  Check(sprite || text.empty(), "there is no sprite '{}'", text);
}

SpriteLibrary::SpriteLibrary(const std::string& folder) {
  for (const std::string& path : Files::Find(folder, ".svg")) {
    // An existing entry is not replaced, so of two files with the same hash the first one found
    // stays and the second is only logged.
    const auto [entry, added] = _entries.emplace(StringHash(Files::Stem(path)), Entry{path});
    if (!added) {
      Log::Error("Two sprites share a name or its hash: {} and {}", entry->second.path, path);
    }
  }
}

Sprite SpriteLibrary::Get(std::string_view name) {
  return name.empty() ? Sprite() : Require(StringHash(name), name);
}

Sprite SpriteLibrary::Get(std::int32_t hash) {
  return hash == 0 ? Sprite() : Require(hash, "by hash");
}

Sprite SpriteLibrary::Find(std::string_view name) {
  return Find(StringHash(name));
}

// The other lookups all end here. A sprite that was read before is returned without touching its
// file again.
Sprite SpriteLibrary::Find(std::int32_t hash) {
  const auto found = _entries.find(hash);
  if (found == _entries.end()) {
    return {};
  }
  Entry& entry = found->second;
  const auto read = [&entry] {
    entry.sprite = Sprite::FromSvg(Files::Stem(entry.path), Files::Read(entry.path));
  };
  if (!entry.sprite && !Guarded(entry.path, read)) {
    // A file that failed is forgotten, so later requests miss at once instead of reading it again.
    // Its hash counts as reported, which keeps Require from adding a second error.
    _entries.erase(found);
    _reported.insert(hash);
    return {};
  }
  return entry.sprite;
}

Sprite SpriteLibrary::Require(std::int32_t hash, std::string_view name) {
  Sprite sprite = Find(hash);
  // The insertion succeeds only the first time for a hash, which limits the error to one per
  // sprite.
  if (!sprite && _reported.insert(hash).second) {
    Log::Error("Missing sprite {} ({})", name, hash);
  }
  return sprite;
}

}  // namespace qx
