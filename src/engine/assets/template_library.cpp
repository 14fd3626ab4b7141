/*
 * Turns XML files into templates: trees of blueprints in which includes, arguments, slots, styles
 * and theme values are resolved. Adding a file only parses it and stores its templates, styles and
 * theme values by name. Names are looked up when a template is first asked for, so files may come
 * in any order, but those it needs must be in before that. `Expanded` then runs `Include` and
 * `Expand`, which call each other down the tree, and keeps the result. The parsed files stay with
 * the store, since definitions and styles point into them.
 */
#include "engine/assets/template_library.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <pugixml.hpp>

#include "engine/scene/fields.h"
#include "engine/text/string_hash.h"

namespace qx {
namespace {

using Values = std::map<std::string, std::string, std::less<>>;

// Holds for includes and for styles built on styles: a cycle ends in an error at this depth
// instead of exhausting the stack.
constexpr int kMaxIncludeDepth = 32;
// As a parameter's default: there is none.
constexpr std::string_view kRequired = "?";

struct File {
  std::string name;
  std::string text;
  pugi::xml_document document;

  std::string Place(std::ptrdiff_t offset) const {
    const auto end = text.begin() + std::clamp<std::ptrdiff_t>(offset, 0, std::ssize(text));
    return fmt::format("{}:{}", name, 1 + std::count(text.begin(), end, '\n'));
  }
  std::string Place(pugi::xml_node element) const { return Place(element.offset_debug()); }
};

// A template as written, with its tree once that has been asked for. `parameters` maps each name
// to its default, and `part` is set by the `part` attribute or by a parameter that has no default.
struct Definition {
  const File* file;
  pugi::xml_node root;
  std::string label;
  Values parameters;
  bool part = false;
  Template expanded;
};

// What an element is expanded in: its template's arguments, and what goes into its slots.
struct Scope {
  // The file that holds the template, not the one that includes it, so that places in errors match
  // the element being expanded.
  const File& file;
  Values arguments;
  // Already expanded in the includer's scope. Slots move elements out of here, and what no slot
  // took goes back to the includer.
  std::vector<Blueprint> slotted;
  int depth = 0;
};

bool Is(pugi::xml_node element, std::string_view tag) {
  return element.name() == tag;
}

bool IsNameCharacter(char c) {
  // The cast matters: `isalnum` is undefined for the negative values that bytes beyond ASCII have
  // where `char` is signed.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The last setting of a name wins and goes to the end, so each name occurs once. Styles, own
// attributes and an includer's overrides all rest on the order of these calls.
void SetAttribute(Blueprint& element, Blueprint::Attribute attribute) {
  std::erase_if(element.attributes, [&](const auto& old) { return old.name == attribute.name; });
  element.attributes.push_back(std::move(attribute));
}

// A tag that starts with a small letter is an item, kept apart from the child elements. The tag
// must not be empty.
bool IsItem(const Blueprint& element) {
  return std::islower(static_cast<unsigned char>(element.tag.front()));
}

}  // namespace

class TemplateLibrary::Store {
 public:
  void Add(const std::string& fileName, std::string xml, const std::string& label);
  Template Expanded(const std::string& key, Definition& definition) const;

  std::map<std::string, Definition, std::less<>> definitions;
  std::map<std::int32_t, std::string> keysByHash;
  Values themeValues;

 private:
  void Define(const std::string& key, const File& file, pugi::xml_node element,
              const std::string& label);
  void ReadTheme(const File& file, pugi::xml_node theme);
  std::string Substitute(std::string_view text, const Values& arguments) const;
  void ApplyStyles(Blueprint& target, std::string_view names, int depth = 0) const;
  void ApplyAttributes(Blueprint& target, const Values& attributes) const;
  Values ReadAttributes(pugi::xml_node element, const Scope& scope) const;
  std::vector<Blueprint> ExpandChildren(pugi::xml_node element, Scope& scope) const;
  Blueprint Expand(pugi::xml_node element, Scope& scope) const;
  Blueprint Include(const Definition& definition, Values& attributes,
                    std::vector<Blueprint>& children, int depth) const;

