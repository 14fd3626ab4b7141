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
  // "icon_clan_role_" and the role's name in lower case; none for a role that has no name.
  static Sprite RoleIcon(ClanRoleType role);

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

  Handle<CanvasGroup> canvasGroup;
  Handle<Node> header, otherAvatarSpace, myAvatarSpace;
  Handle<Image> otherAvatar, myAvatar, otherAvatarFrame, myAvatarFrame;
  Handle<Label> memberNameText, timeText;
  Handle<LocalizationText> memberRoleText;
  Handle<Image> memberRoleIcon;
  Handle<Node> messageContainer, messageTextContainer;
  Handle<Label> messageText;
  float deckHeight = 0, emojiHeight = 0, serviceHeight = 0, battleHeight = 0,
        battleResultHeight = 0;
  Handle<Node> deckContainer;
  List<Handle<Image>> towersIcon;
  List<Handle<Label>> towersClass;
  Handle<Node> myEmojiSpace, otherEmojiSpace, emojiContainer;
  Handle<Image> emojiImage;
  Handle<Node> serviceContainer, serviceBlueBack, serviceGreenBack, serviceRedBack;
  Handle<Label> serviceText;
  Color serviceBlueColor, serviceGreenColor, serviceRedColor;
  Handle<Node> battleContainer;
  List<Handle<Image>> battleTowersIcon;
  List<Handle<Label>> battleTowersClass;
  Handle<Image> battlePanel;
  Handle<LocalizationText> battleTypeText, battleButtonText;
  Color battleColorPvp, battleColorCoop;
  Handle<Button> battleButton;
  Handle<Node> battleResultContainer;
  Handle<Button> detailsButton;
  Handle<Node> leftBlue, leftRed, leftWin, leftLoose, rightBlue, rightRed, rightWin, rightLoose;
  Handle<Image> leftAvatar, rightAvatar;
  Handle<Label> leftName, rightName, leftClanName, rightClanName;
  Handle<Node> leftClan, rightClan, leftNoClan, rightNoClan;
  Handle<ClanEmblemView> leftEmblem, rightEmblem;
  Handle<Node> middlePvp, middleCoop;
  Handle<Label> middleWaveText;
  Sprite placeholderAvatar, placeholderTower, placeholderEmoji;

  Contexts* _contexts = nullptr;
  std::int32_t _id = 0;
  String _sender;
  Ref<ChatMessageData> _message;
  bool _visible = true;
  bool _heightLaidOut = false;
  RoutineHandle _regionWait;
};

}  // namespace qx
