#include "battle/view/result/battle_end_ui.h"

#include "battle/net/network_controller.h"
#include "battle/view/result/battle_result_reading.h"
#include "battle/view/result/battle_result_view_ui.h"
#include "battle/view/result/battle_rewards_panel.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/battle/battle_type.h"
#include "data/battle/lib_battle.h"
#include "data/player/player_info.h"
#include "ecs/contexts.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widget_tweens.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "social/clans/chat_controller.h"
#include "ui/framework/back_handler.h"
#include "ui/framework/sound.h"
#include "ui/framework/sound_manager.h"

namespace qx {

using namespace BattleResultReading;

QX_BEHAVIOUR(BattleEndUI);
QX_FIELDS(BattleEndUI, PopupController, _leaguesBackground, _resultView, _rewardsView,
          _continueButton, _detailsButton, _shareButton, _revengeButton, _detailsTint, _sound,
          _winSound, _loseSound);

void BattleEndUI::OnCreate() {
  _continueButton->onClick.Connect(this, &BattleEndUI::OnContinue);
  if (_revengeButton) {
    _revengeButton->onClick.Connect(this, &BattleEndUI::OnRevenge);
  }
  _detailsButton->onClick.Connect(this, &BattleEndUI::OnDetails);
  _shareButton->onClick.Connect(this, &BattleEndUI::OnShareClick);
}

void BattleEndUI::InitWindow(Contexts& contexts) {
  PopupController::Init(contexts);
  SetActive(false);
  _afterBattle = false;
  _whenRead = {};
  _resultView->SetActive(true);
  _rewardsView->SetContexts(contexts);
  _rewardsView->SetActive(false);
}

void BattleEndUI::InitAfterBattle(Contexts& contexts, bool win) {
  InitWindow(contexts);
  if (!contexts.game.hasBattle()) {
    return;
  }
  _afterBattle = true;
  _noRewards = false;
  _info = true;
  SoundManager::Instance().PlayMusic(_sound);
  SoundManager::Instance().StopBattleMusic(/*unpause=*/true, /*fade=*/true, /*destroy=*/false);
  const BattleType type = contexts.game.battle().libBattle->type;
  SoundManager::Instance().Play(win || type == BattleType::COOP ? _winSound : _loseSound);
  _league = type == BattleType::LEAGUES;
  const ProgressContext& progress = contexts.progress;
  switch (type) {
    case BattleType::PVP: {
      const PvpBattleResult& result = *progress.pvpBattleResult().value;
      FillPvp(result, win);
      _shareData = CreateShareData(result);
      _noRewards = result.friend_ || result.noReward;
      break;
    }
    case BattleType::COOP: {
      const CoopBattleResult& result = *progress.coopBattleResult().value;
      _userId = RestOf(contexts).UserId;
      FillCoop(result, _userId, progress.playerInfo().value->userId);
      _shareData = CreateShareData(result, _userId);
      _noRewards = result.noReward;
      break;
    }
    case BattleType::CLAN_WAR_SIEGE:
      FillSiege(*progress.clanWarSiegeBattleResult().value);
      _shareData = nullptr;
      break;
    case BattleType::CLAN_WAR_DUEL: {
      const ClanWarDuelBattleResult& result = *progress.clanWarDuelBattleResult().value;
      FillDuel(result, win);
      _shareData = CreateShareData(result);
      break;
    }
    case BattleType::LEAGUES: {
      const LeaguesBattleResult& result = *progress.leaguesBattleResult().value;
      FillLeagues(result, win);
      _shareData = CreateShareData(result);
      break;
    }
  }
  InitShareButton(type);
  InitButtons();
  // Up, and its panels in, the window has been seen: a game left before shows the result again at
  // its next start.
  _whenRead = &NetworkController::NoteResultSeen;
  Show(ReadOnceShown());
}

Action BattleEndUI::ReadOnceShown() {
  return [self = Handle<BattleEndUI>(this)] {
    if (self && self->_whenRead) {
      self->StartRoutine(self->NoteSeenOnceRead());
    }
  };
}

// Only the time that it is up with nothing over it counts: a window under an offer that opened at
// the same start has not been read.
Routine BattleEndUI::NoteSeenOnceRead() {
  constexpr float kStep = 0.1f;
  for (float shown = 0; shown < BattleResultViewUI::kSlideSeconds && isOpen() && !isClosing();) {
    co_await RealSeconds(kStep);
    if (isUppermost()) {
      shown += kStep;
    }
  }
  // Left by the player before that, it was seen all the same.
  if (const Action read = std::exchange(_whenRead, {})) {
    read();
  }
}

bool BattleEndUI::isUppermost() const {
  const BackController* back = BackController::FindInstance();
  return !back || back->Top() == this;
}

void BattleEndUI::InitPvp(Contexts& contexts, const Ref<PvpBattleResult>& result, bool win) {
  InitWindow(contexts);
  InitReadOnly(/*league=*/false);
  FillPvp(*result, win);
  Show(ReadOnceShown());
}

void BattleEndUI::InitClanWarDuel(Contexts& contexts, const Ref<ClanWarDuelBattleResult>& result,
                                  bool win) {
  InitWindow(contexts);
  InitReadOnly(/*league=*/false);
  FillDuel(*result, win);
  Show(ReadOnceShown());
}

void BattleEndUI::InitCoop(Contexts& contexts, const Ref<CoopBattleResult>& result,
                           const String& userId) {
  InitWindow(contexts);
  InitReadOnly(/*league=*/false);
  FillCoop(*result, userId, userId);
  Show(ReadOnceShown());
}

void BattleEndUI::InitClanWarSiege(Contexts& contexts,
                                   const Ref<ClanWarSiegeBattleResult>& result) {
  InitWindow(contexts);
  InitReadOnly(/*league=*/false);
  FillSiege(*result);
  Show(ReadOnceShown());
}

void BattleEndUI::InitLeagues(Contexts& contexts, const Ref<LeaguesBattleResult>& result,
                              bool win) {
  InitWindow(contexts);
  InitReadOnly(/*league=*/true);
  FillLeagues(*result, win);
  Show(ReadOnceShown());
}

// Closing a result from the chat must not end a battle: in the menu that would leave the player
// busy until the next battle.
void BattleEndUI::InitReadOnly(bool league) {
  _afterBattle = false;
  _league = league;
  _noRewards = true;
  _info = true;
  _shareData = nullptr;
  _shareButton->SetActive(false);
  InitButtons();
}

void BattleEndUI::FillPvp(const PvpBattleResult& result, bool win) {
  _resultView->InitPVP(result, win);
  _rewardsView->InitPvP(result, win);
}

namespace {

// A result that a clan mate shares names its battle and its sharer apart, and the sharer need not
// be among the battle's players: such a result is shown from its first player's side. Every result
// that opens holds at least one player.
const String& Viewpoint(const CoopBattleResult& result, const String& userId) {
  return CoopUser(result, userId) ? userId : result.users.front()->userId;
}

}  // namespace

void BattleEndUI::FillCoop(const CoopBattleResult& result, const String& ownUserId,
                           const String& rewardsUserId) {
  _resultView->InitCoop(result, Viewpoint(result, ownUserId));
  _rewardsView->InitCoop(result, Viewpoint(result, rewardsUserId));
}

void BattleEndUI::FillSiege(const ClanWarSiegeBattleResult& result) {
  _resultView->InitSiege(result);
  _rewardsView->InitSiege(result);
}

void BattleEndUI::FillDuel(const ClanWarDuelBattleResult& result, bool win) {
  _resultView->InitDuels(result, win);
  _rewardsView->InitDuels(result, win);
}

void BattleEndUI::FillLeagues(const LeaguesBattleResult& result, bool win) {
  _resultView->InitLeagues(result, win);
  _rewardsView->InitLeagues(result, win);
}

void BattleEndUI::InitShareButton(BattleType type) {
  const ProfileContext& profile = contexts().profile;
  const bool inClan = profile.hasClanCurrent() && !profile.clanCurrent().clanId.isNull();
  _shareButton->SetActive(inClan && _shareData && type != BattleType::CLAN_WAR_SIEGE);
}

void BattleEndUI::InitButtons() {
  _continueToRewards = !_noRewards;
  _detailsButton->SetActive(true);
  _detailsTint->SetActive(false);
}

void BattleEndUI::OnContinue() {
  if (_continueToRewards) {
    ToRewards();
  } else {
    OnBack();
  }
}

void BattleEndUI::OnDetails() {
  if (_info) {
    _resultView->ShowStatistic();
  } else {
    _resultView->ShowInfo();
  }
  _detailsTint->SetActive(_info);
  _info = !_info;
}

void BattleEndUI::ToRewards() {
  _detailsButton->SetActive(false);
  _resultView->SetActive(false);
  _rewardsView->SetActive(true);
  if (_league) {
    _rewardsView->StartLeagueAnimation();
  }
  _continueToRewards = false;
}

void BattleEndUI::OnShareClick() {
  // The shared dialog lies on the boot screens' canvas, above this one.
  SharedUI().dialog->Init({}, WhileAlive([this] { Share(); }), {}, "str_share_to_chat_header",
                          "str_share_to_chat_body", "str_cancel", "str_share", true);
}

// A result is shared at most once an opening.
void BattleEndUI::Share() {
  // Not connected, or without a clan channel, nothing goes out. Held back for the chat's pace, it
  // may be shared again once the player has been told how soon.
  if (const NetworkContext& network = contexts().network;
      _shareData && network.hasChatController()) {
    ChatController& chat = *network.chatController().value;
    if (const TimeSpan wait = chat.WaitBeforeNextText(); wait > TimeSpan()) {
      ChatController::TellHeldBack(wait);
      return;
    }
    chat.SendClanMessage(*_shareData);
  }
  _shareButton->SetActive(false);
}

void BattleEndUI::OnBack() {
  // Left as it opens, the close drops the opening's end that would have begun its reading.
  if (const Action read = std::exchange(_whenRead, {})) {
    read();
  }
  Contexts* contexts = &this->contexts();
  const bool endsBattle = _afterBattle;
  Dismiss([contexts, endsBattle] {
    if (endsBattle) {
      contexts->global.ReplaceGameState(GameState::END);
    }
  });
}

void BattleEndUI::ShowAnimation(float delay) {
  PopupController::ShowAnimation(delay);
  _leagueTween.Kill();
  if (!_leaguesBackground) {
    return;
  }
  _leaguesBackground->SetActive(_league);
  if (_league) {
    _leaguesBackground->SetAlpha(0);
    _leagueTween = Tweens::Fade(*_leaguesBackground, 1, delay);
  }
}

void BattleEndUI::HideAnimation(float delay) {
  PopupController::HideAnimation(delay);
  _leagueTween.Kill();
  if (_league && _leaguesBackground) {
    const Handle<CanvasGroup> background = _leaguesBackground.get();
    _leagueTween = Tweens::Fade(*_leaguesBackground, 0, delay).OnComplete([background] {
      if (background) {
        background->SetActive(false);
      }
    });
  }
}

}  // namespace qx
