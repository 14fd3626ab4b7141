/*
 * Turns a blueprint tree into a live copy under a parent node. The first pass creates nodes, names
 * and behaviours, and the second binds attributes to them. The top node is created inactive, and
 * its `active` value is handed back, so that `Instantiate` can apply it once the whole copy is
 * bound. `prototype` keeps one inactive copy per blueprint on a shelf in the stage's storage.
 */
#include "engine/scene/template.h"

#include <algorithm>

#include "engine/scene/behaviour.h"
#include "engine/scene/stage.h"

namespace qx {

// Builds one copy: first all nodes, then all fields, since a field may name any node of the copy.
class Instantiation {
 public:
  explicit Instantiation(std::shared_ptr<const Blueprint> root) : _root(std::move(root)) {}

  Node& Build(Node& parent) {
    Node& top = parent.CreateChild(_root->tag, false);
    try {
      Fill(top, *_root);
      top.Walk([&](Node& node) { Bind(node, top); });
    } catch (const Error&) {
      top.Destroy();
      throw;
    }
    return top;
  }

  bool startsActive() const { return _startsActive; }

 private:
  void Fill(Node& node, const Blueprint& element) {
    // Points at this element but shares ownership of the root, so any node keeps the whole
    // blueprint tree alive. `prototype` relies on the top node pointing at the root itself.
    node._blueprint = std::shared_ptr<const Blueprint>(_root, &element);
    // Names are set in this pass, so they are all in place before `Bind` handles the first field.
    if (const auto* name = element.Find("name")) {
      node.SetName(name->value);
    }
    for (const std::string& name : element.behaviours) {
      const BehaviourType* type = BehaviourType::Find(name);
      Check(type != nullptr, "{}: there is no behaviour or template '{}'", element.source, name);
      type->attach(node);
    }
    for (const Blueprint& child : element.children) {
      Fill(node.CreateChild(child.tag), child);
    }
  }

  void Bind(Node& node, Node& top) {
    FieldBinder fields(*node.blueprint(), node, top);
    std::string name = node.name();
    bool active = true;
    Vec3 position;
    Vec3 rotation;
    std::vector<float> scale{1};
    QX_BIND(fields, name, active, position, rotation, scale);
    node.SetLocalPosition(position);
    node.SetLocalRotation(Quat::Euler(rotation));
    node.SetLocalScale(ScaleOf(scale));
    fields.Bind("angle", [&](float angle) { node.SetLocalAngle(angle); });
    // The top node's value is only recorded here: activating it now would start a copy whose other
    // nodes are still unbound.
    if (&node == &top) {
      _startsActive = active;
    } else {
      node.SetActive(active);
    }

    for (const auto& behaviour : node.behaviours()) {
      fields.BindBehaviour(*behaviour);
    }
    // Has to come last, when the node and each of its behaviours have taken their fields; earlier,
    // it would refuse attributes that a behaviour still needs.
    fields.RefuseLeftovers();
  }

  // One number scales evenly; with two, z stays.
  static Vec3 ScaleOf(const std::vector<float>& numbers) {
    // An empty list counts as 1, and numbers after the third are ignored: {2, 3} gives (2, 3, 1)
    // and {2, 3, 4, 5} gives (2, 3, 4).
    if (numbers.size() < 2) {
      return Vec3::Uniform(numbers.empty() ? 1 : numbers[0]);
    }
    return {numbers[0], numbers[1], numbers.size() > 2 ? numbers[2] : 1};
  }

  std::shared_ptr<const Blueprint> _root;
  bool _startsActive = true;
};

const Blueprint::Attribute* Blueprint::Find(std::string_view name) const {
  // The first of several attributes with the same name wins. The result points into `attributes`,
  // so it lasts only while that vector is unchanged.
  const auto found = std::find_if(attributes.begin(), attributes.end(),
                                  [&](const Attribute& own) { return own.name == name; });
  return found == attributes.end() ? nullptr : &*found;
}

Node& Template::Instantiate(Node& parent) const {
  Check(_root != nullptr, "There is no template to put into {}", parent.name());
  Instantiation instantiation(_root);
  Node& node = instantiation.Build(parent);
  node.SetActive(instantiation.startsActive());
  return node;
}

Node& Template::InstantiateInactive(Node& parent) const {
  Check(_root != nullptr, "There is no template to put into {}", parent.name());
  return Instantiation(_root).Build(parent);
}

Node& Template::prototype() const {
  constexpr std::string_view kShelf = "Prototypes";
  Node& storage = Stage::Current().storage();
  Node* shelf = storage.Find(kShelf);
  if (!shelf) {
    shelf = &storage.CreateChild(std::string(kShelf));
    shelf->SetSiblingIndex(0);
  }
  // Copies are matched by the address of their blueprint, so templates that share a root share one
  // prototype, whatever their keys. A destroyed copy is passed over and a new one made.
  for (const auto& copy : shelf->children()) {
    if (copy->blueprint() == _root.get() && !copy->isDestroyed()) {
      return *copy;
    }
  }
  return InstantiateInactive(*shelf);
}

Template TemplateSource::Get(std::string_view key) {
  Template found = Find(key);
  Check(static_cast<bool>(found), "There is no template '{}'", key);
  return found;
}

}  // namespace qx
