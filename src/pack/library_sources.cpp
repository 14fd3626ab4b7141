/*
 * Merges the library's JSON sources into one object, file by file in the given order, and loads
 * the result. For each file SourceReader expands the shorthands ("#" names, "$base", "$count" with
 * "$step") and then looks for unknown keys, and Merge adds the part to what the earlier files
 * gave. Order matters, since "$base" finds records only in earlier files. Faults that make a file
 * unusable are thrown and caught in MergeLibrarySources, while missing names and unknown keys are
 * added to the findings and reading goes on.
 */
#include "pack/library_sources.h"

#include <algorithm>
#include <array>

#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "engine/math/vector.h"
#include "engine/serial/json_value.h"
#include "engine/text/string_hash.h"

namespace qx {
namespace {

using Json::Value;

constexpr std::string_view kBaseKey = "$base";
constexpr std::string_view kCountKey = "$count";
constexpr std::string_view kStepKey = "$step";
constexpr int kMaxSeriesLength = 10000;

std::string MemberPath(const std::string& path, const std::string& key) {
  return path.empty() ? key : path + "." + key;
}

std::string EntryPath(const std::string& path, std::size_t index) {
  return fmt::format("{}[{}]", path, index);
}

// Unlike `Value::operator[]` it tells a null member from none.
template <class Object>
auto* FindMember(Object& object, std::string_view key) {
  const auto found = std::ranges::find(object, key, &Value::Field::key);
  return found == object.end() ? nullptr : &found->value;
}

// Removes a member and gives its value, which is null when there was none.
Value TakeMember(Value& record, std::string_view key) {
  Value value = record[key];
  std::erase_if(record.asObject(), [&](const Value::Field& field) { return field.key == key; });
  return value;
}

Value Stepped(const Value& start, const Value& step, int times) {
  // Two integers stay an integer: 10 with step 5 gives 20 for times 2. Each value is worked out
  // from the start, so fractional steps do not pile up rounding errors.
  if (start.isInteger() && step.isInteger()) {
    return start.asInteger() + step.asInteger() * times;
  }
  return start.asNumber() + step.asNumber() * times;
}

// Appends "$count" copies of a record, adding "$step" from each to the next.
void AppendSeries(Value record, const std::string& path, Value::Array& list) {
  // Both "$" members are taken out first so that the copies do not carry them. A record with id 5,
  // "$count" 3 and a "$step" of 1 for id becomes the ids 5, 6 and 7.
  const Value count = TakeMember(record, kCountKey);
  Check(count.isInteger() && count.asInteger() >= 1 && count.asInteger() <= kMaxSeriesLength,
        "{}.$count must be from 1 to {}", path, kMaxSeriesLength);
  const Value stepMember = TakeMember(record, kStepKey);
  const Value::Object steps = stepMember.isNull() ? Value::Object() : stepMember.asObject();
  for (int index = 0; index < count.asInteger(); ++index) {
    Value& copy = list.emplace_back(record);
    for (const auto& [key, step] : steps) {
      Check(record[key].isNumber() && step.isNumber(),
            "{}.$step.{} must be a number, and so must {}", path, key, MemberPath(path, key));
      copy.Set(key, Stepped(record[key], step, index));
    }
  }
}

// Gives a record the members that it lacks from the one of `earlier` whose id is its "$base".
void CompleteFromBase(Value& record, const Value& earlier, const std::string& path) {
  const std::string id = TakeMember(record, kBaseKey).ToString();
  const Value::Array none;
  const Value::Array& candidates = earlier.isArray() ? earlier.asArray() : none;
  const auto base =
      std::ranges::find(candidates, id, [](const Value& other) { return other["id"].ToString(); });
  Check(base != candidates.end(), "{}.$base names id {}, which no earlier file has", path, id);
  for (const auto& [key, value] : base->asObject()) {
    // The record's own members win whole: a list or object in it is not merged with the base's,
    // and a member given as null also stays. A record without an id takes over the base's.
    if (!FindMember(record.asObject(), key)) {
      record.Set(key, value);
    }
  }
}

// A name of six hex letters, such as facade, is a colour even if a sprite is called that.
bool IsHexColor(std::string_view name) {
  return name.size() == 6 && name.find_first_not_of("0123456789abcdefABCDEF") == name.npos;
}

// These members hold a text whatever the name looks like, so a misspelt key is not taken for a
// sprite.
bool IsTextMember(std::string_view path) {
  // The endings with a dot match a whole member name, so subtitle is not taken for title, but
  // longDescription does count.
  return std::ranges::any_of(
      std::array{".title", ".description", "Description", ".text", ".benefit"},
      [&](const char* ending) { return path.ends_with(ending); });
}

Value ColorValue(const std::string& hex) {
  const Color color = Color::Rgb(std::stoul(hex, nullptr, 16));
  return Value::Object{{"r", color.r}, {"g", color.g}, {"b", color.b}, {"a", color.a}};
}

// Turns one source file into a plain part of the library.
class SourceReader {
 public:
  SourceReader(const SourceFile& file, const ContentNames& names, Findings& findings)
      : _file(file), _names(names), _findings(findings) {}

