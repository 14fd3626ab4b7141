// A clan's card in the war: its emblem, name, members of the clan's most, points and the mark of
// an attack, a destruction or a shield. With a button, a tap chooses the clan.
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

class Button;
class ClanEmblemView;
class Label;
class LocalizationText;
struct ClanWarClanInfo;
struct Contexts;

class ClanWarClanDisplay : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, const ClanWarClanInfo& clan, Action onTap = {});

  // The key of the clan's mark at the server time `now` (Unix milliseconds), else null: a
  // destruction before an attack before a shield.
  static const char* StatusKey(const ClanWarClanInfo& clan, std::int64_t now);

 protected:
  void OnCreate() override;

 private:
  OptionalHandle<Button> _button;
  Handle<ClanEmblemView> _emblem;
  Handle<Label> _nameText, _membersText;
  OptionalHandle<Label> _pointsText;
  Handle<LocalizationText> _statusText;
  Action _onTap;
};

}  // namespace qx
