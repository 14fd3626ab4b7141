/*
 * Looks up texts by hash in the global localization and keeps labels showing them. `Localize` and
 * `LocalizationText` share `TextOf`, which falls back to the key. The setters end in `Change`,
 * which renders only for another hash or when `_stale` is set, whereas a language change renders
 * directly.
 */
#include "ui/framework/localization_text.h"

#include <memory>
#include <set>

#include "data/meta/lib_localization.h"
#include "data/rest/inbox.h"
#include "ecs/contexts.h"
#include "engine/base/log.h"
#include "engine/text/string_hash.h"
#include "engine/text/text.h"
#include "engine/ui/label.h"

namespace qx {
namespace {

constexpr std::string_view kKeyPrefix = "str_";

GlobalContext& Global() {
  return Contexts::sharedInstance().global;
}

// Once for each English table, which every game loads anew: a game hears of each missing text,
// whatever an earlier one in the same process was told.
void ReportMissing(std::int32_t hash, std::string_view name) {
  static std::weak_ptr<const LibLocalization> reportedFor;
  static std::set<std::int32_t> reported;
  const std::shared_ptr<const LibLocalization>& table = Global().localization().def.shared();
  // The weak pointer keeps no old table alive, and once that table is gone it locks to null, so a
  // new table differs even if it reuses the address.
  if (reportedFor.lock() != table) {
    reported.clear();
    reportedFor = table;
  }
  if (reported.insert(hash).second) {
    Log::Error("There is no text for {}", name);
  }
}

// `key` is null when only its hash is known.
std::string TextOf(std::int32_t hash, const String& key) {
  // Nothing is reported here, since before loading every key would seem to be missing.
  if (hash == 0 || !Global().hasLocalization()) {
    return key;
  }
  const String text = Global().localization().GetString(hash);
  // Null means that the table has no entry. An entry that is merely empty isn't reported, though
  // the key is shown for it as well. A missing "str_wave" is logged, while ready text such as
  // "Hello" passes silently.
  if (text.isNull() && key.isNull()) {
    ReportMissing(hash, fmt::format("the hash {}", hash));
  } else if (text.isNull() && key.starts_with(kKeyPrefix)) {
    ReportMissing(hash, key);
  }
  return text.empty() ? key : text;
}

FormatArgs Localized(FormatArgs values) {
  // Works on a copy, so `_values` still holds the keys and a later language change can translate
  // them anew.
  for (FormatArg& value : values) {
    if (const std::string* key = value.text()) {
      value = Localize(*key);
    }
  }
  return values;
}

Ref<LocalizationItem> ItemIn(std::int32_t language, const List<Ref<LocalizationItem>>& items) {
  const std::string name = Text::ToLower(LanguageName(language));
  return items.Find([&](const auto& item) { return item->lang == name; });
}

}  // namespace

std::string Localize(std::string_view key) {
  return TextOf(StringHash(key), key);
}

std::string Localize(std::int32_t hash) {
  return TextOf(hash, nullptr);
}

QX_BEHAVIOUR(LocalizationText, Label);
static const BehaviourType kShortName{"Text", AttachOnce<Label, LocalizationText>};

void LocalizationText::BindFields(FieldBinder& fields) {
  fields.Bind("key", _stringKey);
  QX_BIND(fields, _stringKey);
  // Hashed after both bindings, as either may fill the key. 0 makes `TextOf` return the empty key
  // without a lookup.
  _hash = _stringKey.empty() ? 0 : StringHash(_stringKey);
}

Label& LocalizationText::Component() const {
  return node().Require<Label>();
}

void LocalizationText::SetTextString(std::string_view key) {
  Change(StringHash(key), key);
}

void LocalizationText::SetText(std::int32_t hash) {
  Change(hash, nullptr);
}

void LocalizationText::SetTextList(const List<Ref<LocalizationItem>>& items) {
  if (items.empty()) {
    return;
  }
  const Ref<LocalizationItem> own = ItemIn(Global().language().value, items);
  const Ref<LocalizationItem> english = ItemIn(kEnglishLanguage, items);
  // The item's text goes in as if it were a key; having no entry, it is shown as it stands.
  SetTextString((own ? own : english ? english : items.front())->text);
}

void LocalizationText::SetValues(FormatArgs values) {
  _values = std::move(values);
  // Without this mark `Change` would skip the same key and its new values would not show. Nothing
  // is drawn yet.
  _stale = true;
}

std::optional<FormatArgs> LocalizationText::Values() const {
  return _values ? std::optional(Localized(*_values)) : std::nullopt;
}

void LocalizationText::ClearValues() {
  _values.reset();
  _stale = true;
}

void LocalizationText::Change(std::int32_t hash, String key) {
  if (hash != _hash || _stale) {
    _hash = hash;
    _stringKey = std::move(key);
    Render();
  }
}

void LocalizationText::Render() {
  _stale = false;
  const std::string pattern = TextOf(_hash, _stringKey);
  // Without values the pattern skips `Format`, so its placeholders stay visible.
  Component().SetText(_values ? Format(pattern, *Values()) : pattern);
}

// Before the texts are loaded a label shows its key as it stands, without its values.
void LocalizationText::OnEnable() {
  // The label listens only while enabled, so the render below also catches up with a language
  // switched in the meantime. `OnDisable` must undo this.
  Global().languageEntity()->AddLanguageListener(this);
  if (Global().hasLocalization()) {
    Render();
  } else {
    Component().SetText(_stringKey);
  }
}

void LocalizationText::OnDisable() {
  Global().languageEntity()->RemoveLanguageListener(this);
}

}  // namespace qx