  // Held by pointer so that a `File` stays where it is while the vector grows; definitions keep
  // its address.
  std::vector<std::unique_ptr<File>> _files;
  std::map<std::string, pugi::xml_node, std::less<>> _styles;
};

void TemplateLibrary::Store::Add(const std::string& fileName, std::string xml,
                                 const std::string& label) {
  File& file = *_files.emplace_back(std::make_unique<File>(fileName, std::move(xml)));
  const pugi::xml_parse_result parsed =
      file.document.load_buffer(file.text.data(), file.text.size());
  if (!parsed) {
    Fail("{}: {}", file.Place(parsed.offset), parsed.description());
  }
  const pugi::xml_node root = file.document.document_element();
  if (Is(root, "Theme")) {
    ReadTheme(file, root);
  } else if (Is(root, "Templates")) {
    for (const pugi::xml_node element : root.children()) {
      Define(element.attribute("key").value(), file, element, label);
    }
  } else {
    // The key is the bare file name: "ui/shop.xml" defines "shop". The folder does not count, so
    // equal names in two folders clash.
    Define(std::filesystem::path(fileName).stem(), file, root, label);
  }
}

void TemplateLibrary::Store::Define(const std::string& key, const File& file,
                                    pugi::xml_node element, const std::string& label) {
  Definition definition{&file, element, label};
  if (Is(element, "Template")) {
    // The `Template` element is only a wrapper: its child is the root and its attributes are
    // parameters. In <Template key="Row" title="?" width="100">, `title` must be given, which
    // makes the template a part, and `width` falls back to 100.
    definition.root = element.first_child();
    for (const pugi::xml_attribute attribute : element.attributes()) {
      if (attribute.name() == std::string_view("part")) {
        definition.part |= attribute.as_bool();
      } else if (attribute.name() != std::string_view("key")) {
        definition.parameters[attribute.name()] = attribute.value();
        definition.part |= attribute.value() == kRequired;
      }
    }
  }
  // A bare element is its own root. Within a wrapper, the first child must also be the last.
  const bool oneRoot = definition.root == element || definition.root == element.last_child();
  if (key.empty() || !definition.root || !oneRoot) {
    Fail("{}: a template needs a key and exactly one root element", file.Place(element));
  }
  // Catches a key that is defined twice as well as two keys with the same hash, either of which
  // would make `FindByHash` ambiguous.
  if (const auto [other, added] = keysByHash.emplace(StringHash(key), key); !added) {
    Fail("{}: the key '{}' clashes with '{}' in {}", file.Place(element), key, other->second,
         definitions.at(other->second).file->name);
  }
  definitions.emplace(key, std::move(definition));
}

// Styles are kept as nodes and resolved only when applied, so they may refer to styles and theme
// values that are read later. Styles and values have separate names, each unique over all theme
// files.
void TemplateLibrary::Store::ReadTheme(const File& file, pugi::xml_node theme) {
  for (const pugi::xml_node entry : theme.children()) {
    const std::string name = entry.attribute("name").value();
    const bool added = Is(entry, "Style")
                           ? _styles.emplace(name, entry).second
                           : themeValues.emplace(name, entry.attribute("value").value()).second;
    if (!added) {
      Fail("{}: '{}' is defined twice", file.Place(entry), name);
    }
  }
}

// $name or ${name} is an argument and @name a theme value; $$ and @@ are the signs themselves.
std::string TemplateLibrary::Store::Substitute(std::string_view text,
                                               const Values& arguments) const {
  // With `size` as 12, "${size}px $$5" becomes "12px $5": the braces end the name before "px", and
  // the doubled sign stands for one.
  std::string result;
  for (auto at = text.find_first_of("$@"); at != text.npos; at = text.find_first_of("$@")) {
    const char sign = text[at];
    result += text.substr(0, at);
    text.remove_prefix(at + 1);
    if (text.starts_with(sign)) {
      result += sign;
      text.remove_prefix(1);
      continue;
    }
    const bool braced = text.starts_with('{');
    text.remove_prefix(braced);
    const std::string_view name(text.begin(),
                                std::find_if_not(text.begin(), text.end(), IsNameCharacter));
    text.remove_prefix(std::min(text.size(), name.size() + braced));
    const Values& values = sign == '$' ? arguments : themeValues;
    const auto value = values.find(name);
    Check(value != values.end(), "{}{} is not defined", sign, name);
    // The inserted value is not scanned again, so signs within an argument or theme value stay as
    // they are.
    result += value->second;
  }
  return result += text;
}

void TemplateLibrary::Store::ApplyStyles(Blueprint& target, std::string_view names,
                                         int depth) const {
  Check(depth < kMaxIncludeDepth, "the style '{}' includes itself", names);
  for (const std::string_view name : SplitWords(names)) {
    const auto style = _styles.find(name);
    Check(style != _styles.end(), "there is no style '{}'", name);
    // The styles that this one builds on go first, so its own fields override theirs. In a list of
    // names, later styles override earlier ones in the same way.
    ApplyStyles(target, style->second.attribute("style").value(), depth + 1);
    for (const pugi::xml_attribute attribute : style->second.attributes()) {
      const std::string_view field = attribute.name();
      if (field != "name" && field != "style") {
        // Styles see theme values but no arguments, so a $name in one is an error. The `true`
        // tells these attributes from those that `ApplyAttributes` sets from an element.
        SetAttribute(target, {std::string(field), Substitute(attribute.value(), {}), true});
      }
    }
  }
}

void TemplateLibrary::Store::ApplyAttributes(Blueprint& target, const Values& attributes) const {
  // Styles go first wherever the attribute stands, so that the element's own values win: a style's
  // width of 100 gives way to a width of 200 written beside it. On an include, both override what
  // the template's root has set, while behaviours add to those already there.
  if (const auto style = attributes.find("style"); style != attributes.end()) {
    ApplyStyles(target, style->second);
  }
  for (const auto& [name, value] : attributes) {
    if (name == "behaviour") {
      for (const std::string_view behaviour : SplitWords(value)) {
        target.behaviours.emplace_back(behaviour);
      }
    } else if (name != "style") {
      SetAttribute(target, {name, value});
    }
  }
}

// An attribute that is just an empty argument is left out, so the field keeps its default.
Values TemplateLibrary::Store::ReadAttributes(pugi::xml_node element, const Scope& scope) const {
  Values attributes;
  for (const pugi::xml_attribute attribute : element.attributes()) {
    std::string value = Substitute(attribute.value(), scope.arguments);
    // With an empty `title`, text="$title" is dropped, but text="" was written empty and is kept.
    if (!value.empty() || *attribute.value() == '\0') {
      attributes[attribute.name()] = std::move(value);
    }
  }
  // On an element directly under `Templates` this is the template's name and not a field.
  if (Is(element.parent(), "Templates")) {
    attributes.erase("key");
  }
  return attributes;
}

std::vector<Blueprint> TemplateLibrary::Store::ExpandChildren(pugi::xml_node element,
                                                              Scope& scope) const {
  std::vector<Blueprint> children;
  for (const pugi::xml_node child : element.children()) {
    if (child.type() != pugi::node_element) {
      Fail("{}: text belongs in an attribute", scope.file.Place(child));
    }
    if (Is(child, "Slot")) {
      const std::string_view slot = child.attribute("name").value();
      // Moves the matching content into the slot's place, in its order. A slot without a name
      // takes what names no slot, and the first slot of a name leaves nothing for a second. Items
      // are passed over and stay for the root.
      std::erase_if(scope.slotted, [&](Blueprint& content) {
        const auto* wanted = content.Find("slot");
        if (IsItem(content) || (wanted ? wanted->value : "") != slot) {
          return false;
        }
        // It has done its work as a direction to the slot and must not reach the blueprint as a
        // field.
        std::erase_if(content.attributes, [](const auto& own) { return own.name == "slot"; });
        children.push_back(std::move(content));
        return true;
      });
    } else if (Blueprint expanded = Expand(child, scope); !expanded.tag.empty()) {
      children.push_back(std::move(expanded));
    }
  }
  return children;
}

// Gives a blueprint without a tag for an element whose `if` does not hold.
Blueprint TemplateLibrary::Store::Expand(pugi::xml_node element, Scope& scope) const {
  // Children come first, as an include needs them ready for its slots. They are expanded outside
  // the `try`, so an error in a child carries the child's place without that of every element
  // around it.
  std::vector<Blueprint> children = ExpandChildren(element, scope);
  const std::string place = scope.file.Place(element);
  try {
    Values attributes = ReadAttributes(element, scope);
    if (element.attribute("if")) {
      const auto condition = attributes.extract("if");
      // An argument that came out empty has been dropped by `ReadAttributes`, hence the test for a
      // missing condition. Any text other than "false" holds, even "0".
      if (!condition || condition.mapped().empty() || condition.mapped() == "false") {
        return {};
      }
    }

    Blueprint result{.tag = element.name()};
    const bool explicitInclude = Is(element, "Include");
    const auto included = definitions.find(explicitInclude ? attributes["template"] : result.tag);
    // A behaviour wins over a template of the same name; such a template can still be reached
    // through `Include`.
    const bool namesTemplate =
        included != definitions.end() && !IsItem(result) && !BehaviourType::Find(result.tag);
    if (explicitInclude || namesTemplate) {
      Check(included != definitions.end(), "there is no template '{}'", attributes["template"]);
      attributes.erase("template");
      // `Include` takes the parameters and slot contents out of both containers. What remains is
      // applied to the template's root below, so an includer can override its fields and add
      // children to it.
      result = Include(included->second, attributes, children, scope.depth + 1);
      result.tag = included->first;
    } else if (!Is(element, "Node") && !IsItem(result)) {
      // A tag that is neither `Node`, an item nor a template is short for a node with the
      // behaviour of that name.
      result.behaviours.push_back(result.tag);
    }
    result.source = place;
    ApplyAttributes(result, attributes);
    for (Blueprint& child : children) {
      (IsItem(child) ? result.items : result.children).push_back(std::move(child));
    }
    return result;
  } catch (const Error& error) {
    // Each include on the way out puts its own place in front, so the message leads from the outer
    // file to the cause, as in "shop.xml:4: row.xml:2: there is no style 'x'".
    Fail("{}: {}", place, error.what());
  }
}

// Takes the template's parameters out of `attributes`, and out of `children` what its slots take.
Blueprint TemplateLibrary::Store::Include(const Definition& definition, Values& attributes,
                                          std::vector<Blueprint>& children, int depth) const {
  Check(depth < kMaxIncludeDepth, "the template includes itself");
  Scope scope{*definition.file, {}, std::move(children), depth};
  for (const auto& [name, fallback] : definition.parameters) {
    const auto given = attributes.extract(name);
    Check(given || fallback != kRequired, "the parameter '{}' is missing", name);
    // A default may use theme values but not other parameters. An argument that `ReadAttributes`
    // dropped as empty counts as not given, so it gets the default, or fails if the parameter is
    // required.
    scope.arguments[name] = given ? given.mapped() : Substitute(fallback, {});
  }
  Blueprint result = Expand(definition.root, scope);
  children = std::move(scope.slotted);
  return result;
}

// Expands a template on its own, once, and shares the result from then on; files added later do
// not change it. A required parameter makes this throw, as there are no arguments here. A failure
// stores nothing, so the next call tries again.
Template TemplateLibrary::Store::Expanded(const std::string& key, Definition& definition) const {
  if (!definition.expanded) {
    Values noArguments;
    std::vector<Blueprint> noChildren;
    Blueprint root = Include(definition, noArguments, noChildren, 0);
    root.tag = key;
    definition.expanded = Template(key, std::make_shared<const Blueprint>(std::move(root)));
  }
  return definition.expanded;
}

TemplateLibrary::TemplateLibrary() : _store(std::make_unique<Store>()) {}
// Defined here because destroying the `unique_ptr` needs the complete `Store`.
TemplateLibrary::~TemplateLibrary() = default;

void TemplateLibrary::AddFolder(const std::string& folder) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().extension() == ".xml") {
      // The first folder below `folder` becomes the label: "battle/units/orc.xml" gets "battle",
      // and a file at the top gets an empty one.
      const auto relative = entry.path().lexically_relative(folder);
      std::ifstream stream(entry.path(), std::ios::binary);
      AddText(relative, std::string(std::istreambuf_iterator<char>(stream), {}),
              relative.has_parent_path() ? relative.begin()->string() : "");
    }
  }
}

