// What each kind of tutorial step does once its condition holds: shows the tutorial's dialog or
// highlight, or changes the battle through the battle server's service commands.
#pragma once

#include "ecs/contexts.h"

namespace qx {

struct LibTutorialStep;

namespace TutorialSteps {

void Perform(Contexts& contexts, const LibTutorialStep& step);

// A flag argument is on exactly when it is 1.
bool IntFlag(const LibTutorialStep& step, std::size_t index);
int IntArgument(const LibTutorialStep& step, std::size_t index);

}  // namespace TutorialSteps
}  // namespace qx
