/*
 * Turns a `PathError` into the texts of a window and shows it before the game runs. `Show` passes
 * on what `Describe` puts together: the error's own line and path, and a title, advice and button
 * label looked up by key in the content's English texts.
 */
#include "launch/start_problem.h"

#include "engine/app/problem_window.h"
#include "engine/serial/json_value.h"
#include "engine/storage/files.h"
#include "engine/storage/path_error.h"

namespace qx::StartProblem {
namespace {

constexpr char kTexts[] = "/Localization/English.json";

// Only the content's texts can be had before the game has started; a key that it lacks is shown
// as it is.
class Texts {
 public:
  explicit Texts(const std::string& contentFolder) {
    const std::string folder =
        contentFolder.empty() ? Files::ProgramFolder() + "/content" : contentFolder;
    // The terminal has had its one line; the keys serve as well.
    try {
      // A missing or malformed file leaves `_document` as it was made, and the lookup then returns
      // the keys, so a second failure cannot hide the first problem.
      _document = Json::Value::Parse(Files::Read(folder + kTexts));
    } catch (const std::exception&) {
    }
  }

  std::string operator()(std::string_view key) const {
    if (_document.isObject() && _document["strs"].isArray()) {
      // The first entry with the key wins; one whose key or text is not a string is passed over.
      for (const Json::Value& item : _document["strs"].asArray()) {
        if (item["key"].isString() && item["key"].asString() == key && item["str"].isString()) {
          return item["str"].asString();
        }
      }
    }
    return std::string(key);
  }

 private:
  Json::Value _document;
};

std::string_view AdviceKey(PathError::Kind kind) {
  switch (kind) {
    case PathError::Kind::Folder:
      return "str_start_problem_folder";
    case PathError::Kind::File:
      return "str_start_problem_file";
    case PathError::Kind::InUse:
      return "str_start_problem_in_use";
    case PathError::Kind::NoRights:
      return "str_start_problem_rights";
  }
  // Reached only by a value outside the listed kinds, which gets the advice for a file.
  return "str_start_problem_file";
}

}  // namespace

Problem Describe(const PathError& error, const std::string& contentFolder) {
  const Texts texts(contentFolder);
  return {.title = texts("str_start_problem_header"),
          .line = error.what(),
          .path = error.path,
          .advice = texts(AdviceKey(error.kind)),
          .closeLabel = texts("str_quit")};
}

bool Show(const PathError& error, const std::string& contentFolder) {
  return ProblemWindow::Show(Describe(error, contentFolder));
}

}  // namespace qx::StartProblem
