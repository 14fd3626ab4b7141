// The word over the player's board while the battle cannot be kept if the game stops, as the disk
// that should keep it is full. The board plays on beneath it, and the word goes once the battle is
// kept again.
#pragma once

#include <optional>
#include <string>

#include "engine/scene/behaviour.h"

namespace qx {

class LocalizationText;
struct Contexts;

class BattleNotKeptNotice : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts);

 protected:
  void OnUpdate() override;

 private:
  Contexts* _contexts = nullptr;
  Handle<Node> _panel;
  Handle<LocalizationText> _text;
  std::optional<std::string> _shown;  // the folder that the word names
};

}  // namespace qx
