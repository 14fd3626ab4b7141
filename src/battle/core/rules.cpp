/*
 * Follows the contexts to the library's global settings and to a tower kind's progress entity,
 * failing with the id when no kind has it.
 */
#include "battle/core/rules.h"

#include "data/battle/lib_globals.h"
#include "data/battle/library_data.h"

namespace qx::Rules {

const LibGlobals& Globals(const Contexts& contexts) {
  return *Library(contexts).globals;
}

ProgressEntity& KindProgress(const Contexts& contexts, int progressId) {
  ProgressEntity* kind = ContextsExtensions::GetEntityWithId(contexts.progress, progressId);
  Check(kind != nullptr, "No tower kind has the progress id {}", progressId);
  return *kind;
}

}  // namespace qx::Rules
