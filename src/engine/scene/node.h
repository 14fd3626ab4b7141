// The scene tree. A node has a name, a transform, children and behaviours; its parent owns it.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/handle.h"
#include "engine/math/transform.h"

namespace qx {

class Behaviour;
class Stage;
struct Blueprint;

class Node final : public Tracked {
 public:
  ~Node();

  Stage& stage() const { return _stage; }
  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  // The names from the scene down to this node, for messages.
  std::string path() const;
  // The element of a template that it was made from, if any.
  const Blueprint* blueprint() const { return _blueprint.get(); }

  // Its own switch, and whether that and all its ancestors' are on.
  bool activeSelf() const { return _activeSelf; }
  bool activeInTree() const { return _activeInTree; }
  void SetActive(bool active);

  // Deactivates it for good now. It is freed, and handles turn empty, at the frame's end.
  void Destroy();
  void DestroyChildren();
  bool isDestroyed() const { return _destroyed; }

  Node* parent() const { return _parent; }
  // Not a snapshot: do not add, move or reorder children while walking it.
  std::span<const std::unique_ptr<Node>> children() const { return _children; }
  int childCount() const { return static_cast<int>(_children.size()); }
  Node& child(int index) const;
  Node& CreateChild(std::string name, bool active = true);
  // Makes it the last child of `parent`.
  void SetParent(Node& parent, bool keepWorldPosition = false);
  int siblingIndex() const;
  // An index beyond the last means the last.
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(_parent->childCount()); }
  // True for the ancestor itself too.
  bool IsInside(const Node& ancestor) const;
  // The nearest descendant of that name, or null.
  Node* Find(std::string_view name) const;

  Vec3 localPosition() const { return _position; }
  const Quat& localRotation() const { return _rotation; }
  Vec3 localScale() const { return _scale; }
  void SetLocalPosition(Vec3 position);
  void SetLocalRotation(const Quat& rotation);
  void SetLocalAngle(float degreesAboutZ) { SetLocalRotation(Quat::AboutZ(degreesAboutZ)); }
  void SetLocalScale(Vec3 scale);
  void SetLocalScale(float scale) { SetLocalScale(Vec3::Uniform(scale)); }

  const Affine& localToWorld() const;
  Vec3 position() const { return localToWorld().origin; }
  Quat rotation() const;
  void SetPosition(Vec3 position);
  void SetRotation(const Quat& rotation);

  std::span<const std::unique_ptr<Behaviour>> behaviours() const { return _behaviours; }
  Behaviour& Attach(std::unique_ptr<Behaviour> behaviour);
  template <class T, class... Args>
  T& Add(Args&&... args) {
    return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
  }

  // The first behaviour of a class or interface, or null: on this node; on it or its nearest
  // ancestor; on it or below it, active or not.
  template <class T>
  T* Get() const {
    for (const auto& behaviour : _behaviours) {
      if (T* match = dynamic_cast<T*>(behaviour.get())) {
        return match;
      }
    }
    return nullptr;
  }
  template <class T>
  T* GetInParents() const {
    T* own = Get<T>();
    return own || !_parent ? own : _parent->GetInParents<T>();
  }
  template <class T>
  T* GetInChildren() const {
    T* match = Get<T>();
    for (auto child = _children.begin(); !match && child != _children.end(); ++child) {
      match = (*child)->GetInChildren<T>();
    }
    return match;
  }
  template <class T>
  std::vector<T*> GetAllInChildren() {
    std::vector<T*> matches;
    Walk([&](Node& node) {
      if (T* match = node.Get<T>()) {
        matches.push_back(match);
      }
    });
    return matches;
  }
  template <class T>
  T& Require() const {
    T* match = Get<T>();
    if (!match) {
      FailMissing(typeid(T));
    }
    return *match;
  }

  // Visits this node and everything below it, parents first.
  template <class Visit>
  void Walk(const Visit& visit) {
    visit(*this);
    for (std::size_t i = 0; i < _children.size(); ++i) {
      _children[i]->Walk(visit);
    }
  }

 private:
  friend class Stage;
  friend class Instantiation;

  Node(Stage& stage, std::string name, bool active);

  [[noreturn]] void FailMissing(const std::type_info& type) const;
  std::unique_ptr<Node> Detach();
  void RefreshActive();
  void SpreadActive(std::vector<Behaviour*>& affected);
  void MarkMoved();
  void NotifyChildrenChanged();

  Stage& _stage;
  std::string _name;
  std::shared_ptr<const Blueprint> _blueprint;
  Node* _parent = nullptr;
  std::vector<std::unique_ptr<Node>> _children;
  std::vector<std::unique_ptr<Behaviour>> _behaviours;

  Vec3 _position;
  Quat _rotation;
  Vec3 _scale = Vec3::Uniform(1);
  mutable Affine _localToWorld;
  mutable bool _moved = true;

  bool _activeSelf;
  bool _activeInTree = false;
  bool _destroyed = false;
};

}  // namespace qx
