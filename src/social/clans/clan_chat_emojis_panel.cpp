/*
 * Fills a grid with the player's unlocked emojis and passes the id of a tapped one to the page.
 * Build makes the buttons and tabs from the library and the unlocked list, and Refresh calls it
 * again when their counts differ. A button reports to OnEmojiSend, which calls the page's callback
 * and then closes the panel. A tab reports to OnEmojiGroup, which filters by showing and hiding
 * buttons and builds nothing.
 */
#include "social/clans/clan_chat_emojis_panel.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_cosmetics.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "profile/profile_support.h"
#include "social/clans/clan_chat_invitations.h"
#include "ui/framework/controls.h"
#include "ui/framework/emoji_animation.h"
#include "ui/framework/library_icons.h"

namespace qx {

// An emoji

QX_BEHAVIOUR(ClanChatEmojiButton);
QX_FIELDS(ClanChatEmojiButton, Widget, button, emojiAnimation);

void ClanChatEmojiButton::OnCreate() {
  // The handler reads _send and _emojiId at the tap, so Init can come later or be repeated without
  // another connection. A tap before Init does nothing.
  button->onClick.Connect(this, [this] {
    if (_send) {
      _send(_emojiId);
    }
  });
}

void ClanChatEmojiButton::Init(int collectionId, const LibEmoji& emoji, SendAction send) {
  _collectionId = collectionId;
  _emojiId = emoji.id;
  _send = std::move(send);
  PlayEmoji(*emojiAnimation, emoji);
}

// A collection's tab

QX_BEHAVIOUR(ClanChatEmojiGroupToggle);
QX_FIELDS(ClanChatEmojiGroupToggle, Widget, toggle, skeletonAnimationOn, skeletonAnimationOff);

void ClanChatEmojiGroupToggle::OnCreate() {
  toggle->onValueChanged.Connect(this, [this](bool on) {
    // A change of the toggle before Init finds no action and is ignored.
    if (_action) {
      _action(on, _collectionId);
    }
  });
}

void ClanChatEmojiGroupToggle::Init(int collectionId, const LibEmoji& emoji, GroupAction action) {
  _collectionId = collectionId;
  _action = std::move(action);
  PlayEmoji(*skeletonAnimationOn, emoji);
  PlayEmoji(*skeletonAnimationOff, emoji);
}

// The panel

QX_BEHAVIOUR(ClanChatEmojisPanel);
QX_FIELDS(ClanChatEmojisPanel, Widget, panelTransform, emojisToggle, emojisObject, emojisBackButton,
          emojisCloseButton, tabPrefab, emojiGroupsGrid, buttonPrefab, emojisGrid);

void ClanChatEmojisPanel::OnCreate() {
  _contexts = &Contexts::sharedInstance();
  emojisBackButton->onClick.Connect(this, &ClanChatEmojisPanel::OnEmojisClose);
  emojisCloseButton->onClick.Connect(this, &ClanChatEmojisPanel::OnEmojisClose);
  emojisObject->SetActive(false);
}

void ClanChatEmojisPanel::Init(SendAction send) {
  _contexts = &Contexts::sharedInstance();
  // Init can be called more than once; without this, each call would add another handler to the
  // toggle.
  emojisToggle->onValueChanged.Disconnect(this);
  emojisToggle->onValueChanged.Connect(this, [this](bool on) { UpdateVisible(on); });
  _send = std::move(send);
  Build();
}

void ClanChatEmojisPanel::Refresh() {
  // Only the counts are compared: 12 buttons against 13 unlocked ids build the panel again, 12
  // against 12 leave it alone. _contexts is null until OnCreate or Init has run.
  if (_contexts && _contexts->profile.emojis().unlocked.count() != buttonCount()) {
    Build();
  }
}

void ClanChatEmojisPanel::Build() {
  // The handles go before the nodes they refer to, so that none is left pointing at a destroyed
  // button.
  _emojiButtons.clear();
  emojiGroupsGrid->DestroyChildren();
  emojisGrid->DestroyChildren();
  const LibraryData& library = LibraryOf(*_contexts);
  const List<int>& unlocked = _contexts->profile.emojis().unlocked;
  const auto send = WhileAlive([this](int emojiId) { OnEmojiSend(emojiId); });
  const auto group =
      WhileAlive([this](bool on, int collectionId) { OnEmojiGroup(on, collectionId); });
  for (const Ref<LibEmojiCollection>& collection : Present(library.emojiCollections)) {
    // The first unlocked emoji of the collection becomes the face of its tab. If a collection
    // lists 4, 7 and 9 and the player has 7 and 9, it gets two buttons and a tab that plays 7. If
    // it stays null, no tab is made.
    Ref<LibEmoji> first;
    for (const std::uint16_t id : collection->emojis) {
      const Ref<LibEmoji> emoji = library.GetEmoji(id);
      // An id that the library cannot resolve is skipped; the null test must come first, because
      // the second test reads the emoji.
      if (!emoji || !unlocked.Contains(emoji->id)) {
        continue;
      }
      ClanChatEmojiButton& button = buttonPrefab.Instantiate(*emojisGrid);
      button.Init(collection->id, *emoji, send);
      // Kept in creation order for OnEmojiGroup, and counted by Refresh.
      _emojiButtons.emplace_back(&button);
      if (!first) {
        first = emoji;
      }
    }
    if (first) {
      tabPrefab.Instantiate(*emojiGroupsGrid).Init(collection->id, *first, group);
    }
  }
}

void ClanChatEmojisPanel::OnEmojiSend(int emojiId) {
  // Reads the page's callback at the tap, so the buttons need not be built again when it changes.
  if (_send) {
    _send(emojiId);
  }
  OnEmojisClose();
}

void ClanChatEmojisPanel::OnEmojisClose() {
  emojisToggle->SetIsOn(false);
  UpdateVisible(false);
}

// A tab switched on shows its collection alone; switched off, all again.
void ClanChatEmojisPanel::OnEmojiGroup(bool on, int collectionId) {
  for (const Handle<ClanChatEmojiButton>& button : _emojiButtons) {
    // Hidden buttons stay in _emojiButtons, so filtering does not change buttonCount() and causes
    // no rebuild in Refresh.
    button->SetShown(!on || button->collectionId() == collectionId);
  }
}

void ClanChatEmojisPanel::UpdateVisible(bool open) {
  ClanChatLooks::ShowPanel(*emojisObject, *panelTransform, open);
}

}  // namespace qx
