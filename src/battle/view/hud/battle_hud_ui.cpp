/*
 * Wires the battle screen to the contexts in one pass: Init builds the deck rows, fills the cards,
 * picks the panels for the battle type and ends in Listen, which registers for changes and calls
 * most handlers once with the current values. From then on the handlers redraw from their
 * arguments or by reading the contexts again. A drawn boss takes a longer path, through a short
 * timer and the selection wheel to the badge and a READY command. The reading methods at the end
 * go the other way and turn what the widgets show back into numbers and lines.
 */
#include "battle/view/hud/battle_hud_ui.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "battle/core/board_pieces.h"
#include "battle/core/network_extension.h"
#include "battle/core/rules.h"
#include "battle/view/deck_icons.h"
#include "battle/view/hud/battle_not_kept_notice.h"
#include "battle/view/hud/boss_info_popup.h"
#include "battle/view/hud/boss_select_ui.h"
#include "battle/view/hud/emoji_popup.h"
#include "battle/view/hud/emoji_show.h"
#include "battle/view/hud/hud_formulas.h"
#include "battle/view/hud/menu_popup.h"
#include "battle/view/hud/next_boss_badge.h"
#include "battle/view/hud/opponent_wait_notice.h"
#include "battle/view/hud/siege_views.h"
#include "battle/view/hud/tower_power_up_button.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_modes.h"
#include "data/battle/lib_monster.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_cosmetics.h"
#include "data/player/player_info.h"
#include "data/wire/inputs.h"
#include "data/wire/room_control.h"
#include "ecs/contexts.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "meta/collection/tower_info_popup.h"
#include "platform/sprites_asset.h"
#include "ui/framework/library_icons.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/rank_icon.h"
#include "ui/framework/sound_manager.h"
#include "ui/framework/ui_effects.h"

