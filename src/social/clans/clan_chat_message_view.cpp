/*
 * Draws one row of the clan chat for whatever kind of message it is given, and answers the taps on
 * its buttons. Init stores the message with its sender and id, switches all the containers off,
 * then turns on and fills those of the message's kind and sets the row's height. Rows are reused,
 * so anything that a former message switched on has to be reset by the next filling. The button
 * handlers read the stored message at the time of the tap. Work that finishes later, such as a
 * change of region or a battle's result, carries its own copies, because the row may have changed
 * by then.
 */
#include "social/clans/clan_chat_message_view.h"

#include <utility>

#include "battle/net/network_controller.h"
#include "battle/view/result/battle_end_ui.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_cosmetics.h"
#include "data/meta/lib_servers.h"
#include "data/rest/clan_info.h"
#include "data/rest/clan_war.h"
#include "data/rest/coop.h"
#include "data/rest/leagues.h"
#include "data/rest/pvp.h"
#include "engine/scene/stage.h"
#include "engine/text/text.h"
#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/sprites_asset.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "social/clans/clan_chat_invitations.h"
#include "social/clans/clan_rules.h"
#include "ui/framework/emoji_animation.h"
#include "ui/framework/format_utils.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/library_icons.h"
#include "ui/framework/localization_text.h"
#include "ui/menu/clan_emblem_view.h"

