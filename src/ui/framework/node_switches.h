// Shows or hides several nodes of a template together.
#pragma once

#include "engine/base/handle.h"
#include "engine/base/list.h"

namespace qx {

class Node;

// A node that is gone is passed over: templates leave out the parts that they do not have.
void ShowAll(const List<Handle<Node>>& nodes, bool shown);

}  // namespace qx