namespace qx {
namespace {

// The wait between the arrival of a boss draw and the opening of the wheel.
constexpr float kWheelDelay = 0.2f;
constexpr int kSecondsPerMinute = 60;

// The whole number at the end of what a label shows ("Wave 3", "x2"); 0 without one.
int TrailingNumber(std::string_view text) {
  // For "Wave 3" the last non-digit is at index 4, so parsing starts at 5. A text of digits alone
  // gives npos, and adding 1 wraps it to 0, the start of the text. With no digits at the end the
  // range is empty, from_chars fails and leaves value at 0.
  const std::size_t start = text.find_last_not_of("0123456789") + 1;
  int value = 0;
  std::from_chars(text.data() + start, text.data() + text.size(), value);
  return value;
}

// "m:ss" in seconds.
int SecondsOf(std::string_view clock) {
  // "1:05" gives 1 * 60 + 5 = 65. A text without a colon is read as plain seconds.
  const std::size_t colon = clock.find(':');
  if (colon == std::string_view::npos) {
    return TrailingNumber(clock);
  }
  int minutes = 0;
  std::from_chars(clock.data(), clock.data() + colon, minutes);
  return minutes * kSecondsPerMinute + TrailingNumber(clock);
}

// Takes the part to count as a member pointer, so hearts and their containers share one loop. It
// looks at the node's own active flag, so a hidden parent does not change the count; callers check
// visibility themselves.
int CountShown(const List<BattleHealthItem>& items, const Handle<Node> BattleHealthItem::* part) {
  return static_cast<int>(std::ranges::count_if(
      items, [&](const BattleHealthItem& item) { return (item.*part)->activeSelf(); }));
}

}  // namespace

void BattleHealthItem::BindFields(FieldBinder& fields) {
  QX_BIND(fields, container, full, empty);
}

QX_BEHAVIOUR(BattleHudUI);
QX_FIELDS(BattleHudUI, Behaviour, _buildButton, _buildCostText, _towerPowerUpButtons,
          _towerPowerUpFrefab, _usualTopPanel, _siegeTopPanel, _enemyTowerViews,
          _enemyTowerViewFrefab, _vitalPowerText, _battleTimeText, _battleTimeObject,
          _playerHealthContainer, _playerHealthItems, _enemyHealthContainer, _enemyHealthItems,
          _pvpNextBossObj, _coopNextBossObj, _pvpContainer, _coopContainer, _waveText,
          _keyCountText, _playerNameText, _enemyNameText, _playerRankImage, _enemyRankImage,
          _playerAvatar, _enemyAvatar, _playerAvatarFrame, _enemyAvatarFrame, _playerFlag,
          _enemyFlag, _emojiButton, _emojiPopup, _playerEmojiShow, _enemyEmojiShow, _bossMusic,
          _bossSound, _bossSelectUI, _bossKillCountText, _bossInfoPopup, _pvpBossButton,
          _coopBossButton, _menuPopup, _menuButton, _pingLamp, _pingText, _uiEffectShow,
          _towerInfoPopup, _opponentWaitNotice, _battleNotKeptNotice);

void BattleHudUI::OnCreate() {
  _buildButton->onClick.Connect(this, &BattleHudUI::OnBuild);
  _emojiButton->onClick.Connect(this, &BattleHudUI::OnEmoji);
  _pvpBossButton->onClick.Connect(this, &BattleHudUI::OnBossInfo);
  _coopBossButton->onClick.Connect(this, &BattleHudUI::OnBossInfo);
  _menuButton->onClick.Connect(this, &BattleHudUI::OnMenu);
}

// The order matters. The context pointer is set first because contexts() dereferences it and the
// helpers below call that. Listen comes last because its handlers draw at once into widgets that
// the earlier steps have set up.
void BattleHudUI::Init(Contexts& contexts) {
  _contexts = &contexts;
  // Starts as "no boss", so a battle that is joined during a boss wave counts as a change in
  // FollowBossMusic and starts the music.
  _boss = false;
  ProgressContext& progress = contexts.progress;
  CreatePowerUpButtons(progress);
  CreateEnemyTowerViews(progress);

  FillCard({*_playerNameText, *_playerRankImage, *_playerAvatar, *_playerAvatarFrame, *_playerFlag},
           *progress.playerInfo().value);
  // The enemy's info is read only when there is an opponent; alone, the card is hidden and
  // enemyInfo is left untouched.
  const bool alone = contexts.game.isSinglePlayer();
  ShowEnemyCard(!alone);
  if (!alone) {
    FillCard({*_enemyNameText, *_enemyRankImage, *_enemyAvatar, *_enemyAvatarFrame, *_enemyFlag},
             *progress.enemyInfo().value);
  }
  if (progress.hasSiege()) {
    _usualTopPanel->SetActive(false);
    _siegeTopPanel->SetActive(true);
    _siegeTopPanel->Init(contexts);
  }
  // Must run before Listen: it hides both boss badges, and OnNextBoss, called from there, may show
  // one again.
  ShowByBattleType(progress.initBattle().battle->type);
  _opponentWaitNotice->Init(contexts);
  _battleNotKeptNotice->Init(contexts);
  Listen(progress, contexts.global);
}

// Makes one button for each tower in the player's deck, in deck order. Clearing the row first
// keeps a second Init from adding to the old buttons.
void BattleHudUI::CreatePowerUpButtons(const ProgressContext& progress) {
  _towerPowerUpButtons->DestroyChildren();
  const auto& towers = progress.deckProgressPlayer().towers;
  for (int i = 0; i < towers.count(); ++i) {
    TowerPowerUpButton& button = _towerPowerUpFrefab.Instantiate(*_towerPowerUpButtons);
    button.Init(contexts(), towers[i]->entityID);
    // The names count from 1: the prefab's key followed by "1" for the first tower, "2" for the
    // second.
    button.node().SetName(_towerPowerUpFrefab.key() + std::to_string(i + 1));
  }
}

// The enemy sits across the board, so its deck reads from the other end.
void BattleHudUI::CreateEnemyTowerViews(const ProgressContext& progress) {
  _enemyTowerViews->DestroyChildren();
  // Without an enemy deck the row stays empty, after anything left from before has been cleared.
  if (!progress.hasDeckProgressEnemy()) {
    return;
  }
  const auto& towers = progress.deckProgressEnemy().towers;
  // A deck of three is created in the order 2, 1, 0.
  for (int i = towers.count() - 1; i >= 0; --i) {
    EnemyTowerView& view = _enemyTowerViewFrefab.Instantiate(*_enemyTowerViews);
    // The callback holds the popup handle and a pointer to the contexts rather than this screen.
    // The handle is tested on each call, so without a popup a tap does nothing.
    view.Init(contexts(), towers[i]->entityID,
              [popup = _towerInfoPopup, all = &contexts()](const Ref<LibTower>& tower) {
                if (popup) {
                  popup->Init(*all, tower);
                }
              });
  }
}

// Serves both sides: the caller passes references to the widgets of one card, so those handles
// must be bound. Avatar, frame and flag are ids that the library resolves.
void BattleHudUI::FillCard(const PlayerCard& card, const PlayerInfo& info) const {
  const LibraryData& library = Rules::Library(contexts());
  card.name.SetText(info.name);
  // A rank below the first, as of a bot without one, has no badge.
  card.rank.SetActive(info.rank >= 1);
  if (info.rank >= 1) {
    card.rank.SetSprite(RankIcon(info.rank));
  }
  ShowLibraryIcon(card.avatar, library.GetAvatar(info.avatar));
  ShowLibraryIcon(card.frame, library.GetAvatarFrame(info.avatarFrame));
  ShowLibraryIcon(card.flag, library.GetFlag(info.flag));
}

void BattleHudUI::ShowEnemyCard(bool shown) {
  _enemyNameText->SetActive(shown);
  _enemyAvatar->SetActive(shown);
  _enemyFlag->SetActive(shown);
  _enemyRankImage->SetActive(shown);
}

// Health bars and the PvP container go together for PvP-like types, and the co-op container is for
// co-op alone. Both boss badges start hidden whatever the type, until OnNextBoss or the wheel
// shows one.
void BattleHudUI::ShowByBattleType(BattleType type) {
  const bool pvpLike = IsPvpLike(type);
  _playerHealthContainer->SetActive(pvpLike);
  _enemyHealthContainer->SetActive(pvpLike);
  _pvpContainer->SetActive(pvpLike);
  _pvpNextBossObj->SetActive(false);
  _coopNextBossObj->SetActive(false);
  _coopContainer->SetActive(type == BattleType::COOP);
}

// Registers first and then calls the handler by hand, since a listener hears only of later changes
// and the widget would otherwise stay undrawn until then. The components named here must already
// exist. Whatever is added here needs its counterpart in Unlisten.
void BattleHudUI::Listen(ProgressContext& progress, GlobalContext& global) {
  // Records that there is something to undo. If Init never ran, OnDestroy skips Unlisten, which
  // would dereference a null context pointer.
  _listening = true;
  progress.playerVitalPowerEntity()->AddPlayerVitalPowerListener(this);
  OnPlayerVitalPower(*progress.playerVitalPowerEntity(), progress.playerVitalPower().value);
  progress.playerBuildCostEntity()->AddPlayerBuildCostListener(this);
  OnPlayerBuildCost(*progress.playerBuildCostEntity(), progress.playerBuildCost().value);
  const BattleWaveComponent& wave = progress.battleWave();
  progress.battleWaveEntity()->AddBattleWaveListener(this);
  OnBattleWave(*progress.battleWaveEntity(), wave.totalTime, wave.waveIndex, wave.spawnIndex,
               wave.waveTime, wave.wave, wave.vp, wave.incHpStep, wave.startHp, wave.bossIndex,
               wave.boss);
  progress.playerHealthEntity()->AddPlayerHealthListener(this);
  OnPlayerHealth(*progress.playerHealthEntity(), progress.playerHealth().current,
                 progress.playerHealth().max);
  progress.enemyHealthEntity()->AddEnemyHealthListener(this);
  OnEnemyHealth(*progress.enemyHealthEntity(), progress.enemyHealth().current,
                progress.enemyHealth().max);
  progress.nextBossEntity()->AddNextBossListener(this);
  OnNextBoss(*progress.nextBossEntity(), progress.nextBoss().value, progress.nextBoss().animation);
  // A bubble plays only on a change.
  progress.playerEmojiShowEntity()->AddPlayerEmojiShowListener(this);
  progress.enemyEmojiShowEntity()->AddEnemyEmojiShowListener(this);
  progress.playerBossKillEntity()->AddPlayerBossKillListener(this);
  OnPlayerBossKill(*progress.playerBossKillEntity(), progress.playerBossKill().value);
  progress.battleUiEffectsEntity()->AddBattleUiEffectsListener(this);
  // Begins from NONE rather than from whatever trigger the context holds, so an earlier effect is
  // not played again.
  _uiEffectShow->ShowEffect(PlayerUiEffectTrigger::NONE);
  global.pingEntity()->AddPingListener(this);
  // Needs no first call, as OnBattleWave above has already drawn the timer.
  progress.battleTimeEntity()->AddBattleTimeListener(this);
}

void BattleHudUI::OnDestroy() {
  if (_listening) {
    Unlisten();
  }
}

// The battle may have ended, and taken its components along, before the scene goes.
#define QX_HUD_LEAVE(context, Name, name)                                     \
  if (context.has##Name() && context.name##Entity()->has##Name##Listener()) { \
    context.name##Entity()->Remove##Name##Listener(this);                     \
  }

// Mirrors Listen entry by entry. The flag is cleared first, so the work is done once.
void BattleHudUI::Unlisten() {
  _listening = false;
  ProgressContext& progress = contexts().progress;
  // Each macro line asks for the component and then for its listener component before it removes
  // this screen, so an entry that went with the battle is skipped and the rest are still handled.
  QX_HUD_LEAVE(progress, PlayerVitalPower, playerVitalPower)
  QX_HUD_LEAVE(progress, PlayerBuildCost, playerBuildCost)
  QX_HUD_LEAVE(progress, BattleWave, battleWave)
  QX_HUD_LEAVE(progress, PlayerHealth, playerHealth)
  QX_HUD_LEAVE(progress, EnemyHealth, enemyHealth)
  QX_HUD_LEAVE(progress, NextBoss, nextBoss)
  QX_HUD_LEAVE(progress, PlayerEmojiShow, playerEmojiShow)
  QX_HUD_LEAVE(progress, EnemyEmojiShow, enemyEmojiShow)
  QX_HUD_LEAVE(progress, PlayerBossKill, playerBossKill)
  QX_HUD_LEAVE(progress, BattleUiEffects, battleUiEffects)
  QX_HUD_LEAVE(progress, BattleTime, battleTime)
  GlobalContext& global = contexts().global;
  // The ping is kept in the global context, not in the battle's progress, so it needs its own
  // context argument.
  QX_HUD_LEAVE(global, Ping, ping)
}

#undef QX_HUD_LEAVE

void BattleHudUI::OnPlayerVitalPower(ProgressEntity&, int value) {
  _vitalPowerText->SetNumber(value);
  ShowBuildCostColor();
}

// Also on a change of the price, which the vital power alone would leave in the wrong colour.
void BattleHudUI::OnPlayerBuildCost(ProgressEntity&, int value) {
  _buildCostText->SetText(std::to_string(value));
  ShowBuildCostColor();
}

// Called by both handlers and takes no values: it reads power and price from the context, so it
// does not matter which of the two changed.
void BattleHudUI::ShowBuildCostColor() {
  const ProgressContext& progress = contexts().progress;
  // Either component may be absent when the other one reports; the colour then stays as it is.
  if (!progress.hasPlayerVitalPower() || !progress.hasPlayerBuildCost()) {
    return;
  }
  // An exact match is enough: with 100 power a price of 100 shows as affordable, 101 as short.
  const bool affordable = progress.playerVitalPower().value >= progress.playerBuildCost().value;
  _buildCostText->SetColor(affordable ? HudFormulas::kAffordable : HudFormulas::kShort);
}

void BattleHudUI::OnBattleWave(ProgressEntity&, float, int waveIndex, int, float waveTime, int wave,
                               int, float, float, int, bool boss) {
  const ProgressContext& progress = contexts().progress;
  // The timer is hidden only while the wait component exists and is true. When it is absent,
  // nothing is being waited for and the timer shows.
  _battleTimeObject->SetActive(!progress.hasBattleWaitMonsters() ||
                               !progress.battleWaitMonsters().value);
  // The board is set up after the screen, from the same battle.
  if (progress.hasInitBattle()) {
    // PvP-like battles show the time left in the wave, co-op shows the wave's number and points.
    // Any other type leaves both texts alone, while the boss music below is followed for every
    // type.
    const LibBattle& battle = Rules::Battle(contexts());
    if (IsPvpLike(battle.type)) {
      _battleTimeText->SetText(HudFormulas::WaveTimeLeft(battle, waveIndex, waveTime));
    } else if (battle.type == BattleType::COOP) {
      ShowCoopWave(wave);
    }
  }
  FollowBossMusic(boss);
}

// The cap is the PvP one in co-op too.
void BattleHudUI::ShowCoopWave(int wave) {
  _waveText->Set("str_wave_battle", wave);
  const LibraryData& library = Rules::Library(contexts());
  const int earned = HudFormulas::CoopWavePoints(library.coop->waveBpPoints, wave);
  const ProfileContext& profile = contexts().profile;
  // A profile without the component counts as having taken nothing.
  const int taken = profile.hasPvpBpPointsTake() ? profile.pvpBpPointsTake().value : 0;
  _keyCountText->SetNumber(std::min(library.pvp->maxBpPoints - taken, earned));
}

void BattleHudUI::FollowBossMusic(bool boss) {
  // Wave updates can repeat the same flag. Acting only on a change keeps the music from restarting
  // and the sound from playing twice within one boss wave.
  if (boss == _boss) {
    return;
  }
  if (boss) {
    SoundManager::Instance().PlayBattleMusic(_bossMusic);
    SoundManager::Instance().Play(_bossSound);
  } else {
    SoundManager::Instance().StopBattleMusic(true, true, true);
  }
  _boss = boss;
}

// Moves the timer on between wave updates by adding the time since the last one to the wave time
// it gave. If that update came at total time 40 with wave time 3, a clock of 45.5 gives 3 + 5.5 =
// 8.5. Co-op shows no timer, so nothing happens there.
void BattleHudUI::OnBattleTime(ProgressEntity&, float value) {
  const ProgressContext& progress = contexts().progress;
  if (!progress.hasInitBattle() || !progress.hasBattleWave()) {
    return;
  }
  const LibBattle& battle = Rules::Battle(contexts());
  if (IsPvpLike(battle.type)) {
    const BattleWaveComponent& wave = progress.battleWave();
    const float duration = battle.WaveAt(wave.waveIndex).duration;
    // A clock behind the wave's own stamp counts as no time passed, so the timer cannot jump back
    // before the update's value.
    const float since = std::max(0.0f, value - wave.totalTime);
    // Held at the wave's duration while the next wave has not been announced, so the elapsed time
    // does not run past the end.
    const float waveTime = std::min(duration, wave.waveTime + since);
    _battleTimeText->SetText(HudFormulas::WaveTimeLeft(battle, wave.waveIndex, waveTime));
  }
}

void BattleHudUI::OnPlayerHealth(ProgressEntity&, int current, int max) {
  ShowHealth(_playerHealthItems, current, max);
}

void BattleHudUI::OnEnemyHealth(ProgressEntity&, int current, int max) {
  ShowHealth(_enemyHealthItems, current, max);
}

// With five items, current 2 and max 3, items 0 and 1 are full, item 2 is empty, and 3 and 4 have
// their containers hidden. Health beyond the number of items is not drawn.
void BattleHudUI::ShowHealth(const List<BattleHealthItem>& items, int current, int max) {
  for (int i = 0; i < items.count(); ++i) {
    items[i].container->SetActive(i < max);
    items[i].full->SetActive(i < current);
    items[i].empty->SetActive(i >= current);
  }
}

// Reads the levels from the widgets in the row, in their order there, so the enemy's come out in
// reverse deck order.
std::vector<std::pair<int, std::string>> BattleHudUI::ShownLevels(bool own) const {
  std::vector<std::pair<int, std::string>> levels;
  for (const auto& child : (own ? _towerPowerUpButtons : _enemyTowerViews)->children()) {
    if (!child->activeSelf()) {
      continue;
    }
    // The child's component decides how it is read, and a child with neither kind is passed over.
    if (const auto* button = child->Get<TowerPowerUpButton>()) {
      levels.push_back(button->ShownLevel());
    } else if (const auto* view = child->Get<EnemyTowerView>()) {
      levels.push_back(view->ShownLevel());
    }
  }
  return levels;
}

// The badges can only say whether they show a given monster, so the library is searched for the
// first match in either one. The returned pointer belongs to the library; the caller must not free
// it.
const LibMonster* BattleHudUI::ShownBoss() const {
  for (const Ref<LibMonster>& monster : Rules::Library(contexts()).monsters) {
    if (_pvpNextBossObj->Shows(*monster) || _coopNextBossObj->Shows(*monster)) {
      return monster.get();
    }
  }
  return nullptr;
}

int BattleHudUI::ShownSkulls() const {
  const SiegeStateView* skulls = _siegeTopPanel->node().GetInChildren<SiegeStateView>();
  return skulls && _siegeTopPanel->node().activeInTree() ? skulls->ShownSkulls() : -1;
}

// Parses the labels' texts rather than asking the contexts, so the lines report what is on the
// screen. A change to a label's format must keep its number at the end, or TrailingNumber reads 0.
void BattleHudUI::ListReadings(std::vector<std::string>& lines) const {
  if (_battleTimeObject->activeInTree()) {
    lines.push_back(BoardPieces::ClockLine(SecondsOf(_battleTimeText->text())));
  }
  if (_waveText->node().activeInTree()) {
    lines.push_back(BoardPieces::WaveLine(TrailingNumber(_waveText->Component().text())));
  }
  const auto count = [&](std::string_view what, const Label& label) {
    lines.push_back(BoardPieces::CountLine(what, TrailingNumber(label.text()), "own"));
  };
  count("vital power", *_vitalPowerText);
  count("build cost", *_buildCostText);
  count("boss kills", *_bossKillCountText);
  // The player's own side is listed before the other one.
  for (const bool own : {true, false}) {
    const std::string_view side = own ? "own" : "other";
    const Node& hearts = *(own ? _playerHealthContainer : _enemyHealthContainer);
    const List<BattleHealthItem>& items = own ? _playerHealthItems : _enemyHealthItems;
    if (hearts.activeInTree()) {
      // Full hearts come first, then shown containers: 2 of 3 health gives the counts 2 and 3.
      lines.push_back(BoardPieces::HealthLine(CountShown(items, &BattleHealthItem::full),
                                              CountShown(items, &BattleHealthItem::container),
                                              side));
    }
    const Label& name = *(own ? _playerNameText : _enemyNameText);
    if (name.node().activeInTree()) {
      lines.push_back(BoardPieces::PlayerLine(name.text(), side));
    }
  }
}

void BattleHudUI::OnNextBoss(ProgressEntity&, int value, bool animation) {
  const BattleType type = contexts().progress.initBattle().battle->type;
  // -1 means that no boss is announced. A siege never shows these badges.
  if (type == BattleType::CLAN_WAR_SIEGE || value == -1) {
    return;
  }
  const Ref<LibMonster> boss = Rules::Library(contexts()).GetMonster(value);
  // An id that the library lacks matters only when a wheel is due; without one there is nothing to
  // show or answer.
  if (!boss && !animation) {
    return;
  }
  // This case comes first, so the branches after it can dereference the boss.
  if (!boss) {
    // Not ours to show, but the server still waits for the wheel's READY.
    AnnounceBoss(value);
  } else if (!IsPvpLike(type)) {
    _coopNextBossObj->Show(*boss);
  } else if (!animation) {
    _pvpNextBossObj->Show(*boss);
  } else {
    // A badge left up would give away the draw, or show the previous boss, while the wheel turns.
    // AnnounceBoss brings it back afterwards.
    _pvpNextBossObj->SetActive(false);
    // A second draw within the delay replaces the first one, so only the latest opens the wheel.
    _bossDelay.Kill();
    _bossDelay = Tweens::Timer(this, kWheelDelay, [this, value] { AnnounceBoss(value); });
  }
}

// The wheel shows the server's draw; then this client is ready for the boss. A battle that has
// ended meanwhile is past waiting for anything.
void BattleHudUI::AnnounceBoss(int bossId) {
  _bossSelectUI->Init(contexts(), bossId, WhileAlive([this, bossId] {
                        // Looks the boss up again by id when the wheel is done. An unknown id
                        // shows no badge but still goes on to the READY below.
                        const Ref<LibMonster> boss = Rules::Library(contexts()).GetMonster(bossId);
                        if (boss) {
                          _pvpNextBossObj->Show(*boss);
                        }
                        // Only the announcement waits for the wheel: a battle that has ended,
                        // a connection that was lost and a return to the menu are past it.
                        GlobalContext& global = contexts().global;
                        if (global.gameState().value != GameState::ANIMATION) {
                          return;
                        }
                        // Leaving ANIMATION before sending means that a repeated callback finds
                        // WAIT and returns, so one announcement is answered with one READY.
                        global.ReplaceGameState(GameState::WAIT);
                        NetworkExtension::SendCommand(contexts(),
                                                      NBattleCommandData{NBattleCommand::READY});
                      }));
}

void BattleHudUI::OnPlayerBossKill(ProgressEntity&, int value) {
  // ListReadings parses this text again, so the number has to stay last.
  _bossKillCountText->SetText("x" + std::to_string(value));
}

void BattleHudUI::OnPlayerEmojiShow(ProgressEntity&, int value) {
  _playerEmojiShow->Show(contexts(), value);
}

void BattleHudUI::OnEnemyEmojiShow(ProgressEntity&, int value) {
  _enemyEmojiShow->Show(contexts(), value);
}

void BattleHudUI::OnBattleUiEffects(ProgressEntity&, PlayerUiEffectTrigger trigger) {
  _uiEffectShow->ShowEffect(trigger);
}

// Before the first measurement there is no mean to show.
void BattleHudUI::OnPing(GlobalEntity&, float, double, int, const List<double>& pings) {
  // The mean is taken from the list of pings; the handler's other values are not used.
  const std::optional<double> mean = HudFormulas::PingMean(pings);
  _pingLamp->SetActive(mean.has_value());
  _pingText->SetActive(mean.has_value());
  if (!mean) {
    return;
  }
  // The number is rounded down, so a mean of 57.9 reads 57, while the colour is chosen from the
  // unrounded mean.
  _pingText->SetNumber(static_cast<long long>(std::floor(static_cast<float>(*mean))));
  const Color color = HudFormulas::PingColor(*mean);
  _pingLamp->SetColor(color);
  _pingText->SetColor(color);
}

// The server decides whether there is room and vital power for it.
void BattleHudUI::OnBuild() {
  // The command carries no data, and the price is not checked here, so a tap is sent even while
  // the cost shows as short.
  NetworkExtension::SendCommand(contexts(), InputTowerBuildData{});
}

void BattleHudUI::OnEmoji() {
  _emojiPopup->Init(contexts());
}

void BattleHudUI::OnBossInfo() {
  _bossInfoPopup->Init(contexts());
}

void BattleHudUI::OnMenu() {
  _menuPopup->Init(contexts());
}

}  // namespace qx
