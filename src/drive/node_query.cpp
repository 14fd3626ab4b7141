/*
 * Walks the node tree of the game to resolve textual queries and to print what is on the screen. A
 * query is split at its slashes, and each step searches below the nodes that the step before it
 * found. The searches and the text checks gather their nodes through `CollectShown`, so what
 * `IsShown` rejects is hidden from them together with all below it. The printed tree walks by
 * itself and also drops what is clipped away, so a query can find nodes that the tree does not
 * list. Nothing is cached: each call reads the tree as it stands.
 */
#include "drive/node_query.h"

#include <algorithm>

#include "engine/render/world_text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pager.h"
#include "engine/ui/toggle.h"

namespace qx {
namespace {

// False for a node that lies outside the parent that clips it.
bool IsInSight(const Node& node) {
  // Only the nearest clipping ancestor is tested. A node without a rect, or with nothing above
  // that clips, counts as in sight.
  const RectTransform* rect = RectTransform::Of(node);
  for (const auto* above = rect ? rect->parentRect() : nullptr; above;
       above = above->parentRect()) {
    if (above->clip) {
      // Taking one unit off each side keeps a page that merely touches the edge of the clip from
      // counting as in sight.
      constexpr Insets kSliver{1, 1, 1, 1};
      return rect->screenRect().Overlaps(kSliver.Shrink(above->screenRect()));
    }
  }
  return true;
}

// Apart from activity, this judges the node alone: a canvas or group further up is not looked at,
// so callers must walk from the top and stop at the first hidden node. The clip matters only for
// direct children of a pager.
bool IsShown(const Node& node) {
  if (!node.activeInTree()) {
    return false;
  }
  const auto* canvas = node.Get<Canvas>();
  const auto* group = node.Get<CanvasGroup>();
  const bool isPage = node.parent() && node.parent()->Get<Pager>();
  return (!canvas || canvas->enabled()) && (!group || group->alpha() > 0) &&
         (!isPage || IsInSight(node));
}

void CollectShown(Node& node, std::vector<Node*>& shown) {
  if (IsShown(node)) {
    shown.push_back(&node);
    for (const auto& child : node.children()) {
      CollectShown(*child, shown);
    }
  }
}

std::string ClassOf(const Behaviour& behaviour) {
  return TypeName(typeid(behaviour));
}

bool IsCalled(const Node& node, std::string_view name) {
  if (node.name() == name) {
    return true;
  }
  const Blueprint* element = node.blueprint();
  return element && (element->tag == name ||
                     std::count(element->behaviours.begin(), element->behaviours.end(), name) > 0);
}

// An enabled label wins over a world text. The pointer leads into the behaviour's own string, so
// it must not outlive the node; null means that the node has no text to show.
const std::string* TextOf(const Node& node) {
  if (const auto* label = node.Get<Label>(); label && label->enabled()) {
    return &label->text();
  }
  const auto* text = node.Get<WorldText>();
  return text && text->enabled() ? &text->text() : nullptr;
}

// Without a star the whole text must be equal. With one, every possible end of the star is tried:
// "Wave *2" against "Wave 12" first compares "12" with "2", then "2" with "2", and matches.
bool Matches(std::string_view text, std::string_view pattern) {
  const std::size_t star = pattern.find('*');
  if (star == pattern.npos || !text.starts_with(pattern.substr(0, star))) {
    return text == pattern;
  }
  for (std::size_t rest = star; rest <= text.size(); ++rest) {
    if (Matches(text.substr(rest), pattern.substr(star + 1))) {
      return true;
    }
  }
  return false;
}

// Holds views into the query, which must outlive it. "Row:Gold[2]" gives the index 2, the name
// "Row" and the text "Gold".
struct Step {
  explicit Step(std::string_view step) {
    // The index comes off first, so that it does not end up in the text.
    if (const std::size_t bracket = step.rfind('['); step.ends_with(']') && bracket != step.npos) {
      ParseAttribute(step.substr(bracket + 1, step.size() - bracket - 2), index);
      step = step.substr(0, bracket);
    }
    name = step.substr(0, step.find(':'));
    if (name.size() < step.size()) {
      text = step.substr(name.size() + 1);
    }
  }

