// The keys that the template files define, by which the library names its views and effects.
#pragma once

#include "pack/findings.h"
#include "pack/source_files.h"

namespace qx {

// A file's key is its stem. A <Templates> file has the keys of its children, and a <Theme> none.
// Reports broken XML and a key that is missing or defined twice.
NameSet ReadTemplateKeys(const std::vector<SourceFile>& files, Findings& findings);

// The sounds that a file's templates play: each <Sound>'s clip, and the sound templates that
// events (`call="Sound"`) and members such as `clickSound` or `bossMusic` name.
void CheckTemplateSounds(const SourceFile& file, const ContentNames& names, Findings& findings);

}  // namespace qx
