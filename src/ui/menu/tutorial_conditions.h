// Evaluates the condition trees that start, skip and advance the tutorials.
#pragma once

#include "ecs/contexts.h"

namespace qx {

struct LibCondition;

namespace TutorialConditions {

// The one-frame signals that it finds are used up, and the pending tutorial battle start that it
// matches is removed, so that evaluating a tree twice may give different answers. Both branches of
// a choice are always evaluated, for the same reason.
bool Check(Contexts& contexts, const LibCondition& condition);

// Compares a count with `value` by one of the comparisons of the tutorial data: 0 equal, 1 less,
// 2 at most, 3 greater, 4 at least. Any other comparison is false.
bool Compare(int count, int value, int comparison);

}  // namespace TutorialConditions
}  // namespace qx