  // `earlier` is what the files before it have merged into.
  Value Read(const Value& earlier) {
    Value part = Value::Parse(_file.text);
    Check(part.isObject(), "must hold one JSON object");
    ExpandShorthands(part, earlier, "");
    // The reader skips the keys that it does not know, so they are missing from what it writes.
    const auto records = LibraryManager::Load(part.ToString());
    CheckKeysAreKnown(part, Value::Parse(LibraryManager::Write(*records)), "");
    return part;
  }

 private:
  void ExpandShorthands(Value& value, const Value& earlier, const std::string& path) {
    if (value.isString() && value.asString().starts_with('#')) {
      value = ResolveName(value.asString().substr(1), path);
    } else if (value.isArray()) {
      value = ExpandList(value.asArray(), earlier, path);
    } else if (value.isObject()) {
      for (auto& [key, member] : value.asObject()) {
        // FindMember gives the first member with this key, so a second one has another address and
        // is refused.
        Check(FindMember(value.asObject(), key) == &member, "{} is given twice",
              MemberPath(path, key));
        // `earlier` is followed along the same path, so that a list meets the list that earlier
        // files have put there.
        ExpandShorthands(member, earlier[key], MemberPath(path, key));
      }
    }
  }

  Value::Array ExpandList(Value::Array& entries, const Value& earlier, const std::string& path) {
    Value::Array list;
    for (std::size_t index = 0; index < entries.size(); ++index) {
      Value& entry = entries[index];
      const std::string entryPath = EntryPath(path, index);
      Check(!entry.isNull(), "{} is null", entryPath);
      // Expanded before the copies are made, so a missing name is reported once and not for each
      // copy. No earlier value is passed, so a "$base" in a list inside this entry finds no record
      // and is refused.
      ExpandShorthands(entry, {}, entryPath);
      if (!entry[kBaseKey].isNull()) {
        CompleteFromBase(entry, earlier, entryPath);
      }
      // Follows "$base", so that "$step" can also change a member that came from the base.
      if (entry[kCountKey].isNull()) {
        list.push_back(std::move(entry));
      } else {
        AppendSeries(std::move(entry), entryPath, list);
      }
    }
    return list;
  }

  Value ResolveName(const std::string& name, const std::string& path) {
    if (IsHexColor(name)) {
      return ColorValue(name);
    }
    const bool sound = path.ends_with("SoundHash");
    if (name.starts_with("str_") || IsTextMember(path)) {
      if (!_names.texts.contains(name)) {
        _findings.AddError("{}: {}: {} has no text in text/en", _file.path, path, name);
      }
    } else if (!(sound ? _names.sounds : _names.sprites).contains(name)) {
      _findings.missingAssets.push_back(fmt::format("{}: {}: there is no {} {}", _file.path, path,
                                                    sound ? "sound" : "sprite", name));
    }
    // Returned for a missing name as well, so that reading goes on and later faults are found too.
    return StringHash(name);
  }

  // The indexes are those of the expanded lists: after an entry with "$count" 3 at [0], the next
  // source entry is [3] here, though ExpandList calls it [1].
  void CheckKeysAreKnown(const Value& source, const Value& written, const std::string& path) {
    if (source.isArray()) {
      for (std::size_t index = 0; index < source.asArray().size(); ++index) {
        CheckKeysAreKnown(source.asArray()[index], written.asArray().at(index),
                          EntryPath(path, index));
      }
    } else if (source.isObject()) {
      for (const auto& [key, member] : source.asObject()) {
        if (const Value* kept = FindMember(written.asObject(), key)) {
          CheckKeysAreKnown(member, *kept, MemberPath(path, key));
        } else {
          _findings.AddError("{}: {} is not a member of that record", _file.path,
                             MemberPath(path, key));
        }
      }
    }
  }

  const SourceFile& _file;
  const ContentNames& _names;
  Findings& _findings;
};

// Lists are joined, objects are merged member by member, and any other value may be repeated only
// if it is the same. Lists of 2 and 3 records give 5, in file order; repeated ids are not looked
// for here.
void Merge(Value& whole, Value part, const std::string& path) {
  if (whole.isArray() && part.isArray()) {
    std::ranges::move(part.asArray(), std::back_inserter(whole.asArray()));
  } else if (whole.isObject() && part.isObject()) {
    for (auto& [key, member] : part.asObject()) {
      if (Value* same = FindMember(whole.asObject(), key)) {
        Merge(*same, std::move(member), MemberPath(path, key));
      } else {
        whole.Set(key, std::move(member));
      }
    }
  } else {
    Check(whole.ToString() == part.ToString(), "{} already has another value in an earlier file",
          path);
  }
}

}  // namespace

Ref<LibraryData> MergeLibrarySources(const std::vector<SourceFile>& files,
                                     const ContentNames& names, Findings& findings) {
  Value library = Value::Object();
  bool complete = true;
  for (const SourceFile& file : files) {
    // A failed file does not end the loop, so the others are still checked. Its part may be half
    // merged, which is why the library is then not loaded.
    try {
      Merge(library, SourceReader(file, names, findings).Read(library), "");
    } catch (const Error& error) {
      findings.AddError("{}: {}", file.path, error.what());
      complete = false;
    }
  }
  return complete ? LibraryManager::Load(library.ToString()) : nullptr;
}

}  // namespace qx
