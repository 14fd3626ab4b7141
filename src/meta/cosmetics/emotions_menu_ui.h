// The emotions page of the deck tab: the emoji bar of the battle, and every emoji collection, from
// which an owned emoji is picked and then put into a slot of the bar.
#pragma once

#include "engine/scene/template.h"
#include "ui/menu/menu_base_ui.h"

namespace qx {

class Button;
class EmotionsMenuUi;
class Image;
class LocalizationText;
class ProfileContext;
struct LibEmoji;
struct LibEmojiCollection;
struct LibraryData;

// One emoji of a collection: the template `EmojiButton`.
class EmojiButtonPanel : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(EmotionsMenuUi& menu, Ref<LibEmoji> emoji);
  // Its marks: not owned, new, in the bar, picked.
  void Refresh();
  int id() const;

  // Picks an owned emoji, which is seen then; tells how another is earned.
  void OnTap();

 protected:
  void OnCreate() override;

 private:
  Handle<Button> _button;
  Handle<Image> _icon;
  Handle<Node> _lockMark, _equippedMark, _pickedMark;
  Handle<BadgeView> _newMark;

  Handle<EmotionsMenuUi> _menu;
  Ref<LibEmoji> _emoji;
  bool _telling = false;  // the server has not answered that it is seen yet
};

// A collection with its emojis: the template `EmojiCollection`.
class EmojiCollectionPanel : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(EmotionsMenuUi& menu, const LibEmojiCollection& collection);
  void Refresh();

  // While at least one of its emojis is owned, or it is not hidden.
  static bool IsShown(const ProfileContext& profile, const LibraryData& library,
                      const LibEmojiCollection& collection);
  // Emoji N stands at place N - 1 of the library's list. Absent when it does not.
  static Ref<LibEmoji> EmojiOf(const LibraryData& library, int id);

 private:
  Handle<LocalizationText> _title;
  Handle<Node> _grid;
  Prefab<EmojiButtonPanel> _buttonPrefab;
};

// One slot of the emoji bar.
class EmojiSlotButton : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(EmotionsMenuUi& menu, int slot);
  void Refresh();

 protected:
  void OnCreate() override;

 private:
  void OnTap();

  Handle<Button> _button;
  Handle<Image> _icon;
  Handle<Node> _dropHint;  // shows where a picked emoji may go

  Handle<EmotionsMenuUi> _menu;
  int _slot = 0;
};

class EmotionsMenuUi : public MenuBaseUI {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts) override;
  // Lists anew what the player owns now.
  void Refresh() override;

  // Puts the emoji into the slot, and tells the server the whole bar.
  void UpdateEmojis(int slot, int emojiId);
  // An emoji that sits in another slot already changes places with the one in `slot`.
  static void PutIntoSlot(List<int>& emojis, int slot, int emojiId);

  // The emoji picked for a slot, or 0. Picking it again puts it back.
  int picked() const { return _picked; }
  void Pick(int emojiId);

  Contexts& contexts() const { return *_contexts; }
  void RefreshPanel();

 private:
  List<Handle<EmojiSlotButton>> _slots;
  Handle<Node> _collections;
  Prefab<EmojiCollectionPanel> _collectionPrefab;

  Contexts* _contexts = nullptr;
  int _picked = 0;
};

}  // namespace qx
