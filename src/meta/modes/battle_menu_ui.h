// The battle tab of the main menu: the player's card, clan and PvP rank, the choice of mode, the
// fire boost, and the button that starts a PvP or co-op battle with the wait popup over it.
#pragma once

#include "ecs/global/global_context.h"
#include "ecs/network/network_context.h"
#include "ecs/profile/profile_context.h"
#include "engine/tween/tween.h"
#include "ui/framework/sound.h"
#include "ui/menu/menu_base_ui.h"

namespace qx {

// Forward declarations are enough here, as the class holds these types only through handles,
// references and pointers. A source file that calls into one of them needs its full header.
class Animator;
class BattlePassPanel;
class BattleWaitHintPopup;
class Button;
class ChooseBattlePopup;
class ClanEmblemView;
class CheatsPopup;
class CoopChestUI;
class DailyBonusPopup;
class DailyRewardsPopup;
class DeckSelectController;
class FirstBuyBonusPopup;
class FriendRoomPopup;
class FriendsPopup;
class Image;
class InboxPopup;
class Label;
class MainMenuButtonsPopup;
class ProfilePopup;
class ProgressView;
class PvpRewardsPopup;
class QuestsPanel;
class RatingsPopup;
class Random;
class RegimeSelectionPopup;
class ShopHolidayPopup;
class TowerInfoPopup;
struct FriendRoomKind;
struct LibPvP;

// The filling of a rank's bar.
struct RankBar {
  // With a rank that starts at 100 points and a next one at 250, 130 points give a current of 30
  // and a max of 150. Both stay zero until filled, so check max before dividing by it.
  float current = 0;
  float max = 0;
};

// Each listener base is answered by one override below that receives the entity and the new value.
// The name comes from the global entity and the connection from the network entity; the other
// events come from the profile entity.
class BattleMenuUI : public MenuBaseUI,
                     public ICurrentAvatarListener,
                     public ICurrentAvatarFrameListener,
                     public IPlayerNameListener,
                     public IRankListener,
                     public IRankPointsListener,
                     public IPvpFireBoostListener,
                     public IPvpFireUseListener,
                     public ICoopFireBoostListener,
                     public ICoopFireUseListener,
                     public IConnectedListener,
                     public IPvpBpPointsTakeListener,
                     public IClanCurrentInfoListener,
                     public IMenuBattleTypeListener,
                     public ITowersListener,
                     public IFirstBuyBonusListener,
                     public IHolidayListener,
                     public IDailyRewardsTakedListener {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts) override;
  void Refresh() override;
  void UpdateBadge(Contexts& contexts, BadgeView* badge, BadgeRefreshType type) override;

  void OnCurrentAvatar(ProfileEntity& entity, int value) override;
  void OnCurrentAvatarFrame(ProfileEntity& entity, int value) override;
  void OnPlayerName(GlobalEntity& entity, const String& value) override;
  // Rank and points arrive as separate events, while ShowRankPoints takes both, so a handler that
  // calls it has to read the other value itself.
  void OnRank(ProfileEntity& entity, int value) override;
  void OnRankPoints(ProfileEntity& entity, int value) override;
  // The boost flag and the use count also arrive separately, and RefreshPvpFire wants the pair.
  // The co-op events below are split the same way.
  void OnPvpFireBoost(ProfileEntity& entity, bool value) override;
  void OnPvpFireUse(ProfileEntity& entity, int value) override;
  void OnCoopFireBoost(ProfileEntity& entity, bool value) override;
  void OnCoopFireUse(ProfileEntity& entity, int value) override;
  // Deliberately empty: a change of connection alters nothing on this tab.
  void OnConnected(NetworkEntity&, bool) override {}
  void OnPvpBpPointsTake(ProfileEntity& entity, int value) override;
  void OnClanCurrentInfo(ProfileEntity& entity, const Ref<ClanFullInfo>& value) override;
  void OnMenuBattleType(ProfileEntity& entity, MenuBattleType value) override;
  void OnTowers(ProfileEntity& entity, const List<Ref<TowerProfile>>& towers) override;
  void OnFirstBuyBonus(ProfileEntity& entity, bool value) override;
  void OnHoliday(ProfileEntity& entity, HolidayType value) override;
  void OnDailyRewardsTaked(ProfileEntity& entity, const List<int>& value) override;

