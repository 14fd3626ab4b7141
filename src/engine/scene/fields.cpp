/*
 * Turns the text of blueprint attributes into field values and finds the nodes that fields refer
 * to. For each behaviour, `BindBehaviour` lets its `BindFields` ask for attributes, nodes and
 * items by name, and whatever is asked for is marked as used. `RefuseLeftovers` then reports what
 * nobody took, so it must come after the last behaviour is bound. Wrong input ends in an error
 * that names the place in the source. The registry at the top maps names to behaviour types.
 */
#include "engine/scene/fields.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "engine/scene/behaviour.h"
#include "engine/scene/stage.h"
#include "engine/text/text.h"

namespace qx {
namespace {

std::map<std::string_view, const BehaviourType*>& Registry() {
  // A local static exists from the first call on, so types constructed during static
  // initialization can register in whatever order the source files come. The keys are views: the
  // names must outlive the map.
  static std::map<std::string_view, const BehaviourType*> registry;
  return registry;
}

template <class Number, class... Base>
Number ParseNumber(std::string_view text, Base... base) {
  Number value{};
  // The whole text has to be the number: "12px", an empty text, a leading blank or plus sign and a
  // value out of range are all refused. `base` is empty for floats and 16 for the digits of a
  // colour.
  const auto [end, error] = std::from_chars(text.begin(), text.end(), value, base...);
  Check(error == std::errc() && end == text.end(), "'{}' is no number", text);
  return value;
}

std::vector<float> ParseBetween(std::string_view text, std::size_t least, std::size_t most) {
  std::vector<float> numbers = ParseNumbers(text);
  Check(numbers.size() >= least && numbers.size() <= most, "'{}' is not {} numbers", text, most);
  return numbers;
}

bool AnyNode(Node&) {
  return true;
}

// The nearest such node below `top`.
Node* FindBelow(const Node& top, std::string_view name, bool (*fits)(Node&)) {
  // Breadth first, so a shallower match wins over a deeper one. The walk goes by index because
  // `push_back` may move the queue's storage. `top` itself is not tested.
  std::vector<const Node*> queue{&top};
  for (std::size_t i = 0; i < queue.size(); ++i) {
    for (const auto& child : queue[i]->children()) {
      if (child->name() == name && fits(*child)) {
        return child.get();
      }
      queue.push_back(child.get());
    }
  }
  return nullptr;
}

}  // namespace

BehaviourType::BehaviourType(std::string_view name, void (*attach)(Node&)) : attach(attach) {
  Check(Registry().emplace(name, this).second, "Two behaviours are named {}", name);
}

const BehaviourType* BehaviourType::Find(std::string_view name) {
  const auto found = Registry().find(name);
  return found == Registry().end() ? nullptr : found->second;
}

std::vector<std::string_view> SplitWords(std::string_view text) {
  return Text::WordViews(text, " ,\t\r\n");
}

std::vector<float> ParseNumbers(std::string_view text) {
  std::vector<float> numbers;
  for (const std::string_view word : SplitWords(text)) {
    numbers.push_back(ParseNumber<float>(word));
  }
  return numbers;
}

void ParseAttribute(std::string_view text, bool& value) {
  Check(text == "true" || text == "false", "'{}' is neither true nor false", text);
  value = text == "true";
}
void ParseAttribute(std::string_view text, float& value) {
  value = ParseNumber<float>(text);
}
void ParseAttribute(std::string_view text, std::int32_t& value) {
  value = ParseNumber<std::int32_t>(text);
}
void ParseAttribute(std::string_view text, std::string& value) {
  value = text;
}
void ParseAttribute(std::string_view text, String& value) {
  value = text;
}

void ParseAttribute(std::string_view text, Vec2& value) {
  // A single number fills both parts, as front and back are then the same element: "3" gives (3,
  // 3).
  const auto numbers = ParseBetween(text, 1, 2);
  value = {numbers.front(), numbers.back()};
}

void ParseAttribute(std::string_view text, Vec3& value) {
  const auto numbers = ParseBetween(text, 2, 3);
  value = {numbers[0], numbers[1], numbers.size() > 2 ? numbers[2] : 0};
}

void ParseAttribute(std::string_view text, Rect& value) {
  const auto numbers = ParseBetween(text, 4, 4);
  value = {numbers[0], numbers[1], numbers[2], numbers[3]};
}

void ParseAttribute(std::string_view text, Color& value) {
  constexpr int kHex = 16;
  const auto words = SplitWords(text);
  // Without a leading '#' the digits stay empty and the check below refuses the text.
  const std::string_view digits = text.starts_with('#') ? words[0].substr(1) : "";
  Check((digits.size() == 6 || digits.size() == 8) && words.size() <= 2, "'{}' is no colour", text);
  value = Color::Rgb(ParseNumber<std::uint32_t>(digits.substr(0, 6), kHex));
  if (digits.size() == 8) {
    // "#ff000080" has the alpha 0x80, which is 128 / 255, about 0.5.
    value.a = ParseNumber<std::uint32_t>(digits.substr(6), kHex) / 255.0f;
  }
  // A second word, as in "#ff0000 0.5", sets the alpha directly and replaces one given in the
  // digits.
  if (words.size() == 2) {
    value.a = ParseNumber<float>(words[1]);
  }
}

void ParseAttribute(std::string_view text, Template& value) {
  value = text.empty() ? Template() : Service<TemplateSource>().Get(text);
}

FieldBinder::FieldBinder(const Blueprint& element, Node& node, Node& top)
    : _element(element),
      _node(node),
      _top(top),
      _usedAttributes(element.attributes.size()),
      _usedItems(element.items.size()) {}

void FieldBinder::BindBehaviour(Behaviour& behaviour) {
  _behaviour = &behaviour;
  behaviour.BindFields(*this);
}

void FieldBinder::RefuseLeftovers() const {
  for (std::size_t i = 0; i < _usedAttributes.size(); ++i) {
    const auto& attribute = _element.attributes[i];
    // Attributes that come from a style may go unused; only those written on the element itself
    // must name a field.
    Check(_usedAttributes[i] || attribute.fromStyle, "{}: <{}> has no field '{}'", source(),
          _element.tag, attribute.name);
  }
  for (std::size_t i = 0; i < _usedItems.size(); ++i) {
    const Blueprint& item = _element.items[i];
    Check(_usedItems[i], "{}: <{}> takes no <{}>", item.source, _element.tag, item.tag);
  }
}

std::string_view FieldBinder::TakeName(std::string_view& names) {
  // Skips what separates names, and the underscore of private members. From "_text, _bold,
  // fontSize" the first call returns "text" and leaves ", _bold, fontSize" for the next. At least
  // one name must be left.
  names.remove_prefix(names.find_first_not_of(", _"));
  const std::string_view name = names.substr(0, names.find(','));
  names.remove_prefix(name.size());
  return name;
}

std::vector<std::string_view> FieldBinder::SplitAtCommas(std::string_view text) {
  return Text::WordViews(text, ",");
}

// "Class.name" is for one behaviour of the node and holds over a plain "name", which is for all.
const std::string* FieldBinder::TakeAttribute(std::string_view name) {
  const std::string* value = nullptr;
  for (std::size_t i = 0; i < _element.attributes.size(); ++i) {
    const auto& attribute = _element.attributes[i];
    if (!attribute.name.ends_with(name)) {
      continue;
    }
    const bool plain = attribute.name.size() == name.size();
    const bool qualified =
        !plain && _behaviour && attribute.name.find('.') != std::string::npos &&
        attribute.name == TypeName(typeid(*_behaviour)) + "." + std::string(name);
    // A qualified value replaces a plain one, and a plain one only fills a gap, so the order of
    // the attributes does not matter. With `fontSize` 1 and `WorldText.fontSize` 2, a `WorldText`
    // gets 2 and other behaviours get 1.
    if (qualified || (plain && !value)) {
      value = &attribute.value;
    }
    if (qualified || plain) {
      // A plain attribute counts as used even where a qualified one wins, or it would be refused
      // as a leftover.
      _usedAttributes[i] = true;
    }
  }
  return value;
}

bool FieldBinder::Parse(std::string_view name, const std::function<void(std::string_view)>& parse) {
  const std::string* text = TakeAttribute(name);
  if (text) {
    try {
      parse(*text);
    } catch (const Error& error) {
      Fail("{}: {}: {}", source(), name, error.what());
    }
  }
  return text != nullptr;
}

Node* FieldBinder::Resolve(std::string_view name, NodeTest fits, const std::type_info& type,
                           bool required) {
  const std::string* path = TakeAttribute(name);
  // Without an attribute, the field's own name is searched for below the node. An empty attribute
  // means no node on purpose, which still fails if the field is required. Any other path must lead
  // somewhere, since `Follow` fails instead of returning null.
  Node* node = !path           ? FindBelow(_node, name, fits)
               : path->empty() ? nullptr
                               : &Follow(*path, fits, type);
  if (!node && required) {
    Fail("{}: {} needs a {} named '{}'", source(),
         _behaviour ? TypeName(typeid(*_behaviour)) : _element.tag, TypeName(type), name);
  }
  return node;
}

std::vector<Node*> FieldBinder::ResolveAll(std::string_view name, NodeTest fits,
                                           const std::type_info& type) {
  std::vector<Node*> nodes;
  // Nodes listed by path keep the order in which they are written. Otherwise the fitting direct
  // children of the node with the field's name are taken, and without such a node the list is
  // empty.
  if (const std::string* paths = TakeAttribute(name)) {
    for (const std::string_view path : SplitWords(*paths)) {
      nodes.push_back(&Follow(path, fits, type));
    }
  } else if (const Node* holder = FindBelow(_node, name, AnyNode)) {
    for (const auto& child : holder->children()) {
      if (fits(*child)) {
        nodes.push_back(child.get());
      }
    }
  }
  return nodes;
}

// Looks below the node first, then below each ancestor up to the template's root.
Node& FieldBinder::Follow(std::string_view path, NodeTest fits, const std::type_info& type) const {
  const auto names = Text::WordViews(path, "/");
  // Ends after `_top` has been the scope, so a path does not start its search outside the
  // template.
  for (Node* scope = &_node; scope != _top.parent(); scope = scope->parent()) {
    Node* node = scope;
    for (std::size_t i = 0; node && i < names.size(); ++i) {
      const NodeTest test = i + 1 == names.size() ? fits : AnyNode;
      // "." stays where it is, and the first name may be the scope's own. Only the last name has
      // to pass `fits`; those before it merely lead there.
      const bool itself = names[i] == "." || (i == 0 && node->name() == names[i] && test(*node));
      // Each name may lie at any depth below the one before. For "Bar/Label" the nearest "Bar" is
      // taken; if it has no fitting "Label", the search goes on from the next scope, not with
      // another "Bar".
      node = itself ? node : FindBelow(*node, names[i], test);
    }
    // Tested again because a step by "." has not been tested at all.
    if (node && fits(*node)) {
      return *node;
    }
  }
  Fail("{}: there is no {} at '{}'", source(), TypeName(type), path);
}

// The field `clips` takes the elements <clip>, and also <clips> where a name has no such plural.
void FieldBinder::ForEachItem(std::string_view name,
                              const std::function<void(FieldBinder&)>& bind) {
  for (std::size_t i = 0; i < _element.items.size(); ++i) {
    const Blueprint& item = _element.items[i];
    if (name == item.tag || name == item.tag + "s") {
      _usedItems[i] = true;
      // Each item gets a binder of its own for its attributes, while paths in it still start from
      // the same node.
      FieldBinder fields(item, _node, _top);
      bind(fields);
      // Nothing else binds this item, so its unknown attributes can be refused right away.
      fields.RefuseLeftovers();
    }
  }
}

}  // namespace qx
