/*
 * Keeps two derived states right while the tree changes: whether a node is active along with its
 * ancestors, and its world matrix. Activity is pushed down at once by `RefreshActive`, which then
 * lets the behaviours react; the matrix is only marked stale by `MarkMoved` and worked out when
 * `localToWorld` is read. `Destroy` switches a node off and queues it with the stage, which later
 * frees it through `Detach`.
 */
#include "engine/scene/node.h"

#include <algorithm>

#include "engine/scene/behaviour.h"
#include "engine/scene/stage.h"

namespace qx {

Node::Node(Stage& stage, std::string name, bool active)
    : _stage(stage), _name(std::move(name)), _activeSelf(active) {}

Node::~Node() = default;

// The top node's name is left out below it: Title in Menu in Root gives "Menu/Title", while Root
// itself gives "Root".
std::string Node::path() const {
  return _parent && _parent->_parent ? _parent->path() + "/" + _name : _name;
}

void Node::FailMissing(const std::type_info& type) const {
  Fail("{} has no {}", path(), TypeName(type));
}

void Node::SetActive(bool active) {
  if (_activeSelf == active || _destroyed) {
    return;
  }
  _activeSelf = active;
  RefreshActive();
  if (_parent) {
    _parent->NotifyChildrenChanged();
  }
}

// The whole subtree has its new state before the first hook runs, and everything in it is created
// before anything is enabled. Children are created first, so that an owner finds its parts ready.
void Node::RefreshActive() {
  std::vector<Behaviour*> affected;
  SpreadActive(affected);
  for (Behaviour* behaviour : affected) {
    behaviour->CreateIfDue();
  }
  for (Behaviour* behaviour : affected) {
    behaviour->RefreshRunning();
  }
}

void Node::SpreadActive(std::vector<Behaviour*>& affected) {
  const bool active = _activeSelf && (!_parent || _parent->_activeInTree);
  // An unchanged result ends the walk, as what lies below depends only on it and on switches that
  // did not change. When a parent goes off, a child that was off by itself is skipped with its
  // subtree.
  if (std::exchange(_activeInTree, active) == active) {
    return;
  }
  for (const auto& child : _children) {
    child->SpreadActive(affected);
  }
  for (const auto& behaviour : _behaviours) {
    if (!active) {
      behaviour->StopAllRoutines();
    }
    affected.push_back(behaviour.get());
  }
}

void Node::Destroy() {
  if (_destroyed) {
    return;
  }
  // Both flags are set before the hooks run, so a hook can neither switch the node back on nor
  // queue it twice. Only this node is marked destroyed; its descendants turn inactive and go with
  // it.
  const bool wasActive = std::exchange(_activeSelf, false);
  _destroyed = true;
  _stage._doomed.push_back(this);
  if (wasActive) {
    RefreshActive();
    _parent->NotifyChildrenChanged();
  }
}

void Node::DestroyChildren() {
  std::vector<Node*> snapshot;
  for (const auto& child : _children) {
    snapshot.push_back(child.get());
  }
  for (Node* child : snapshot) {
    child->Destroy();
    // Out of the way at once, so that the children made next count from 0.
    child->SetParent(_stage.storage());
  }
}

Node& Node::child(int index) const {
  if (index < 0 || index >= childCount()) {
    Fail("{} has no child {}", path(), index);
  }
  return *_children[index];
}

Node& Node::CreateChild(std::string name, bool active) {
  Node& child = *_children.emplace_back(new Node(_stage, std::move(name), active));
  child._parent = this;
  child._activeInTree = active && _activeInTree;
  if (active) {
    NotifyChildrenChanged();
  }
  return child;
}

// The caller must keep the result, as dropping it frees the node. `_parent` still points to the
// old parent afterwards.
std::unique_ptr<Node> Node::Detach() {
  const auto slot = _parent->_children.begin() + siblingIndex();
  std::unique_ptr<Node> self = std::move(*slot);
  _parent->_children.erase(slot);
  return self;
}

void Node::SetParent(Node& parent, bool keepWorldPosition) {
  Check(!parent.IsInside(*this), "{} cannot be moved into itself", _name);
  // World values are read before the move and written back once `_parent` is the new parent, since
  // the setters convert through it. The local scale is kept, so the size in the world can change.
  const Vec3 worldPosition = keepWorldPosition ? position() : Vec3{};
  const Quat worldRotation = keepWorldPosition ? rotation() : Quat{};
  Node& oldParent = *_parent;
  parent._children.push_back(Detach());
  _parent = &parent;
  MarkMoved();
  if (keepWorldPosition) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
  }
  RefreshActive();
  oldParent.NotifyChildrenChanged();
  parent.NotifyChildrenChanged();
  for (const auto& behaviour : _behaviours) {
    behaviour->Run(&Behaviour::OnParentChanged);
  }
}

