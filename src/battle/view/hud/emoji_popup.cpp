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
#include "platform/sprites_asset.h"

namespace qx {

QX_BEHAVIOUR(EmojiButton);
QX_FIELDS(EmojiButton, Behaviour, _button, _emojiImage);

void EmojiButton::OnCreate() {
  _button->onClick.Connect(this, [this] { Invoke(_onChosen, _emojiId); });
}

void EmojiButton::Init(int emojiId, Choice onChosen) {
  _emojiId = emojiId;
  _onChosen = std::move(onChosen);
  const Ref<LibEmoji> emoji = Rules::Library(Contexts::sharedInstance()).GetEmoji(emojiId);
  Check(emoji != nullptr, "There is no emoji {}", emojiId);
  _emojiImage->SetSprite(SpritesAsset::GetSprite(std::string_view(emoji->animName)));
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
  _buttons->DestroyChildren();
  const ProfileContext& profile = contexts().profile;
  if (!profile.hasCurrentEmojis()) {
    return;
  }
  const LibraryData& library = Rules::Library(contexts());
  for (const int id : profile.currentEmojis().value) {
    if (library.GetEmoji(id)) {
      _buttonPrefab.Instantiate(*_buttons).Init(
          id, WhileAlive([this](int chosen) { OnEmoji(chosen); }));
    }
  }
}

void EmojiPopup::OnEmoji(int emojiId) {
  Contexts& shared = contexts();
  NetworkExtension::SendCommand(shared, InputEmojiData{.eid = static_cast<std::uint16_t>(emojiId)});
  if (!shared.game.isNoRewardBattle()) {
    ContextsIdExtensions::AddQuestValue(shared, QuestValueType::USE_EMOJI, 1, -1);
  }
  shared.progress.ReplacePlayerEmojiShow(emojiId);
  Dismiss();
}

}  // namespace qx