  std::vector<Node*> FindBelow(const std::vector<Node*>& scopes) const {
    std::vector<Node*> found;
    for (Node* scope : scopes) {
      for (Node* node : ShownNodes(*scope)) {
        // Scopes may be nested and reach the same node twice; it is kept once, or the indices
        // would shift.
        if (node != scope && IsCalled(*node, name) && (!text || ShowsText(*node, *text)) &&
            std::count(found.begin(), found.end(), node) == 0) {
          found.push_back(node);
        }
      }
    }
    if (!index) {
      return found;
    }
    // The index counts through the matches of all scopes together, not within each: "Row/icon[1]"
    // is the second icon found under any row. Out of range gives no match instead of an error.
    return *index >= 0 && *index < std::ssize(found) ? std::vector{found[*index]}
                                                     : std::vector<Node*>();
  }

  std::string_view name;
  std::optional<std::string_view> text;
  std::optional<std::int32_t> index;
};

bool IsMereLook(const Behaviour& behaviour) {
  return dynamic_cast<const RectTransform*>(&behaviour) ||
         dynamic_cast<const Graphic*>(&behaviour) || dynamic_cast<const LayoutGroup*>(&behaviour) ||
         dynamic_cast<const Renderer*>(&behaviour);
}

// Empty for a node that is only structure or decoration.
std::string Describe(const Node& node) {
  std::string details;
  for (const auto& behaviour : node.behaviours()) {
    if (!IsMereLook(*behaviour)) {
      details += " " + ClassOf(*behaviour);
    }
  }
  if (const std::string* text = TextOf(node)) {
    details += fmt::format(" \"{}\"", *text);
  }
  // Tested before the sprite and the rect are added, as those alone do not earn a node a line. A
  // name that differs from the template's key does.
  if (details.empty() && node.blueprint() && node.blueprint()->tag == node.name()) {
    return {};
  }
  if (const auto* image = node.Get<Image>(); image && image->sprite()) {
    details += fmt::format(" <{}>", image->sprite().name());
  }
  if (const auto* toggle = node.Get<Toggle>()) {
    details += toggle->isOn() ? " on" : " off";
  }
  if (const auto* control = node.Get<Control>(); control && !control->isUsable()) {
    details += " disabled";
  }
  if (const RectTransform* rect = RectTransform::Of(node)) {
    const Rect box = rect->screenRect();
    details += fmt::format(" ({:.0f},{:.0f} {:.0f}x{:.0f})", box.x, box.y, box.width, box.height);
  }
  return node.name() + details;
}

void DescribeBelow(const Node& parent, int depth, std::string& lines) {
  for (const auto& node : parent.children()) {
    if (IsShown(*node) && IsInSight(*node)) {
      const std::string line = Describe(*node);
      if (!line.empty()) {
        lines += std::string(2 * depth, ' ') + line + "\n";
      }
      // Children of a node without a line move up to its depth, since the bool adds 0 or 1.
      DescribeBelow(*node, depth + !line.empty(), lines);
    }
  }
}

}  // namespace

std::vector<Node*> ShownNodes(Node& top) {
  std::vector<Node*> shown;
  CollectShown(top, shown);
  return shown;
}

std::vector<Node*> FindNodes(Node& top, std::string_view query) {
  const std::size_t slash = query.rfind('/');
  // The recursion resolves all before the last slash first, and its matches become the scopes of
  // the last step.
  return slash == query.npos
             ? Step(query).FindBelow({&top})
             : Step(query.substr(slash + 1)).FindBelow(FindNodes(top, query.substr(0, slash)));
}

std::vector<std::string> ShownTexts(Node& node) {
  std::vector<std::string> texts;
  for (const Node* below : ShownNodes(node)) {
    if (const std::string* text = TextOf(*below)) {
      texts.push_back(*text);
    }
  }
  return texts;
}

bool ShowsText(Node& node, std::string_view pattern) {
  const std::vector<std::string> texts = ShownTexts(node);
  return std::any_of(texts.begin(), texts.end(),
                     [&](const std::string& text) { return Matches(text, pattern); });
}

std::string DescribeTree(Node& top) {
  std::string lines;
  DescribeBelow(top, 0, lines);
  return lines;
}

}  // namespace qx