// From the back: pools take and return their most recent nodes.
int Node::siblingIndex() const {
  int index = _parent->childCount() - 1;
  while (_parent->_children[index].get() != this) {
    --index;
  }
  return index;
}

void Node::SetSiblingIndex(int index) {
  index = std::clamp(index, 0, _parent->childCount() - 1);
  if (index != siblingIndex()) {
    std::unique_ptr<Node> self = Detach();
    // The index counts places after the removal: moving A of A, B, C to 2 leaves B, C and inserts
    // behind them, giving B, C, A.
    _parent->_children.insert(_parent->_children.begin() + index, std::move(self));
    _parent->NotifyChildrenChanged();
  }
}

bool Node::IsInside(const Node& ancestor) const {
  return this == &ancestor || (_parent && _parent->IsInside(ancestor));
}

Node* Node::Find(std::string_view name) const {
  // Searched breadth first, which makes the match the nearest one. The loop goes by index because
  // the queue grows meanwhile.
  std::vector<const Node*> queue{this};
  for (std::size_t i = 0; i < queue.size(); ++i) {
    for (const auto& child : queue[i]->_children) {
      if (child->_name == name && !child->_destroyed) {
        return child.get();
      }
      queue.push_back(child.get());
    }
  }
  return nullptr;
}

void Node::NotifyChildrenChanged() {
  for (const auto& behaviour : _behaviours) {
    behaviour->Run(&Behaviour::OnChildrenChanged);
  }
}

void Node::SetLocalPosition(Vec3 position) {
  _position = position;
  MarkMoved();
}

void Node::SetLocalRotation(const Quat& rotation) {
  _rotation = rotation;
  MarkMoved();
}

void Node::SetLocalScale(Vec3 scale) {
  _scale = scale;
  MarkMoved();
}

// Everything below a moved node is marked too, so the walk can stop at one.
void Node::MarkMoved() {
  if (!std::exchange(_moved, true)) {
    for (const auto& child : _children) {
      child->MarkMoved();
    }
  }
}

const Affine& Node::localToWorld() const {
  // The recursion clears the marks of all ancestors too, so an unmarked node has no marked
  // ancestor. `MarkMoved` relies on that when it stops early.
  if (std::exchange(_moved, false)) {
    const Affine local = Affine::Compose(_position, _rotation, _scale);
    _localToWorld = _parent ? _parent->localToWorld() * local : local;
  }
  return _localToWorld;
}

Quat Node::rotation() const {
  return _parent ? _parent->rotation() * _rotation : _rotation;
}

void Node::SetPosition(Vec3 position) {
  // Under an unrotated parent at x 10 with scale 2, world x 14 becomes local x 2.
  SetLocalPosition(_parent->localToWorld().inverse().MapPoint(position));
}

void Node::SetRotation(const Quat& rotation) {
  SetLocalRotation(_parent->rotation().inverse() * rotation);
}

Behaviour& Node::Attach(std::unique_ptr<Behaviour> behaviour) {
  Behaviour& added = *_behaviours.emplace_back(std::move(behaviour));
  added._node = this;
  added.CreateIfDue();
  added.RefreshRunning();
  return added;
}

}  // namespace qx
