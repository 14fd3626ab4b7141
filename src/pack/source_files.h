// The files of the content folder.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

struct SourceFile {
  std::string path;  // from the content folder, as messages show it
  std::string text;
};

// The files with an extension such as ".json" in and below a subfolder, ordered by path.
std::vector<SourceFile> ReadSourceFiles(const std::string& contentDir, const std::string& subfolder,
                                        std::string_view extension);

// Calls `visit` with each trimmed line and its number. Skips empty lines and `#` comments.
void ForEachLine(const SourceFile& file,
                 const std::function<void(std::string_view line, int number)>& visit);

}  // namespace qx
