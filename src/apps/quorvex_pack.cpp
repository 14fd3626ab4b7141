// The build tool that packs the content, and refuses content that does not hold together.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "engine/base/error.h"
#include "engine/text/arguments.h"
#include "pack/content_packer.h"

namespace {

// Takes the options and three folders from the command line, lets PackContent do the work and
// reports what it found. Run reads the arguments, Pack prints the findings, and main turns a
// thrown exception into the same exit code as an error in the content, 1.
constexpr char kUsage[] =
    R"(Usage: quorvex-pack [--strict] [--code DIR] CONTENT_DIR CONFIG_DIR OUTPUT_DIR
  --strict    a sprite, template or sound that is named but missing is an error
  --code DIR  also check the names of texts, sprites, templates and sounds that the C++ sources
              in DIR write out
  --help
)";
constexpr std::size_t kFolders = 3;

int Pack(const qx::PackOptions& options) {
  const qx::Findings findings = qx::PackContent(options);
  for (const std::string& error : findings.errors) {
    fmt::print(stderr, "error: {}\n", error);
  }
  // Only a note, with no effect on the exit code, which rests on the errors alone.
  if (!findings.missingAssets.empty()) {
    fmt::print(stderr,
               "note: {} uses of missing sprites, templates or sounds; --strict lists them\n",
               findings.missingAssets.size());
  }
  return findings.errors.empty() ? 0 : 1;
}

int Run(qx::Arguments arguments) {
  if (arguments.TakeFlag("--help")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const bool strict = arguments.TakeFlag("--strict");
  const std::string codeDir = arguments.TakeValue("--code").value_or("");
  // Taken after the options, so that what is left is the folders.
  const std::vector<std::string> folders = arguments.TakeRest(kFolders);
  // Guards the three indexes below; fewer folders would be read past the end of the list.
  qx::Check(folders.size() == kFolders, "needs CONTENT_DIR CONFIG_DIR OUTPUT_DIR (see --help)");
  return Pack({.contentDir = folders[0],
               .configDir = folders[1],
               .outputDir = folders[2],
               .strict = strict,
               .codeDir = codeDir});
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run({argc, argv});
  } catch (const std::exception& error) {
    fmt::print(stderr, "error: {}\n", error.what());
    return 1;
  }
}
