// The emoji panel of the clan chat: one button for each unlocked emoji, grouped by the library's
// collections, with a tab for each collection that has one. A tapped emoji is posted.
#pragma once

#include "engine/scene/template.h"
#include "engine/ui/widget.h"

namespace qx {

class Button;
class EmojiAnimation;
class QuorvexToggle;
class ToggleGroup;
struct Contexts;
struct LibEmoji;

class ClanChatEmojiButton : public Widget {
 public:
  using SendAction = std::function<void(int)>;

  void BindFields(FieldBinder& fields) override;
  void Init(int collectionId, const LibEmoji& emoji, SendAction send);
  void SetShown(bool shown) { node().SetActive(shown); }
  int collectionId() const { return _collectionId; }

 protected:
  void OnCreate() override;

 private:
  Handle<Button> button;
  Handle<EmojiAnimation> emojiAnimation;

  int _collectionId = 0;
  int _emojiId = 0;
  SendAction _send;
};

class ClanChatEmojiGroupToggle : public Widget {
 public:
  using GroupAction = std::function<void(bool, int)>;

  void BindFields(FieldBinder& fields) override;
  void Init(int collectionId, const LibEmoji& emoji, GroupAction action);

 protected:
  void OnCreate() override;

 private:
  Handle<QuorvexToggle> toggle;
  // The tab's looks when it is on and when it is off; both play the first emoji.
  Handle<EmojiAnimation> skeletonAnimationOn;
  Handle<EmojiAnimation> skeletonAnimationOff;

  int _collectionId = 0;
  GroupAction _action;
};

class ClanChatEmojisPanel : public Widget {
 public:
  using SendAction = std::function<void(int)>;

  void BindFields(FieldBinder& fields) override;
  void Init(SendAction send);
  // Builds the panel again when the count of unlocked emojis changed.
  void Refresh();
  void OnEmojisClose();
  int buttonCount() const { return static_cast<int>(_emojiButtons.size()); }

 protected:
  void OnCreate() override;

 private:
  void Build();
  void OnEmojiSend(int emojiId);
  void OnEmojiGroup(bool on, int collectionId);
  void UpdateVisible(bool open);

  Handle<Node> panelTransform;
  Handle<QuorvexToggle> emojisToggle;
  Handle<Node> emojisObject;
  Handle<Button> emojisBackButton, emojisCloseButton;
  Prefab<ClanChatEmojiGroupToggle> tabPrefab;
  Handle<Node> emojiGroupsGrid;
  Prefab<ClanChatEmojiButton> buttonPrefab;
  Handle<Node> emojisGrid;

  Contexts* _contexts = nullptr;
  std::vector<Handle<ClanChatEmojiButton>> _emojiButtons;
  SendAction _send;
};

}  // namespace qx
