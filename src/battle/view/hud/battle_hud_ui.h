// The head-up display of a battle: both sides' health, the player's vital power and the price of
// the next build, the wave timer or the co-op wave, the next boss, both players' cards, the deck's
// grade-up buttons, the enemy's deck, the emoji bubbles and the ping. It keeps no battle state: it
// redraws on the progress context's changes and turns taps into commands for the server.
#pragma once

#include "ecs/global/global_context.h"
#include "ecs/progress/progress_context.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/tween.h"
#include "ui/framework/sound.h"

namespace qx {

class BattleNotKeptNotice;
class BossInfoPopup;
class BossSelectUI;
class Button;
class EmojiPopup;
class EmojiShow;
class EnemyTowerView;
class Image;
class Label;
class LocalizationText;
class MenuPopup;
class NextBossBadge;
class OpponentWaitNotice;
class RectTransform;
class SiegePlayerInfo;
class TowerInfoPopup;
class TowerPowerUpButton;
class UiEffectShow;
enum class BattleType : std::int32_t;
struct Contexts;
struct LibBattle;
struct LibMonster;
struct PlayerInfo;
struct LibTower;

// One health point of one side.
struct BattleHealthItem {
  void BindFields(FieldBinder& fields);
  Handle<Node> container, full, empty;
};

class BattleHudUI : public Behaviour,
                    public IPlayerVitalPowerListener,
                    public IPlayerBuildCostListener,
                    public IBattleWaveListener,
                    public IPlayerHealthListener,
                    public IEnemyHealthListener,
                    public INextBossListener,
                    public IPlayerEmojiShowListener,
                    public IEnemyEmojiShowListener,
                    public IPlayerBossKillListener,
                    public IPingListener,
                    public IBattleUiEffectsListener,
                    public IBattleTimeListener {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts);

  void OnPlayerVitalPower(ProgressEntity& entity, int value) override;
  void OnPlayerBuildCost(ProgressEntity& entity, int value) override;
  void OnBattleWave(ProgressEntity& entity, float totalTime, int waveIndex, int spawnIndex,
                    float waveTime, int wave, int vp, float incHpStep, float startHp, int bossIndex,
                    bool boss) override;
  void OnPlayerHealth(ProgressEntity& entity, int current, int max) override;
  void OnEnemyHealth(ProgressEntity& entity, int current, int max) override;
  void OnNextBoss(ProgressEntity& entity, int value, bool animation) override;
  void OnPlayerEmojiShow(ProgressEntity& entity, int value) override;
  void OnEnemyEmojiShow(ProgressEntity& entity, int value) override;
  void OnPlayerBossKill(ProgressEntity& entity, int value) override;
  void OnPing(GlobalEntity& entity, float delay, double total, int count,
              const List<double>& pings) override;
  void OnBattleUiEffects(ProgressEntity& entity, PlayerUiEffectTrigger trigger) override;
  // The server names the wave's time only when a wave begins; between those the battle's clock
  // moves the timer on.
  void OnBattleTime(ProgressEntity& entity, float value) override;

  void OnBuild();

  // What the interface shows of the board: the levels of the deck kinds of a side (library id and
  // label), the boss that a badge announces (none without), and the siege's skulls (-1 outside
  // one).
  std::vector<std::pair<int, std::string>> ShownLevels(bool own) const;
  const LibMonster* ShownBoss() const;
  int ShownSkulls() const;
  // The rest of what it reads out, in the lines of `BoardPieces`: the wave's clock or number, the
  // own counters, the hearts of both sides and the players' names, each while it is in sight.
  void ListReadings(std::vector<std::string>& lines) const;
  void OnEmoji();
  void OnBossInfo();
  void OnMenu();

  MenuPopup& menu() const { return *_menuPopup; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  struct PlayerCard {
    Label& name;
    Image& rank;
    Image& avatar;
    Image& frame;
    Image& flag;
  };

  void CreatePowerUpButtons(const ProgressContext& progress);
  void CreateEnemyTowerViews(const ProgressContext& progress);
  void FillCard(const PlayerCard& card, const PlayerInfo& info) const;
  void ShowEnemyCard(bool shown);
  void ShowByBattleType(BattleType type);
  void Listen(ProgressContext& progress, GlobalContext& global);
  void Unlisten();
  void ShowBuildCostColor();
  void ShowCoopWave(int wave);
  void FollowBossMusic(bool boss);
  static void ShowHealth(const List<BattleHealthItem>& items, int current, int max);
  void AnnounceBoss(int bossId);
  Contexts& contexts() const { return *_contexts; }

  Handle<Button> _buildButton;
  Handle<Label> _buildCostText;
  Handle<Node> _towerPowerUpButtons;
  Prefab<TowerPowerUpButton> _towerPowerUpFrefab;
  Handle<Node> _usualTopPanel;
  Handle<SiegePlayerInfo> _siegeTopPanel;
  Handle<Node> _enemyTowerViews;
  Prefab<EnemyTowerView> _enemyTowerViewFrefab;
  Handle<Label> _vitalPowerText;
  Handle<Label> _battleTimeText;
  Handle<Node> _battleTimeObject;
  Handle<Node> _playerHealthContainer;
  List<BattleHealthItem> _playerHealthItems;
  Handle<Node> _enemyHealthContainer;
  List<BattleHealthItem> _enemyHealthItems;
  Handle<NextBossBadge> _pvpNextBossObj, _coopNextBossObj;
  Handle<Node> _pvpContainer;
  Handle<Node> _coopContainer;
  Handle<LocalizationText> _waveText;
  Handle<Label> _keyCountText;
  Handle<Label> _playerNameText, _enemyNameText;
  Handle<Image> _playerRankImage, _enemyRankImage;
  Handle<Image> _playerAvatar, _enemyAvatar;
  Handle<Image> _playerAvatarFrame, _enemyAvatarFrame;
  Handle<Image> _playerFlag, _enemyFlag;
  Handle<Button> _emojiButton;
  Handle<EmojiPopup> _emojiPopup;
  Handle<EmojiShow> _playerEmojiShow, _enemyEmojiShow;
  Prefab<Sound> _bossMusic;
  Prefab<Sound> _bossSound;  // once as a boss wave begins, over its music
  Handle<BossSelectUI> _bossSelectUI;
  Handle<Label> _bossKillCountText;
  Handle<BossInfoPopup> _bossInfoPopup;
  Handle<Button> _pvpBossButton, _coopBossButton;
  Handle<MenuPopup> _menuPopup;
  Handle<TowerInfoPopup> _towerInfoPopup;  // of the enemy's towers
  Handle<OpponentWaitNotice> _opponentWaitNotice;
  Handle<BattleNotKeptNotice> _battleNotKeptNotice;
  Handle<Button> _menuButton;
  Handle<Image> _pingLamp;
  Handle<Label> _pingText;
  Handle<UiEffectShow> _uiEffectShow;
  Contexts* _contexts = nullptr;
  bool _boss = false;
  bool _listening = false;
  Tween _bossDelay;
};

}  // namespace qx
