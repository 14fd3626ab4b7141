// Finds the nodes that a journey speaks of, among those that the player is shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qx {

class Node;

// Active, and not on a hidden canvas, in a faded-out group or on a page that is turned away. What
// is covered or scrolled out of sight still counts. Parents come first; `top` is among them.
std::vector<Node*> ShownNodes(Node& top);

// `query` is steps joined by "/", each below the last: a node's name, a template's key or a
// behaviour's class, then perhaps ":text" that it must show and "[n]" for one match, from 0.
std::vector<Node*> FindNodes(Node& top, std::string_view query);

// What the labels at and below a node read.
std::vector<std::string> ShownTexts(Node& node);
// A "*" in the pattern stands for any characters.
bool ShowsText(Node& node, std::string_view pattern);

// One line for each node that is in sight and has a name, a text or a behaviour of the game.
std::string DescribeTree(Node& top);

}  // namespace qx
