/*
 * Reads the content folder, checks it as a whole and writes the output folder only if no error was
 * found. ReadContent first gathers the names of texts, sprites, templates and sounds, because the
 * checks of templates, code and library look names up in these sets. The checks add to one
 * Findings, so a single run can report many faults. WriteContent then writes the library, texts
 * and bot names as JSON, copies templates, art and config, and renders the sounds.
 */
#include "pack/content_packer.h"

#include <algorithm>

#include "data/battle/library_manager.h"
#include "engine/serial/json.h"
#include "engine/storage/files.h"
#include "pack/code_names.h"
#include "pack/library_check.h"
#include "pack/library_sources.h"
#include "pack/sound_synth.h"
#include "pack/source_files.h"
#include "pack/template_sources.h"
#include "pack/text_sources.h"

namespace qx {
namespace {

struct Content {
  // Null when a library source could not be merged. An error has then been added too, so
  // WriteContent is not reached.
  Ref<LibraryData> library;
  LibLocalization english;
  LibNames botNames;
  std::vector<SoundScore> sounds;
};

// Sprites are named by their file, whichever folder it is in.
NameSet NamesOfFiles(const std::vector<SourceFile>& files, Findings& findings) {
  NameSet names;
  for (const SourceFile& file : files) {
    // With art/a/fire.svg and art/b/fire.svg both stems are fire, so the second insert fails and
    // that file is reported.
    if (!names.insert(Files::Stem(file.path)).second) {
      findings.AddError("{}: another folder already has a file of this name", file.path);
    }
  }
  return names;
}

// The code's headers and sources, without the packer's, whose messages quote names.
std::vector<SourceFile> ReadCode(const std::string& folder) {
  std::vector<SourceFile> code;
  for (const char* extension : {".h", ".cpp"}) {
    for (SourceFile& file : ReadSourceFiles(folder, "", extension)) {
      if (!file.path.starts_with("pack/")) {
        code.push_back(std::move(file));
      }
    }
  }
  return code;
}

Content ReadContent(const std::string& folder, const std::string& codeDir, Findings& findings) {
  Content content;
  content.english = ReadStringTable(ReadSourceFiles(folder, "text/en", ".txt"), findings);
  content.botNames = ReadBotNames(ReadSourceFiles(folder, "text/names", ".txt"), findings);
  content.sounds = ReadSoundScores(ReadSourceFiles(folder, "sounds", ".sound"), findings);
  const auto templates = ReadSourceFiles(folder, "templates", ".xml");

  ContentNames names;
  for (const auto& entry : content.english.strs) {
    names.texts.insert(entry->key);
  }
  names.sprites = NamesOfFiles(ReadSourceFiles(folder, "art", ".svg"), findings);
  names.templates = ReadTemplateKeys(templates, findings);
  for (const SoundScore& sound : content.sounds) {
    names.sounds.insert(sound.name);
  }
  // For a "#" reference the library keeps a hash instead of the name, so two names of one kind
  // with the same hash could not be told apart.
  CheckHashCollisions(names.texts, "the text keys", findings);
  CheckHashCollisions(names.sprites, "the sprites", findings);
  CheckHashCollisions(names.templates, "the templates", findings);
  CheckHashCollisions(names.sounds, "the sounds", findings);
  for (const SourceFile& file : templates) {
    CheckTemplateTexts(file, names.texts, findings);
    CheckTemplateSounds(file, names, findings);
  }

  if (!codeDir.empty()) {
    CheckCodeNames(ReadCode(codeDir), names, findings);
    CheckCodeFamilies(names, findings);
  }

  // Comes after the names are complete, since merging replaces "#" names by their hashes and
  // reports those that are not made.
  content.library =
      MergeLibrarySources(ReadSourceFiles(folder, "library", ".json"), names, findings);
  if (content.library) {
    CheckLibrary(*content.library, names, findings);
  }
  return content;
}

void CopyFolder(const std::string& from, const std::string& to) {
  for (const std::string& path : Files::Find(from)) {
    // Relies on Files::Find giving paths that begin with `from`. Nothing here removes files that
    // are already in the target.
    Files::Write(to + "/" + path.substr(from.size()), Files::Read(path));
  }
}

// Needs a library that is not null, which holds when there are no errors. The files are written
// one after another, so a failed write leaves the earlier ones in place.
void WriteContent(const Content& content, const PackOptions& options) {
  const std::string& output = options.outputDir;
  const auto write = [&](const std::string& resource, const std::string& json) {
    Files::Write(fmt::format("{}/{}.json", output, resource), json);
  };
  LibLanguages languages;
  languages.languages.push_back(
      Share(LibLanguage{.language = kEnglishLanguage, .name = "English"}));

  write(LibraryManager::kLibraryResource, LibraryManager::Write(*content.library));
  write(LibraryManager::LocalizationResource(kEnglishLanguage), Json::Write(content.english));
  write(LibraryManager::kLanguagesResource, Json::Write(languages));
  write(LibraryManager::kNamesResource, Json::Write(content.botNames));
  CopyFolder(options.contentDir + "/templates", output + "/templates");
  CopyFolder(options.contentDir + "/art", output + "/art");
  CopyFolder(options.configDir, output + "/config");
  for (const SoundScore& sound : content.sounds) {
    Files::Write(fmt::format("{}/sounds/{}.wav", output, sound.name), ToWav(Synthesize(sound)));
  }
}

}  // namespace

Findings PackContent(const PackOptions& options) {
  Findings findings;
  const Content content = ReadContent(options.contentDir, options.codeDir, findings);
  if (options.strict) {
    // Must come before the test for errors. The exchange empties missingAssets, so a finding is
    // not in both lists: two missing sprites become two errors, and nothing is written.
    std::ranges::move(std::exchange(findings.missingAssets, {}),
                      std::back_inserter(findings.errors));
  }
  if (findings.errors.empty()) {
    WriteContent(content, options);
  }
  return findings;
}

}  // namespace qx