namespace qx {
namespace {

// Counts from zero: 1 January gives 0 and 1 February gives 31.
int DayOfYear(DateTime date) {
  return (date - DateTime(date.year(), 1, 1)).days();
}

// Gives null for an index out of range as well as for an empty entry. ResultSides uses -1 for a
// side that nobody takes, so callers can pass its indices straight in and check one pointer.
const ChatMessageBattleUserData* UserAt(const ChatMessageData& message, int index) {
  return index >= 0 && index < message.users.count() ? message.users[index].get() : nullptr;
}

// The name of a sender who is no longer in the clan.
constexpr char kFormerMemberKey[] = "str_chat_former_member";

// Null when the sender is not among the members of the player's clan.
Ref<ClanMember> SenderOf(const Contexts& contexts, const std::string& userId) {
  // The clan info may not be there yet, or the player may have no clan. Both give null, just as an
  // unknown sender does.
  const ProfileContext& profile = contexts.profile;
  const Ref<ClanFullInfo> clan =
      profile.hasClanCurrentInfo() ? profile.clanCurrentInfo().value : nullptr;
  return clan ? clan->members.Find([&](const auto& each) { return each->userId == userId; })
              : nullptr;
}

}  // namespace

QX_BEHAVIOUR(ClanChatMessageView);
QX_FIELDS(ClanChatMessageView, Widget, _canvasGroup, _header, _otherAvatarSpace, _myAvatarSpace,
          _otherAvatar, _myAvatar, _otherAvatarFrame, _myAvatarFrame, _memberNameText, _timeText,
          _memberRoleText, _memberRoleIcon, _messageContainer, _messageTextContainer, _messageText,
          _deckHeight, _emojiHeight, _serviceHeight, _battleHeight, _battleResultHeight,
          _deckContainer, _towersIcon, _towersClass, _myEmojiSpace, _otherEmojiSpace,
          _emojiContainer, _emojiAnimation, _serviceContainer, _serviceBlueBack, _serviceGreenBack,
          _serviceRedBack, _serviceText, _serviceBlueColor, _serviceGreenColor, _serviceRedColor,
          _battleContainer, _battleTowersIcon, _battleTowersClass, _battlePanel, _battleTypeText,
          _battleButtonText, _battleColorPvp, _battleColorCoop, _battleButton,
          _battleResultContainer, _detailsButton, _leftBlue, _leftRed, _leftWin, _leftLoose,
          _rightBlue, _rightRed, _rightWin, _rightLoose, _leftAvatar, _rightAvatar, _leftName,
          _rightName, _leftClanName, _rightClanName, _leftClan, _rightClan, _leftNoClan,
          _rightNoClan, _leftEmblem, _rightEmblem, _middlePvp, _middleCoop, _middleWaveText,
          _placeholderAvatar, _placeholderTower, _placeholderEmoji);

std::string ClanChatMessageView::TimeText(std::int64_t utcTicks, DateTime localNow) {
  // The stamp is converted to local time before the days are compared, so the change from clock
  // time to date falls at the player's own midnight. A message of 23:50 seen at 00:10 shows its
  // day and month.
  const DateTime local = Service<Clock>().ToLocal(DateTime(utcTicks));
  if (DayOfYear(local) == DayOfYear(localNow)) {
    return FormatUtils::ClockTime(local);
  }
  return FormatUtils::DayMonth(local);
}

// The sharer on the left when among the players; the other side is whoever else played.
std::pair<int, int> ClanChatMessageView::ResultSides(const ChatMessageData& message,
                                                     const String& sender) {
  // An index of -1 means that nobody was found for that side. With users A and B and sender B, the
  // loop sets right to 0 at A and left to 1 at B, and the result is {1, 0}.
  int left = -1;
  int right = -1;
  for (int i = 0; i < message.users.count(); ++i) {
    const ChatMessageBattleUserData* user = message.users[i].get();
    if (!user) {
      continue;
    }
    if (left < 0 && user->userId == sender) {
      left = i;
    } else if (right < 0 && user->userId != sender) {
      // The first player who is not the sender takes this side. Further ones are passed over, and
      // so is a second entry with the sender's id.
      right = i;
    }
  }
  if (left >= 0) {
    return {left, right};
  }
  // The sharer did not play, so right already holds the first player present and this looks for a
  // second one. With users A and B and sender C, right is 0 and other becomes 1.
  int other = -1;
  for (int i = 0; i < message.users.count(); ++i) {
    if (message.users[i] && i != right) {
      other = i;
      break;
    }
  }
  // A second player with an id goes on the left, giving {1, 0} in the example above. If that
  // player is missing or has no id, the first one moves to the left: a lone A gives {0, -1}, and
  // an empty list gives {-1, -1}.
  const ChatMessageBattleUserData* x = UserAt(message, other);
  if (!x || x->userId.empty()) {
    return {right, other};
  }
  return {other, right};
}

void ClanChatMessageView::OnCreate() {
  // Connected once for the row's lifetime. The handlers look up the current message themselves, so
  // Init need not connect them again.
  _battleButton->onClick.Connect(this, &ClanChatMessageView::OnBattleButton);
  _detailsButton->onClick.Connect(this, &ClanChatMessageView::OnBattleDetails);
}

void ClanChatMessageView::OnEnable() {
  // Paired with the removal in OnDisable, so a row hears of language changes just while it is
  // enabled. That can be before its first Init, which is why OnLanguage checks for a message.
  Contexts::sharedInstance().global.languageEntity()->AddLanguageListener(this);
}

void ClanChatMessageView::OnDisable() {
  Contexts::sharedInstance().global.languageEntity()->RemoveLanguageListener(this);
  // Stops a pending wait for a region, so that a row no longer shown does not join a battle.
  _regionWait.Stop();
  // Undoes an earlier hiding. Init does not touch _visible, so without this a reused row would
  // show its next message at alpha 0.
  SetVisible(true);
}

bool ClanChatMessageView::isOwn() const {
  // False before the first Init, when there are no contexts to compare with.
  return _contexts && _sender == RestOf(*_contexts).UserId;
}

bool ClanChatMessageView::isOwnInvitation() const {
  // A true result also proves that _contexts and _message are set, which OnAppPause relies on.
  return _message && _message->type == ChatMessageType::BATTLE && isOwn();
}

void ClanChatMessageView::Init(Contexts& contexts, std::int32_t id, const String& sender,
                               const Ref<ChatMessageData>& message) {
  // These fields come first because isOwn and the Fill methods below read them. The message must
  // not be null: its type is read without a check.
  _contexts = &contexts;
  _id = id;
  _sender = sender;
  _message = message;
  // A wait begun for the former message must not run on under the new one.
  _regionWait.Stop();
  const ChatMessageType type = message->type;
  // Everything that a kind may switch on goes off here, so each case below turns on just what it
  // needs. A container added for a new kind belongs in this list too, or it would linger on reused
  // rows.
  for (Node* container : {&*_messageContainer, &*_serviceContainer, &*_battleResultContainer,
                          &*_myEmojiSpace, &*_otherEmojiSpace, &*_deckContainer,
                          &*_messageTextContainer, &*_emojiContainer, &*_battleContainer}) {
    container->SetActive(false);
  }
  // Service lines and battle results stand without a sender's header, and FillHeader is skipped
  // for them.
  _header->SetActive(type != ChatMessageType::SERVICE && type != ChatMessageType::BATTLE_RESULT);
  if (_header->activeSelf()) {
    FillHeader();
  }
  // A text's row, and that of a kind without a look, are as high as the layout makes them.
  std::optional<float> height;
  switch (type) {
    case ChatMessageType::TEXT:
      _messageContainer->SetActive(true);
      _messageTextContainer->SetActive(true);
      _messageText->SetText(std::string(message->msg));
      break;
    case ChatMessageType::EMOJI: {
      _messageContainer->SetActive(true);
      _emojiContainer->SetActive(true);
      (isOwn() ? _myEmojiSpace : _otherEmojiSpace)->SetActive(true);
      // Null for an emoji that the library lacks. The row then shows a placeholder sprite at the
      // same fixed height.
      const Ref<LibEmoji> emoji = LibraryOf(contexts).GetEmoji(message->emojiId);
      if (emoji) {
        PlayEmoji(*_emojiAnimation, *emoji);
      } else {
        _emojiAnimation->Initialize();
        _emojiAnimation->node().Require<Image>().SetSprite(_placeholderEmoji);
      }
      height = _emojiHeight;
      break;
    }
    case ChatMessageType::DECK:
      _messageContainer->SetActive(true);
      _deckContainer->SetActive(true);
      FillTowers(message->deck, _towersIcon, _towersClass);
      height = _deckHeight;
      break;
    case ChatMessageType::SERVICE:
      _serviceContainer->SetActive(true);
      FillService();
      height = _serviceHeight;
      break;
    case ChatMessageType::BATTLE_RESULT:
      _battleResultContainer->SetActive(true);
      FillResult();
      height = _battleResultHeight;
      break;
    case ChatMessageType::BATTLE:
      _messageContainer->SetActive(true);
      _battleContainer->SetActive(true);
      FillInvitation();
      height = _battleHeight;
      break;
  }
  // An empty height means that the layout decides. The four other kinds of look, and the battle
  // result, pass the fixed height of their prefab field.
  SetRowHeight(height);
  _canvasGroup->SetAlpha(_visible ? 1 : 0);
}

void ClanChatMessageView::SetRowHeight(std::optional<float> fixed) {
  // Remembers that the height comes from the layout, so that KeepLaidOutHeight knows there is
  // something to freeze.
  _heightLaidOut = !fixed;
  if (fixed) {
    transform().SetHeight(*fixed);
  } else {
    transform().SetFit(Axis::Y, true);
  }
}

void ClanChatMessageView::KeepLaidOutHeight() {
  // Has to run after a layout pass, since it takes the height found there and sets it as a fixed
  // one. The flag is cleared in the same step, so a second call, or a call on a row of fixed
  // height, does nothing.
  if (std::exchange(_heightLaidOut, false)) {
    transform().SetHeight(transform().height());
  }
}

void ClanChatMessageView::FillHeader() {
  const ChatMessageData& message = *_message;
  const LibraryData& library = LibraryOf(*_contexts);
  const bool own = isOwn();
  _otherAvatarSpace->SetActive(!own);
  _myAvatarSpace->SetActive(own);
  // The chat service stamps each text with its sender's user id; what the text says of its sender
  // is the sending client's word. So the clan's member list names the sender and gives the role.
  // Of one who is no longer a member the text's word is all there is, so the row names a former
  // member with no avatar, whatever the text claims.
  const Ref<ClanMember> member = SenderOf(*_contexts, std::string(_sender));
  // The player counts as known even when absent from the member list, for instance while the clan
  // info is not loaded, and so keeps the avatar and frame.
  const bool known = member || own;
  const Ref<LibAvatar> avatar = known ? library.GetAvatar(message.avatar) : nullptr;
  (own ? _myAvatar : _otherAvatar)
      ->SetSprite(avatar ? SpritesAsset::GetSprite(avatar->icon) : _placeholderAvatar);
  const Ref<LibAvatarFrame> frame = known ? library.GetAvatarFrame(message.avatarFrame) : nullptr;
  Image& frameImage = own ? *_myAvatarFrame : *_otherAvatarFrame;
  // The frame's node is switched both ways, because a reused row may still have the former
  // sender's frame on.
  frameImage.node().SetActive(frame != nullptr);
  if (frame) {
    frameImage.SetSprite(SpritesAsset::GetSprite(frame->icon));
  }
  _timeText->SetText(TimeText(message.time, Service<Clock>().Now()));
  // NONE covers any sender outside the member list, the player included.
  const ClanRoleType role = member ? member->role : ClanRoleType::NONE;
  // The member list's name wins. Failing that, the player's own message keeps the name written in
  // it, and anyone else is shown as a former member.
  _memberNameText->SetText(member ? std::string(member->name)
                           : own  ? std::string(message.name)
                                  : Localize(kFormerMemberKey));
  _memberRoleText->SetTextString(ClanRules::RoleKey(role));
  // A role that the game does not know has no icon.
  const Sprite roleIcon = ClanRules::RoleIcon(role);
  _memberRoleIcon->node().SetActive(static_cast<bool>(roleIcon));
  _memberRoleIcon->SetSprite(roleIcon);
}

// A tower that the game data lacks shows a placeholder; slots past the deck's end are hidden.
void ClanChatMessageView::FillTowers(const List<Ref<TowerInfo>>& deck,
                                     const List<Handle<Image>>& icons,
                                     const List<Handle<Label>>& levels) {
  const LibraryData& library = LibraryOf(*_contexts);
  const List<Color>& rarityColors = library.globals->rarityColors;
  // The loop runs over the icons, so towers beyond the last icon are ignored. The levels list is
  // read at the same index and must be at least as long as the icons list.
  for (int slot = 0; slot < icons.count(); ++slot) {
    // A deck of 3 in a row of 5 icons gives null for slots 3 and 4. A null entry within the deck
    // hides its slot in the same way.
    const TowerInfo* info = slot < deck.count() ? deck[slot].get() : nullptr;
    Image& icon = *icons[slot];
    Label& level = *levels[slot];
    // The icon's parent is switched, not the icon alone, so what lies beside the icon under that
    // parent goes with it.
    icon.node().parent()->SetActive(info != nullptr);
    if (!info) {
      continue;
    }
    const Ref<LibTower> tower = library.GetTower(info->id);
    icon.SetSprite(tower ? SpritesAsset::GetSprite(tower->icon) : _placeholderTower);
    level.SetText(Localize("str_class", info->level));
    // An unknown tower takes rarity 0 and so the first colour. A rarity past the end of the table,
    // such as 4 with four colours, falls back to white.
    const int rarity = tower ? static_cast<int>(tower->rarity) : 0;
    level.SetColor(rarity < rarityColors.count() ? rarityColors[rarity] : Color::White());
  }
}

void ClanChatMessageView::FillService() {
  const ChatMessageData& message = *_message;
  // All three backs are cleared here as well as being chosen below, because OnLanguage calls this
  // method again without going through Init.
  _serviceBlueBack->SetActive(false);
  _serviceGreenBack->SetActive(false);
  _serviceRedBack->SetActive(false);
  const std::string name(message.name);
  const std::string who(message.who);
  auto show = [this](Node& back, Color color, std::string text) {
    back.SetActive(true);
    _serviceText->SetColor(color);
    _serviceText->SetText(text);
  };
  // The order of the arguments must match the placeholders of the localized text. A change of role
  // passes who, then the role, then name, while exclusion and acceptance pass name before who.
  switch (message.service) {
    case ChatServiceMessageType::MEMBER_ENTER:
      show(*_serviceGreenBack, _serviceGreenColor, Localize("str_clan_service_member_enter", name));
      break;
    case ChatServiceMessageType::MEMBER_LEAVE:
      show(*_serviceRedBack, _serviceRedColor, Localize("str_clan_service_member_leave", name));
      break;
    case ChatServiceMessageType::MEMBER_EXCLUDED:
      show(*_serviceRedBack, _serviceRedColor,
           Localize("str_clan_service_member_exclude", name, who));
      break;
    case ChatServiceMessageType::MEMBER_ROLE_CHANGES:
      show(*_serviceBlueBack, _serviceBlueColor,
           Localize("str_clan_service_member_role_update", who,
                    Localize(ClanRules::RoleKey(message.role)), name));
      break;
    case ChatServiceMessageType::MEMBER_ACCEPTED:
      show(*_serviceGreenBack, _serviceGreenColor,
           Localize("str_clan_service_member_accept", name, who));
      break;
  }
}

void ClanChatMessageView::FillResult() {
  const ChatMessageData& message = *_message;
  // The result holds indices into message.users, and either may be -1. FillSide and UserAt both
  // accept that.
  const auto [left, right] = ResultSides(message, _sender);
  FillSide(left, *_leftAvatar, *_leftName, *_leftClan, *_leftNoClan, *_leftClanName, *_leftEmblem);
  FillSide(right, *_rightAvatar, *_rightName, *_rightClan, *_rightNoClan, *_rightClanName,
           *_rightEmblem);
  // Both sides blue and unmarked, unless the battle's kind says who won.
  for (Node* node :
       {&*_leftRed, &*_rightRed, &*_leftWin, &*_rightWin, &*_leftLoose, &*_rightLoose}) {
    node->SetActive(false);
  }
  _leftBlue->SetActive(true);
  _rightBlue->SetActive(true);
  switch (message.battleType) {
    case BattleType::PVP:
    case BattleType::CLAN_WAR_DUEL:
    case BattleType::LEAGUES: {
      _middlePvp->SetActive(true);
      _middleCoop->SetActive(false);
      // A missing player gives null and is marked as having lost. The sides are judged separately,
      // so a winner's id that matches neither marks both as lost.
      const ChatMessageBattleUserData* l = UserAt(message, left);
      const ChatMessageBattleUserData* r = UserAt(message, right);
      MarkWinner(l && l->userId == message.winnerUserId, *_leftBlue, *_leftRed, *_leftWin,
                 *_leftLoose);
      MarkWinner(r && r->userId == message.winnerUserId, *_rightBlue, *_rightRed, *_rightWin,
                 *_rightLoose);
      break;
    }
    case BattleType::COOP:
    case BattleType::CLAN_WAR_SIEGE:
      // Co-op and siege battles have no winner to mark, so both sides stay blue and the middle
      // shows the number of waves.
      _middlePvp->SetActive(false);
      _middleCoop->SetActive(true);
      _middleWaveText->SetText(Localize("str_wave", message.waves));
      break;
    default:
      // A kind that this version does not know keeps the middle as it is.
      break;
  }
}

void ClanChatMessageView::MarkWinner(bool win, Node& blue, Node& red, Node& winMark,
                                     Node& lossMark) {
  // Sets all four nodes, so exactly one back and one mark are on afterwards, whatever they were
  // before.
  blue.SetActive(win);
  winMark.SetActive(win);
  red.SetActive(!win);
  lossMark.SetActive(!win);
}

// A missing player is drawn as an unknown one, without a clan.
void ClanChatMessageView::FillSide(int index, Image& avatar, Label& name, Node& clan, Node& noClan,
                                   Label& clanName, ClanEmblemView& emblem) {
  // Null for an index of -1, which leads to the placeholder avatar, the name "?" and the node for
  // no clan.
  const ChatMessageBattleUserData* user = UserAt(*_message, index);
  const Ref<LibAvatar> lib = user ? LibraryOf(*_contexts).GetAvatar(user->avatarId) : nullptr;
  avatar.SetSprite(lib ? SpritesAsset::GetSprite(lib->icon) : _placeholderAvatar);
  name.SetText(user ? std::string(user->name) : std::string("?"));
  const bool hasClan = user && !user->clanId.empty();
  clan.SetActive(hasClan);
  noClan.SetActive(!hasClan);
  // Without a clan, the emblem and clan name keep their old contents, which do not show because
  // their node has just been switched off. A clan without an emblem of its own gets a default one.
  if (hasClan) {
    emblem.Init(*_contexts, user->clanEmblem ? *user->clanEmblem : ClanEmblem{});
    clanName.SetText(std::string(user->clanName));
  }
}

void ClanChatMessageView::FillInvitation() {
  const ChatMessageData& message = *_message;
  _battleButtonText->SetTextString(isOwn() ? "str_cancel" : "str_accept");
  // Switched on before the kind is looked at, because a co-op invitation shown earlier in this row
  // may have left the button off.
  _battleButton->SetActive(true);
  // A kind that this version does not know keeps the tint and the type's text as they are.
  if (message.battleType == BattleType::COOP) {
    _battlePanel->SetColor(_battleColorCoop);
    _battleTypeText->SetTextString("str_coop_battle_invite");
    // This holds for the player's own co-op invitation too, so its cancel button depends on the
    // same condition.
    _battleButton->SetActive(ClanChatLooks::TutorialCompleted());
  } else if (message.battleType == BattleType::PVP) {
    _battlePanel->SetColor(_battleColorPvp);
    _battleTypeText->SetTextString("str_pvp_battle_invite");
  }
  FillTowers(message.deck, _battleTowersIcon, _battleTowersClass);
}

Node& ClanChatMessageView::OuterContainer() const {
  // Texts, emojis, decks and invitations share the message container, and so does a row with no
  // message yet.
  switch (_message ? _message->type : ChatMessageType::TEXT) {
    case ChatMessageType::SERVICE:
      return *_serviceContainer;
    case ChatMessageType::BATTLE_RESULT:
      return *_battleResultContainer;
    default:
      return *_messageContainer;
  }
}

// Hides the contents but leaves the row's own node active, so the row keeps its place among the
// rows and its language listener. Init's filling is kept, and showing the row again needs no new
// Init.
void ClanChatMessageView::SetVisible(bool visible) {
  if (visible == _visible) {
    return;
  }
  _visible = visible;
  _canvasGroup->SetAlpha(visible ? 1 : 0);
  if (_message) {
    OuterContainer().SetActive(visible);
  }
}

void ClanChatMessageView::OnLanguage(GlobalEntity&, std::int32_t) {
  // A service line is composed here from a localized pattern with names put in, so it has to be
  // composed again when the language changes.
  if (_contexts && _message && _message->type == ChatMessageType::SERVICE) {
    FillService();
  }
}

void ClanChatMessageView::OnBattleButton() {
  if (!_contexts || !_message) {
    return;
  }
  Contexts& contexts = *_contexts;
  const ChatMessageData& message = *_message;
  if (isOwn()) {
    // Leaves the pending room just when this row is its invitation. If room B is pending and the
    // row is about room A, the row alone is hidden and B stays open.
    if (ClanChatInvitations::IsPending(contexts) &&
        contexts.network.clanBattleRoomId().roomId == message.roomId) {
      ClanChatInvitations::LeavePending(contexts);
    } else {
      ClanChatInvitations::Hide(contexts, _id);
    }
    return;
  }
  NetworkController& network = *contexts.network.networkController().value;
  std::vector<std::string> listed;
  for (const Ref<LibPhotonServer>& server : Present(RestOf(contexts).PhotonServers)) {
    listed.emplace_back(server->region);
  }
  const std::string region(message.serverRegion);
  // The decision takes the current region, the invitation's region and the regions in the server
  // list. Joining and refusing happen at once, while switching has to wait for the player's
  // answer.
  switch (ClanChatInvitations::ChooseJoin(std::string(network.Region), region, listed)) {
    case ClanChatInvitations::JoinStep::JOIN:
      ClanChatInvitations::Join(contexts, _id, message);
      break;
    case ClanChatInvitations::JoinStep::REFUSE:
      ClanChatInvitations::ShowJoinFailure(contexts);
      break;
    case ClanChatInvitations::JoinStep::ASK_TO_SWITCH: {
      // The row may show another message by the answer: the invitation goes by value.
      const Handle<ClanChatMessageView> self = this;
      const std::int32_t id = _id;
      const Ref<ChatMessageData> invitation = _message;
      SharedUI().dialog->Init(
          {},
          [self, region, id, invitation] {
            // The answer comes later, when the row may be gone. The handle is checked first, and
            // the network controller is then fetched afresh.
            if (!self || !self->_contexts) {
              return;
            }
            NetworkController& rooms = *self->_contexts->network.networkController().value;
            if (!rooms.ChangeRegion(region)) {
              ClanChatInvitations::ShowJoinFailure(*self->_contexts);
              return;
            }
            // The routine is kept in _regionWait so that Init and OnDisable can stop it. The id
            // and invitation handed over are those of the tap, not those the row holds now.
            self->_regionWait =
                self->StartRoutine(self->WaitOnBattleButton(region, id, invitation));
          },
          {}, "str_server", "str_different_servers_want_join", "str_no", "str_yes",
          /*isClose=*/false);
      break;
    }
  }
}

// Ends with the row, when it goes back to its pool.
Routine ClanChatMessageView::WaitOnBattleButton(std::string region, std::int32_t id,
                                                Ref<ChatMessageData> invitation) {
  // Both conditions must hold at once: a connection to the former region does not count, nor does
  // the new region while there is no connection. The region is passed by value because the routine
  // outlives the call that started it.
  co_await Until([this, region] {
    const NetworkContext& network = _contexts->network;
    return network.connected().value && network.networkController().value->Region == region;
  });
  if (invitation) {
    ClanChatInvitations::Join(*_contexts, id, *invitation);
  }
}

// A player's own open invitation is withdrawn when the app goes to the background.
void ClanChatMessageView::OnAppPause(bool paused) {
  if (!paused || !isOwnInvitation()) {
    return;
  }
  Contexts& contexts = *_contexts;
  if (ClanChatInvitations::IsPending(contexts) &&
      contexts.network.clanBattleRoomId().roomId == _message->roomId) {
    ClanChatInvitations::LeavePending(contexts);
  }
  // Runs whether or not the room was pending, unlike the cancel button, which either leaves the
  // room or hides the row.
  ClanChatInvitations::Hide(contexts, _id);
}

void ClanChatMessageView::OnBattleDetails() {
  if (!_contexts || !_message) {
    return;
  }
  // The answers to the requests below arrive later, so the callbacks capture this pointer and
  // plain copies but not the row itself. The row may be showing another message by then.
  Contexts* contexts = _contexts;
  const ChatMessageData& message = *_message;
  // The outcome is told from the sharer's side, not the viewer's. If A shares a duel that A won, B
  // also opens it with true.
  const bool sharerWon = message.winnerUserId == _sender;
  RestController& rest = RestOf(*contexts);
  BattleEndUI* window = SharedUI().battleEnd.get();
  // The window is checked through this handle when the result comes, as it may no longer exist by
  // then.
  const Handle<BattleEndUI> end = window;
  switch (message.battleType) {
    case BattleType::PVP:
      rest.PvpBattleResult(message.nBattleId, [contexts, end, sharerWon](const auto& result) {
        if (end) {
          end->InitPvp(*contexts, result, sharerWon);
        }
      });
      break;
    case BattleType::COOP:
      rest.CoopBattleResult(message.nBattleId,
                            [contexts, end, sender = _sender](const auto& result) {
                              if (end) {
                                end->InitCoop(*contexts, result, sender);
                              }
                            });
      break;
    case BattleType::CLAN_WAR_SIEGE:
      rest.ClanWarSiegeBattleResult(message.nBattleId, [contexts, end](const auto& result) {
        if (end) {
          end->InitClanWarSiege(*contexts, result);
        }
      });
      break;
    case BattleType::CLAN_WAR_DUEL:
      rest.ClanWarDuelBattleResult(message.nBattleId,
                                   [contexts, end, sharerWon](const auto& result) {
                                     if (end) {
                                       end->InitClanWarDuel(*contexts, result, sharerWon);
                                     }
                                   });
      break;
    case BattleType::LEAGUES:
      rest.LeaguesBattleResult(message.nBattleId, [contexts, end, sharerWon](const auto& result) {
        if (end) {
          end->InitLeagues(*contexts, result, sharerWon);
        }
      });
      break;
  }
}

}  // namespace qx
