// Templates: trees of nodes and behaviours described as data. docs/templates.md has the format.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/node.h"

namespace qx {

// One element of a template, with its includes, parameters and styles already worked in.
struct Blueprint {
  struct Attribute {
    std::string name;
    std::string value;
    // A style serves many kinds of element, so what an element does not know of it is no error.
    bool fromStyle = false;
  };

  const Attribute* Find(std::string_view name) const;

  std::string tag;
  // "file:line"
  std::string source;
  std::vector<std::string> behaviours;
  std::vector<Attribute> attributes;
  std::vector<Blueprint> children;
  // The child elements with lower-case tags: no nodes, but items of list fields.
  std::vector<Blueprint> items;
};

// A loaded template, or none.
class Template {
 public:
  Template() = default;
  Template(std::string key, std::shared_ptr<const Blueprint> root)
      : _key(std::move(key)), _root(std::move(root)) {}

  explicit operator bool() const { return _root != nullptr; }
  bool operator==(const Template& other) const { return _root == other._root; }
  const std::string& key() const { return _key; }
  const Blueprint* blueprint() const { return _root.get(); }

  // A new copy as the last child of `parent`. An error names the file and line, and leaves nothing.
  Node& Instantiate(Node& parent) const;
  Node& InstantiateInactive(Node& parent) const;

  // One copy that is never activated, to read settings from. Made at the first call.
  Node& prototype() const;

 private:
  std::string _key;
  std::shared_ptr<const Blueprint> _root;
};

// A template whose root node carries a `T`.
template <class T>
class Prefab : public Template {
 public:
  Prefab() = default;
  Prefab(Template source) : Template(std::move(source)) {}

  T& Instantiate(Node& parent) const { return Template::Instantiate(parent).template Require<T>(); }
  // The settings that the template gives its `T`.
  const T* operator->() const { return &prototype().template Require<T>(); }
};

// Where templates come from: a service of the stage.
class TemplateSource {
 public:
  virtual ~TemplateSource() = default;

  // None when there is no such key.
  virtual Template Find(std::string_view key) = 0;
  Template Get(std::string_view key);
};

}  // namespace qx