  // Matchmaking, with a bot for the first battles.
  void OnPvP();
  void OnCoop();

  // Friend rooms, which two players meet in by a code of `KEY_LENGTH` digits that one of them
  // makes and the other types in (battle_menu_rooms.cpp).
  static constexpr int KEY_LENGTH = 7;
  // Codes travel as text, so one such as "0012345" keeps its seven characters; as an int it would
  // shrink to 12345. The view need not end in a null character, so don't pass its data to C string
  // functions.
  static bool ValidateKey(std::string_view key);
  // The generator is the caller's, so one seeded the same way gives the same code again.
  static std::string NewRoomCode(Random& random);
  void OnPvPFriendsCreate();
  void OnCoopFriendsCreate();
  void OnPvPFriendsJoin();
  void OnCoopFriendsJoin();
  void OnPvPFriends();
  void OnCoopFriends();
  // Random, with a friend or with the clan, for the chosen mode.
  void OnChooseBattle();

  // The rank that a number of points reaches: 1 below the first threshold.
  static int GetCurRank(const LibPvP& pvp, int rankPointsValue);
  // The bar of a rank: the points past its threshold out of its width; full at the top rank.
  static RankBar RankBarOf(const LibPvP& pvp, int rank, int points);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnCoopClan();
  void OnRankTap();
  void OnFire();
  void OnRegime();
  void OnProfile();
  void OnMenuButtons();
  void OnInbox();
  // Only with the cheats flag.
  void OnCheats();
  void OnFirstBuyBonusTap();
  void OnHolidayTap();
  void OnDailyBonusTap();
  void OnCalendar();
  void InitDeckSelector();
  void RefreshDeck();

  void RefreshFireButtons();
  void RefreshPvpFire(bool fire, int useCount);
  void RefreshCoopFire(bool fire, int useCount);
  // The ref can be null, as the profile's clan info may be empty; ChooseBattlePopup tests the same
  // value before reading its members.
  void ShowClan(const Ref<ClanFullInfo>& clan);
  void ShowRankIcon(int rank);
  void ShowRankPoints(int rank, int points);
  // As a coroutine it can be suspended between steps, so profile values read before a wait may be
  // out of date after it.
  Routine BeginRankPointsAnim();
  void RankAnimation();
  Routine BeginAnimBpPointsTakeDelayed();
  // One set of room methods serves PvP and co-op, with the kind carrying the difference. It comes
  // by reference, so a callback that outlives the call must not keep that reference unless the
  // kind itself lives as long.
  void CreateFriendRoom(const FriendRoomKind& kind);
  void MakeFriendRoom(const FriendRoomKind& kind, const std::string& code);
  void JoinFriendRoom(const FriendRoomKind& kind);
  void JoinFriendRoomByKey(const FriendRoomKind& kind, const std::string& key);
  void OpenFriends(const FriendRoomKind& kind);
  // Needs the instance for its sound prefab. Stopping is static, so a callback can do it without
  // holding the menu.
  void StartMatchmakingMusic() const;
  static void StopMatchmakingMusic();
  // The result has the type of the onCancel argument of BattleWaitHintPopup::Init, which runs it
  // at most once for each Init.
  Action CancelSearch() const;
  // Takes a member function without arguments, such as OnPvP or OnCoop, which has to be called on
  // an instance, as in (this->*search)().
  Action SearchAgain(void (BattleMenuUI::*search)());

