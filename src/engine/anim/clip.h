// A named animation: keyed tracks on nodes, and events. `Animator` plays it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/keys.h"
#include "engine/render/sprite.h"
#include "engine/render/tintable.h"

namespace qx {

// A node as clips see it. It remembers what they changed, so that it can be put back at rest.
class Puppet {
 public:
  explicit Puppet(Node& node);

  Node* node() const { return _node.get(); }
  Tintable* tintable() const { return _tintable; }
  SpriteHolder* spriteHolder() const { return _spriteHolder; }
  Progressive* progressive() const { return _progressive; }

  // Relative to the rest pose, which follows whatever else moves the node in the meantime.
  void Move(Vec3 offset);
  void Turn(float degrees);
  void Scale(Vec2 factor);

  void SetColor(Color color);
  void SetAlpha(float alpha);
  void SetActive(bool active);

 private:
  friend struct Track;

  template <class T>
  struct Pose {
    T Rest(const T& current) { return rest = current == written ? rest : current; }

    T rest{};
    std::optional<T> written;
  };

  Handle<Node> _node;
  Tintable* _tintable;
  SpriteHolder* _spriteHolder;
  Progressive* _progressive;

  Pose<Vec3> _position;
  Pose<Quat> _rotation;
  Pose<Vec3> _scale;
  std::optional<Color> _restColor;
  std::optional<float> _restAlpha;
  std::optional<bool> _restActive;
};

struct Track {
  void BindFields(FieldBinder& fields);

  float duration() const;
  void Apply(float time) const;
  // Undoes all but the sprite and the progress.
  void Release() const;

  std::shared_ptr<Puppet> puppet;  // shared by all of an animator's tracks on one node
  Keys<Vec3> position;
  Keys<float> angle;
  Keys<Vec2> scale;
  Keys<Color> color;
  Keys<float> alpha;
  Keys<float> progress;
  Keys<bool> active;
  Keys<Sprite> sprite;
};

struct Clip {
  void BindFields(FieldBinder& fields);

  std::string name;
  float duration = 0;  // by default up to the last key or event
  bool loop = false;
  bool hold = false;    // stays on its last frame, where others give way to the resting clip
  std::string next;     // follows it, unless something is queued
  std::string speedBy;  // the animator's float that multiplies its speed
  Keys<std::string> events;
  std::vector<Track> tracks;
};

}  // namespace qx
