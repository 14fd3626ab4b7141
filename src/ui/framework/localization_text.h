// Texts in the player's language, by their keys or by the hashes of keys that game data holds.
//
//   title->Set("str_wave", 7);                      // a `LocalizationText`
//   label->SetText(Localize("str_wave", 7));        // any label, once
//
// What is no key is shown as it is, so ready text may stand in a key's place. A "str_" key or a
// hash without a text is an error, which is logged once.
#pragma once

#include <optional>

#include "ecs/global/global_context.h"
#include "engine/scene/behaviour.h"
#include "engine/text/format.h"

namespace qx {

class Label;
struct LocalizationItem;

// The key itself when there is no text for it.
std::string Localize(std::string_view key);
// Empty for 0, and when there is no text for it.
std::string Localize(std::int32_t hash);
// With its placeholders filled. The values are taken as they are, never as keys.
template <class Key, class First, class... Others>
std::string Localize(const Key& key, const First& first, const Others&... others) {
  return Format(Localize(key), first, others...);
}

// Keeps the label on its node in the player's language. In a template: <Text key="str_wave"/>.
class LocalizationText : public Behaviour, public ILanguageListener {
 public:
  void BindFields(FieldBinder& fields) override;

  // A key or a hash, together with all its values. A value that is a key becomes its text.
  template <class Key, class... Values>
  void Set(const Key& key, const Values&... values) {
    _values = sizeof...(values) > 0 ? std::optional(FormatArgs{values...}) : std::nullopt;
    _stale = true;
    if constexpr (std::integral<Key>) {
      SetText(key);
    } else {
      SetTextString(key);
    }
  }

  // These three keep the values that were set before.
  void SetTextString(std::string_view key);
  void SetText(std::int32_t hash);
  // The item of the player's language, else the English one, else the first.
  void SetTextList(const List<Ref<LocalizationItem>>& items);
  // They show with the next key, also when that is the same one.
  void SetValues(FormatArgs values);
  // As they are shown: each text that is a key with a text becomes that text. Absent when unset.
  std::optional<FormatArgs> Values() const;
  // Shows the next key without values, its placeholders as they are written.
  void ClearValues();

  // For its colour and size.
  Label& Component() const;

  void OnLanguage(GlobalEntity&, int) override { Render(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Change(std::int32_t hash, String key);
  void Render();

  String _stringKey;  // null after a hash was set
  std::int32_t _hash = 0;
  std::optional<FormatArgs> _values;
  bool _stale = false;
};

}  // namespace qx
