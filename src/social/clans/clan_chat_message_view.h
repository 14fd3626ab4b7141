// One row of the clan chat: a text, an emoji, a shared deck, a notice about a member, a shared
// battle result or a battle invitation. Rows are pooled, so each fill sets every part it shows;
// what another member sent is drawn with placeholders where the game data lacks it.
#pragma once

#include <optional>

#include "data/chat/chat_message.h"
#include "ecs/global/global_context.h"
#include "engine/render/sprite.h"
#include "engine/time/date_time.h"
#include "engine/ui/widget.h"

namespace qx {

class Button;
class CanvasGroup;
class ClanEmblemView;
class EmojiAnimation;
class Image;
class Label;
class LocalizationText;
struct Contexts;

class ClanChatMessageView : public Widget, public ILanguageListener {
 public:
  // The most tower slots a deck row shows; a longer deck's surplus is left out.
  static constexpr int kTowerSlots = 5;

  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts, std::int32_t id, const String& sender,
            const Ref<ChatMessageData>& message);
  void SetVisible(bool visible);
  // A text's row is as high as its text makes it: after the list's layout pass it keeps that
  // height, so that culling its content never changes the list's length.
  void KeepLaidOutHeight();
  void OnLanguage(GlobalEntity& entity, std::int32_t language) override;

  std::int32_t Id() const { return _id; }
  const Ref<ChatMessageData>& Message() const { return _message; }
  const String& sender() const { return _sender; }
  bool isOwn() const;
  bool isOwnInvitation() const;

  // "{0:00}:{1:00}" on the same day of the year as `localNow`, else "{0:00}.{1:00}".
  static std::string TimeText(std::int64_t utcTicks, DateTime localNow);
  // Left and right of a shared result, as indexes into its users; -1 for none.
  static std::pair<int, int> ResultSides(const ChatMessageData& message, const String& sender);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnAppPause(bool paused) override;

 private:
  struct Side;

  void FillHeader();
  void SetRowHeight(std::optional<float> fixed);
  void FillTowers(const List<Ref<TowerInfo>>& deck, const List<Handle<Image>>& icons,
                  const List<Handle<Label>>& levels);
  void FillService();
  void FillResult();
  void FillSide(int index, Image& avatar, Label& name, Node& clan, Node& noClan, Label& clanName,
                ClanEmblemView& emblem);
  void MarkWinner(bool win, Node& blue, Node& red, Node& winMark, Node& lossMark);
  void FillInvitation();
  Node& OuterContainer() const;
  void OnBattleButton();
  void OnBattleDetails();
  Routine WaitOnBattleButton(std::string region, std::int32_t id, Ref<ChatMessageData> invitation);

  Handle<CanvasGroup> _canvasGroup;
  Handle<Node> _header, _otherAvatarSpace, _myAvatarSpace;
  Handle<Image> _otherAvatar, _myAvatar, _otherAvatarFrame, _myAvatarFrame;
  Handle<Label> _memberNameText, _timeText;
  Handle<LocalizationText> _memberRoleText;
  Handle<Image> _memberRoleIcon;
  Handle<Node> _messageContainer, _messageTextContainer;
  Handle<Label> _messageText;
  float _deckHeight = 0, _emojiHeight = 0, _serviceHeight = 0, _battleHeight = 0,
        _battleResultHeight = 0;
  Handle<Node> _deckContainer;
  List<Handle<Image>> _towersIcon;
  List<Handle<Label>> _towersClass;
  Handle<Node> _myEmojiSpace, _otherEmojiSpace, _emojiContainer;
  Handle<EmojiAnimation> _emojiAnimation;
  Handle<Node> _serviceContainer, _serviceBlueBack, _serviceGreenBack, _serviceRedBack;
  Handle<Label> _serviceText;
  Color _serviceBlueColor, _serviceGreenColor, _serviceRedColor;
  Handle<Node> _battleContainer;
  List<Handle<Image>> _battleTowersIcon;
  List<Handle<Label>> _battleTowersClass;
  Handle<Image> _battlePanel;
  Handle<LocalizationText> _battleTypeText, _battleButtonText;
  Color _battleColorPvp, _battleColorCoop;
  Handle<Button> _battleButton;
  Handle<Node> _battleResultContainer;
  Handle<Button> _detailsButton;
  Handle<Node> _leftBlue, _leftRed, _leftWin, _leftLoose, _rightBlue, _rightRed, _rightWin,
      _rightLoose;
  Handle<Image> _leftAvatar, _rightAvatar;
  Handle<Label> _leftName, _rightName, _leftClanName, _rightClanName;
  Handle<Node> _leftClan, _rightClan, _leftNoClan, _rightNoClan;
  Handle<ClanEmblemView> _leftEmblem, _rightEmblem;
  Handle<Node> _middlePvp, _middleCoop;
  Handle<Label> _middleWaveText;
  Sprite _placeholderAvatar, _placeholderTower, _placeholderEmoji;

  Contexts* _contexts = nullptr;
  std::int32_t _id = 0;
  String _sender;
  Ref<ChatMessageData> _message;
  bool _visible = true;
  bool _heightLaidOut = false;
  RoutineHandle _regionWait;
};

}  // namespace qx
