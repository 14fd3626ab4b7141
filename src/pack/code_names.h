// The names that the C++ code writes out itself, rather than reading them from the game data, so
// that the packer checks them as it checks the data's.
#pragma once

#include <vector>

#include "pack/findings.h"
#include "pack/source_files.h"

namespace qx {

// Looks for the code's literals that name content:
// - "str_..." is a text key; a missing one is an error, as in the game data;
// - StringHash("...") is a template (an effect's) or a sound;
// - GetSprite("...") is a sprite; SoundManager's Play("...") and a `...Sound = "..."` default are
//   sounds;
// - a `...Scene[] = "..."` constant and the dialog of SystemDialog::Open are templates.
// A literal that ends in "_" is the start of a name that the code completes, and is not checked.
// Missing sprites, templates and sounds are counted as the data's are.
void CheckCodeNames(const std::vector<SourceFile>& code, const ContentNames& names,
                    Findings& findings);

// The names that the code completes with each value of an enumeration, such as "currency_" and
// every currency type in lower case: each must be made.
void CheckCodeFamilies(const ContentNames& names, Findings& findings);

}  // namespace qx
