// The popup that closes a battle: the result page, then the reward page where the battle gave
// rewards, and a way to share the result into the clan chat. Closing it after a battle ends the
// battle, which then returns to the menu. Clan chat opens it too, read-only, for a shared result.
#pragma once

#include "engine/scene/template.h"
#include "engine/tween/tween.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class BattleResultViewUI;
class BattleRewardsPanel;
class Button;
class CanvasGroup;
class Sound;
struct ChatMessageBattleResultData;
struct ClanWarDuelBattleResult;
struct ClanWarSiegeBattleResult;
struct CoopBattleResult;
struct LeaguesBattleResult;
struct PvpBattleResult;
enum class BattleType : std::int32_t;

class BattleEndUI : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  // For the battle that has just ended, from the result that the progress context keeps. Does
  // nothing without a battle.
  void InitAfterBattle(Contexts& contexts, bool win);

  // Read-only, for a result shared in the clan chat: no rewards, no sharing, and closing changes
  // no game state.
  void InitPvp(Contexts& contexts, const Ref<PvpBattleResult>& result, bool win);
  void InitClanWarDuel(Contexts& contexts, const Ref<ClanWarDuelBattleResult>& result, bool win);
  // From the side of `userId`.
  void InitCoop(Contexts& contexts, const Ref<CoopBattleResult>& result, const String& userId);
  void InitClanWarSiege(Contexts& contexts, const Ref<ClanWarSiegeBattleResult>& result);
  void InitLeagues(Contexts& contexts, const Ref<LeaguesBattleResult>& result, bool win);
  // After one of the inits above: `read` runs once the window has been up until its panels slid
  // in, or was left before that, as a result shown again at a start is then seen.
  void WhenRead(Action read) { _whenRead = std::move(read); }

  void OnBack() override;

 protected:
  void OnCreate() override;
  void ShowAnimation(float delay) override;
  void HideAnimation(float delay) override;

 private:
  void InitWindow(Contexts& contexts);
  void InitReadOnly(bool league);
  void FillPvp(const PvpBattleResult& result, bool win);
  void FillCoop(const CoopBattleResult& result, const String& ownUserId,
                const String& rewardsUserId);
  void FillSiege(const ClanWarSiegeBattleResult& result);
  void FillDuel(const ClanWarDuelBattleResult& result, bool win);
  void FillLeagues(const LeaguesBattleResult& result, bool win);
  void InitShareButton(BattleType type);
  void InitButtons();
  // Runs `_whenRead` once its panels have slid in, while the window is still up.
  Routine NoteSeenOnceRead();
  // Nothing that the back key would close first is open over it.
  bool isUppermost() const;
  Action ReadOnceShown();
  void OnContinue();
  void OnDetails();
  // A rematch is not offered: the scene shows no such button.
  void OnRevenge() {}
  void ToRewards();
  void OnShareClick();
  void Share();

  OptionalHandle<CanvasGroup> _leaguesBackground;
  Handle<BattleResultViewUI> _resultView;
  Handle<BattleRewardsPanel> _rewardsView;
  Handle<Button> _continueButton, _detailsButton, _shareButton;
  OptionalHandle<Button> _revengeButton;
  Handle<Node> _detailsTint;
  Prefab<Sound> _sound;
  // Played over the music as the result comes up: a co-op battle always ends complete.
  Prefab<Sound> _winSound, _loseSound;

  Ref<ChatMessageBattleResultData> _shareData;
  String _userId;
  bool _noRewards = false;
  bool _info = true;
  bool _league = false;
  // Opened by the battle's end, whose closing ends the battle.
  bool _afterBattle = false;
  bool _continueToRewards = false;
  Action _whenRead;
  Tween _leagueTween;
};

}  // namespace qx
