/*
 * Builds a row of emoji buttons afresh at each opening and acts on the one pressed. A button knows
 * only its emoji's id and a callback, which leads to OnEmoji in the popup. OnEmoji sends the
 * command, counts the quest, sets the emoji for the player's own bubble and closes the popup.
 */
#include "battle/view/hud/emoji_popup.h"

#include "battle/core/network_extension.h"
#include "battle/core/rules.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_cosmetics.h"
#include "data/meta/lib_quest.h"
#include "data/wire/inputs.h"
#include "ecs/contexts.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "ui/framework/library_icons.h"

namespace qx {

QX_BEHAVIOUR(EmojiButton);
QX_FIELDS(EmojiButton, Behaviour, _button, _emojiImage);

void EmojiButton::OnCreate() {
  // The id and the callback are read at the moment of the click, so the handler can be connected
  // before Init has set them.
  _button->onClick.Connect(this, [this] { Invoke(_onChosen, _emojiId); });
}

void EmojiButton::Init(const LibEmoji& emoji, Choice onChosen) {
  _emojiId = emoji.id;
  _onChosen = std::move(onChosen);
  _emojiImage->SetSprite(EmojiSprite(emoji));
}

QX_BEHAVIOUR(EmojiPopup);
QX_FIELDS(EmojiPopup, PopupController, _buttons, _buttonPrefab, _closeArea);

void EmojiPopup::OnCreate() {
  if (_closeArea) {
    _closeArea->onClick.Connect(this, [this] { Dismiss(); });
  }
}

void EmojiPopup::Init(Contexts& contexts) {
  PopupController::Init(contexts);
  FillButtons();
  Show();
}

// The bar may have changed since the last battle.
void EmojiPopup::FillButtons() {
  // The old buttons go before the check for a bar, so a profile without one shows an empty row and
  // a reopened popup shows no button twice.
  _buttons->DestroyChildren();
  const ProfileContext& profile = contexts().profile;
  if (!profile.hasCurrentEmojis()) {
    return;
  }
  const LibraryData& library = Rules::Library(contexts());
  for (const int id : profile.currentEmojis().value) {
    // An id that the library does not know gets no button.
    if (const Ref<LibEmoji> emoji = library.GetEmoji(id)) {
      _buttonPrefab.Instantiate(*_buttons).Init(
          *emoji, WhileAlive([this](int chosen) { OnEmoji(chosen); }));
    }
  }
}

void EmojiPopup::OnEmoji(int emojiId) {
  Contexts& shared = contexts();
  NetworkExtension::SendCommand(shared, InputEmojiData{.eid = static_cast<std::uint16_t>(emojiId)});
  // A battle without rewards does not count towards the quest, but the emoji is still sent and
  // shown.
  if (!shared.game.isNoRewardBattle()) {
    ContextsIdExtensions::AddQuestValue(shared, QuestValueType::USE_EMOJI, 1, -1);
  }
  shared.progress.ReplacePlayerEmojiShow(emojiId);
  Dismiss();
}

}  // namespace qx