void TemplateLibrary::AddText(const std::string& fileName, std::string xml,
                              const std::string& label) {
  _store->Add(fileName, std::move(xml), label);
}

// An unknown key gives an empty template, while a known one whose expansion fails throws.
// `Contains` tells only that a key is defined, not that it expands.
Template TemplateLibrary::Find(std::string_view key) {
  const auto found = _store->definitions.find(key);
  return found == _store->definitions.end() ? Template()
                                            : _store->Expanded(found->first, found->second);
}

Template TemplateLibrary::FindByHash(std::int32_t keyHash) {
  const auto found = _store->keysByHash.find(keyHash);
  return found == _store->keysByHash.end() ? Template() : Find(found->second);
}

bool TemplateLibrary::Contains(std::string_view key) const {
  return _store->definitions.contains(key);
}

// Sorted by key, as the map is, whatever order the files came in.
std::vector<std::string> TemplateLibrary::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, definition] : _store->definitions) {
    keys.push_back(key);
  }
  return keys;
}

std::vector<std::string> TemplateLibrary::KeysWithLabel(std::string_view label) const {
  std::vector<std::string> keys = Keys();
  std::erase_if(keys, [&](const auto& key) { return _store->definitions.at(key).label != label; });
  return keys;
}

// Lets a caller pass over templates that are not to be expanded alone; an unknown key is no part.
bool TemplateLibrary::IsPart(std::string_view key) const {
  const auto found = _store->definitions.find(key);
  return found != _store->definitions.end() && found->second.part;
}

}  // namespace qx
