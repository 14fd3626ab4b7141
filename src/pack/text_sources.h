// The texts of the content: string tables, bot names, and the text keys that templates use.
#pragma once

#include "data/meta/lib_localization.h"
#include "pack/findings.h"
#include "pack/source_files.h"

namespace qx {

// From `key = text` lines, ordered by key. `\n` in a text is a line break.
LibLocalization ReadStringTable(const std::vector<SourceFile>& files, Findings& findings);

// One name a line.
LibNames ReadBotNames(const std::vector<SourceFile>& files, Findings& findings);

// Reports each quoted "str_..." key without a text. A key built from a parameter is not checked.
void CheckTemplateTexts(const SourceFile& file, const NameSet& texts, Findings& findings);

// The game knows a name only by its hash, so two names of one kind must not share theirs.
void CheckHashCollisions(const NameSet& names, std::string_view kind, Findings& findings);

}  // namespace qx
