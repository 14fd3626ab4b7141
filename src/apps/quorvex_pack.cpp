// The build tool that packs the content, and refuses content that does not hold together.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "pack/content_packer.h"

namespace {

constexpr char kUsage[] =
    R"(Usage: quorvex-pack [--strict] [--code DIR] CONTENT_DIR CONFIG_DIR OUTPUT_DIR
  --strict    a sprite, template or sound that is named but missing is an error
  --code DIR  also check the names of texts, sprites, templates and sounds that the C++ sources
              in DIR write out
)";

int Pack(const qx::PackOptions& options) {
  const qx::Findings findings = qx::PackContent(options);
  for (const std::string& error : findings.errors) {
    fmt::print(stderr, "error: {}\n", error);
  }
  if (!findings.missingAssets.empty()) {
    fmt::print(stderr,
               "note: {} uses of missing sprites, templates or sounds; --strict lists them\n",
               findings.missingAssets.size());
  }
  return findings.errors.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const bool strict = std::erase(arguments, "--strict") > 0;
  std::string codeDir;
  if (const auto code = std::ranges::find(arguments, "--code"); code != arguments.end()) {
    if (code + 1 == arguments.end()) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    codeDir = *(code + 1);
    arguments.erase(code, code + 2);
  }
  if (arguments.size() != 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    return Pack({.contentDir = arguments[0],
                 .configDir = arguments[1],
                 .outputDir = arguments[2],
                 .strict = strict,
                 .codeDir = codeDir});
  } catch (const std::exception& error) {
    fmt::print(stderr, "error: {}\n", error.what());
    return 1;
  }
}
