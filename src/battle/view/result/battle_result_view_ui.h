// The result page of the battle-end popup: both sides of a finished battle next to each other,
// under a header that says win, loss or the co-op wave reached, with the battle's icon.
#pragma once

#include "engine/render/sprite.h"
#include "engine/scene/behaviour.h"

namespace qx {

class BattleResultPlayerPanel;
class Image;
class LocalizationText;
struct ClanWarDuelBattleResult;
struct ClanWarSiegeBattleResult;
struct CoopBattleResult;
struct LeaguesBattleResult;
struct PvpBattleResult;

class BattleResultViewUI : public Behaviour {
 public:
  // How long the players' panels take to slide in.
  static constexpr float kSlideSeconds = 1;

  void BindFields(FieldBinder& fields) override;

  void InitPVP(const PvpBattleResult& result, bool win);
  void InitLeagues(const LeaguesBattleResult& result, bool win);
  void InitDuels(const ClanWarDuelBattleResult& result, bool win);
  // From the side of `userId`.
  void InitCoop(const CoopBattleResult& result, const String& userId);
  void InitSiege(const ClanWarSiegeBattleResult& result);

  void ShowInfo();
  void ShowStatistic();

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  template <class Result>
  void InitVersus(const Result& result, bool win, bool league);
  void SetOutcome(bool win);
  void SetIcon(std::int32_t libBattleId);

  Handle<BattleResultPlayerPanel> _playerPanel, _enemyPanel;
  Handle<Node> _winHeader, _loseHeader;
  Handle<LocalizationText> _coopWave;
  Handle<Image> _header;
  Sprite _winHeaderSprite, _looseHeaderSprite, _coopHeaderSprite;
  Handle<Node> _winEffect;
  Handle<Image> _battleIcon;
  Sprite _defaultBattleIcon;
  float _playerPanelStartPosition = 0;
  float _enemyPanelStartPosition = 0;
};

}  // namespace qx
