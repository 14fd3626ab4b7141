// How a template reaches a behaviour: the behaviour registers its class and lists its fields once,
// and each field is set from the attribute, node or elements of its name.
//
//   QX_BEHAVIOUR(DialogPopup);
//   QX_FIELDS(DialogPopup, PopupController, headerText, acceptButton, tweenTime);
//
// docs/templates.md lists the kinds of field.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/types.h"
#include "engine/scene/template.h"
#include "engine/serial/record.h"

// At namespace scope in the .cpp file. Further arguments are behaviours that it needs on its node,
// which are added before it when they are missing.
#define QX_BEHAVIOUR(Class, ...)                               \
  static const ::qx::BehaviourType kTypeOf##Class {            \
    #Class, ::qx::AttachOnce<__VA_ARGS__ __VA_OPT__(, ) Class> \
  }

// Defines the `void BindFields(FieldBinder& fields) override;` that the class declares.
#define QX_FIELDS(Class, Base, ...)                   \
  void Class::BindFields(::qx::FieldBinder& fields) { \
    Base::BindFields(fields);                         \
    QX_BIND(fields, __VA_ARGS__);                     \
  }                                                   \
  static_assert(true)

// Binds variables by their own names, less a leading underscore.
#define QX_BIND(binder, ...) (binder).BindAll(#__VA_ARGS__, __VA_ARGS__)

namespace qx {

// A node field that a template may leave out.
template <class T>
class OptionalHandle : public Handle<T> {
 public:
  using Handle<T>::Handle;
};

struct BehaviourType {
  BehaviourType(std::string_view name, void (*attach)(Node&));
  static const BehaviourType* Find(std::string_view name);

  void (*attach)(Node&);
};

// A class may have, or inherit, a static `AttachNeeds(Node&)` that adds what it cannot do without.
template <class First, class... Others>
void AttachOnce(Node& node) {
  if constexpr (requires { First::AttachNeeds(node); }) {
    First::AttachNeeds(node);
  }
  if (!node.Get<First>()) {
    node.Add<First>();
  }
  (AttachOnce<Others>(node), ...);
}

// Split at white space and commas.
std::vector<std::string_view> SplitWords(std::string_view text);
std::vector<float> ParseNumbers(std::string_view text);

// Overload it beside a type to make that type a field.
void ParseAttribute(std::string_view text, bool& value);
void ParseAttribute(std::string_view text, float& value);
void ParseAttribute(std::string_view text, std::int32_t& value);
void ParseAttribute(std::string_view text, std::string& value);
void ParseAttribute(std::string_view text, String& value);
// "x y", or one number for both.
void ParseAttribute(std::string_view text, Vec2& value);
// "x y z" or "x y".
void ParseAttribute(std::string_view text, Vec3& value);
// "x y width height"
void ParseAttribute(std::string_view text, Rect& value);
// "#rrggbb" or "#rrggbbaa", and after a blank an optional alpha from 0 to 1.
void ParseAttribute(std::string_view text, Color& value);
// A template's key.
void ParseAttribute(std::string_view text, Template& value);

template <class Enum>
  requires std::is_enum_v<Enum>
void ParseAttribute(std::string_view text, Enum& value) {
  const auto named = ParseEnum<Enum>(text);
  Check(named.has_value(), "'{}' is none of its values", text);
  value = *named;
}

template <class T>
void ParseAttribute(std::string_view text, std::optional<T>& value) {
  ParseAttribute(text, value.emplace());
}

// Sets the fields of the behaviours of one node from one element.
class FieldBinder {
 public:
  FieldBinder(const Blueprint& element, Node& node, Node& top);

  template <class... Fields>
  void BindAll(std::string_view names, Fields&... fields) {
    (Bind(TakeName(names), fields), ...);
  }

  // A value keeps its default when there is no attribute.
  template <class T>
  void Bind(std::string_view name, T& value) {
    Parse(name, [&](std::string_view text) { ParseAttribute(text, value); });
  }

  // An attribute without a field of its own: `Bind("width", [&](float width) { ... })`.
  template <class Setter>
    requires(!std::is_reference_v<Setter>)
  void Bind(std::string_view name, Setter&& set) {
    CallSetter(name, set, &Setter::operator());
  }

  template <class T>
  void Bind(std::string_view name, Handle<T>& handle) {
    handle = Pick<T>(Resolve(name, Carries<T>, typeid(T), true));
  }
  template <class T>
  void Bind(std::string_view name, OptionalHandle<T>& handle) {
    handle = Pick<T>(Resolve(name, Carries<T>, typeid(T), false));
  }

  template <class T>
  void Bind(std::string_view name, List<T>& list) {
    std::vector<T> items;
    if (Bind(name, items)) {
      list = std::move(items);
    }
  }
  template <class T>
  bool Bind(std::string_view name, std::vector<Handle<T>>& handles) {
    for (Node* node : ResolveAll(name, Carries<T>, typeid(T))) {
      handles.push_back(Pick<T>(node));
    }
    return true;
  }
  template <class T>
  bool Bind(std::string_view name, std::vector<T>& items) {
    if constexpr (requires(T item) { item.BindFields(*this); }) {
      ForEachItem(name, [&](FieldBinder& fields) { items.emplace_back().BindFields(fields); });
      return true;
    } else {
      return Parse(name, [&](std::string_view text) {
        constexpr bool kOfSeveralWords = requires(T item) { item.x; };
        items.clear();
        for (const std::string_view item :
             kOfSeveralWords ? SplitAtCommas(text) : SplitWords(text)) {
          ParseAttribute(item, items.emplace_back());
        }
      });
    }
  }

  // The node whose fields are being bound, and "file:line" of its element.
  Node& node() const { return _node; }
  const std::string& source() const { return _element.source; }

  // For the instantiation.
  void BindBehaviour(Behaviour& behaviour);
  void RefuseLeftovers() const;

 private:
  using NodeTest = bool (*)(Node&);

  template <class T>
  static T* Pick(Node* node) {
    if constexpr (std::same_as<T, Node>) {
      return node;
    } else {
      return node ? node->Get<T>() : nullptr;
    }
  }
  template <class T>
  static bool Carries(Node& node) {
    return Pick<T>(&node) != nullptr;
  }
  template <class Setter, class T>
  void CallSetter(std::string_view name, Setter& set, void (Setter::*)(T) const) {
    Parse(name, [&](std::string_view text) {
      std::remove_cvref_t<T> value{};
      ParseAttribute(text, value);
      set(value);
    });
  }

  static std::string_view TakeName(std::string_view& names);
  static std::vector<std::string_view> SplitAtCommas(std::string_view text);
  const std::string* TakeAttribute(std::string_view name);
  bool Parse(std::string_view name, const std::function<void(std::string_view)>& parse);
  Node* Resolve(std::string_view name, NodeTest fits, const std::type_info& type, bool required);
  std::vector<Node*> ResolveAll(std::string_view name, NodeTest fits, const std::type_info& type);
  Node& Follow(std::string_view path, NodeTest fits, const std::type_info& type) const;
  void ForEachItem(std::string_view name, const std::function<void(FieldBinder&)>& bind);

  const Blueprint& _element;
  Node& _node;
  Node& _top;
  const Behaviour* _behaviour = nullptr;
  std::vector<bool> _usedAttributes;
  std::vector<bool> _usedItems;
};

}  // namespace qx
