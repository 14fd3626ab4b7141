/*
 * Loads text files below the content folder and splits them into lines for parsers.
 */
#include "pack/source_files.h"

#include <algorithm>

#include "engine/storage/files.h"
#include "engine/text/text.h"

namespace qx {

std::vector<SourceFile> ReadSourceFiles(const std::string& contentDir, const std::string& subfolder,
                                        std::string_view extension) {
  constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
  std::vector<SourceFile> files;
  for (const std::string& path : Files::Find(contentDir + "/" + subfolder, extension)) {
    const std::string text = Files::Read(path);
    // Cutting off the folder and its slash turns `content/sounds/a.txt` into `sounds/a.txt`, so
    // `contentDir` must not end in a slash.
    files.push_back(
        {.path = path.substr(contentDir.size() + 1),
         .text = text.substr(text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0)});
  }
  return files;
}

void ForEachLine(const SourceFile& file,
                 const std::function<void(std::string_view line, int number)>& visit) {
  std::string_view rest = file.text;
  for (int number = 1; !rest.empty(); ++number) {
    // A last line without a line break ends at the end of the text.
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    const std::string line = Text::Trim(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
    // Skipped lines still raise `number`, so messages match the file.
    if (!line.empty() && line.front() != '#') {
      visit(line, number);
    }
  }
}

}  // namespace qx