  Prefab<Sound> _matchmakingMusic;
  Handle<Image> _rankImage;
  Handle<Button> _rankButton;
  // Declared optional, unlike the button above, so code must allow for a layout without it. The
  // same goes for the other optional badges and animators.
  OptionalHandle<BadgeView> _rankRewardsBadge;
  Handle<Label> _rankPointsText;
  Handle<ProgressView> _rankPointsProgress;
  Handle<Button> _regimeButton;
  Handle<Button> _pvpButton, _coopButton, _coopClanButton, _fireButton;
  // There is one active object for each of the four buttons above, and an optional animator for
  // each below; a change to the fire state has to keep them in step.
  Handle<Node> _pvpFireActiveObject, _coopFireActiveObject, _coopClanFireActiveObject;
  Handle<Node> _fireActiveObject;
  OptionalHandle<Animator> _pvpFireActiveAnimation, _coopFireActiveAnimation;
  OptionalHandle<Animator> _coopClanFireActiveAnimation, _fireActiveAnimation;
  Handle<RegimeSelectionPopup> _regimeSelectionPopup;
  Handle<BattlePassPanel> _battlePassPanel;
  Handle<ProgressView> _storageProgressView;
  // Call Hide on it once a battle is found. Its OnClose also runs the cancel action, which would
  // give up the search.
  Handle<BattleWaitHintPopup> _battleWaitHintPopup;
  Handle<Image> _playerAvatar, _playerAvatarFrame;
  Handle<Label> _playerName;
  Handle<Button> _profileButton;
  Handle<ProfilePopup> _profilePopup;
  Handle<Label> _clanName;
  Handle<Node> _notInClanObject, _clanObject;
  Handle<ClanEmblemView> _clanEmblem;
  Prefab<Sound> _towerTapSound;
  Prefab<Sound> _rankUpSound;  // as the counted points reach a higher rank
  Handle<DeckSelectController> _deckSelectController;
  Handle<TowerInfoPopup> _towerInfoPopup;
  Handle<Button> _menuButtonsButton;
  OptionalHandle<BadgeView> _menuButtonsBadge;
  Handle<MainMenuButtonsPopup> _menuButtonsPopup;
  Handle<Button> _inboxButton;
  OptionalHandle<BadgeView> _inboxBadge;
  Handle<InboxPopup> _inboxPopup;
  Handle<Button> _firstBuyBonusButton;
  Handle<Node> _firstBuyBonusObject;
  Handle<Button> _valentineDayButton;
  Handle<Node> _valentineDayObject;
  Handle<Button> _crystalMadnessButton;
  Handle<Node> _crystalMadnessObject;
  Handle<FirstBuyBonusPopup> _firstBuyBonusPopup;
  Handle<ShopHolidayPopup> _holidayPopup;
  Handle<Button> _dailyBonusButton;
  OptionalHandle<BadgeView> _dailyBonusBadge;
  Handle<DailyBonusPopup> _dailyBonusPopup;
  Handle<Button> _calendarButton;
  Handle<Node> _calendarObject;
  OptionalHandle<BadgeView> _calendarBadge;
  Handle<DailyRewardsPopup> _dailyRewardsPopup;
  Handle<QuestsPanel> _questsPanel;
  Handle<Button> _chooseBattleButton;
  // Its Init takes the mode and two actions, for a random opponent and for a friend; the clan
  // choice is handled inside the popup.
  Handle<ChooseBattlePopup> _chooseBattlePopup;
  Handle<FriendRoomPopup> _friendRoomPopup;
  Handle<FriendsPopup> _friendsPopup;
  Handle<CoopChestUI> _coopChest;
  Handle<PvpRewardsPopup> _pvpRewardsPopup;
  Handle<Node> _cheatsObject;
  Handle<Button> _cheatsButton;
  Handle<CheatsPopup> _cheatsPopup;
  Handle<Button> _ratingsButton;
  Handle<RatingsPopup> _ratingsPopup;

  // Null until set, so code that may run before then has to check it.
  Contexts* _contexts = nullptr;
  // Zero lies below the lowest rank, 1, that GetCurRank gives, so the first real rank always
  // differs from it.
  int _shownRank = 0;
  // Kept as members, so the animations can still be reached after the method that starts them has
  // returned.
  Tween _rankTween;
  Tween _rankPulse;
};

}  // namespace qx
