// One side of the result screen. Its information face has the player card, the deck and the
// clan-war buffs, or an attacked player's defenders; its statistics face the damage dealt.
#pragma once

#include "engine/render/sprite.h"
#include "engine/scene/behaviour.h"

namespace qx {

class BattlePlayerInfo;
class ClanWarBuffsPanel;
class BattleResultPlayerStatisticUI;
class DeckProgressViewUI;
class DefenderSlotView;
class Image;
struct ClanWarBattleUserInfo;
struct ClanWarDefender;
struct CoopUserInfo;
struct PvpUserInfo;
struct UserBuffs;
struct UserStatistic;

// The defenders that a siege met, hidden, with a cross on each one beaten.
class BattleSiegePlayerDefendersUI : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  // Shown exactly when there is a list. Defenders beyond the slots are not shown.
  void RefreshDefender(const List<Ref<ClanWarDefender>>& defendersInfo);
  void Clear();

 private:
  List<Handle<DefenderSlotView>> _defenders;
  List<Ref<ClanWarDefender>> _defendersData;
};

// The clan-war buffs that a player took into the battle.
class BattleResultPlayerPanel : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  // PvP and leagues.
  void Init(const PvpUserInfo& info, int delta, const Ref<UserStatistic>& statisticData, bool win,
            bool player, bool league);
  // The clan wars; without `showStats` no rating line.
  void Init(const ClanWarBattleUserInfo& info, const Ref<UserBuffs>& buffs,
            const Ref<UserStatistic>& statisticData, bool win, bool player, bool showStats);
  void Init(const CoopUserInfo& info, const Ref<UserStatistic>& statisticData, bool player);
  // The player whom a siege attacked: the defenders in the place of the deck and statistics.
  void InitSiegeAttacked(const ClanWarBattleUserInfo& info,
                         const List<Ref<ClanWarDefender>>& defendersInfo, bool win, bool player);

  void ShowInfo();
  // Stays on the information face without statistics.
  void ShowStatistic();

 private:
  Handle<Image> _background;
  Sprite _winSprite, _looseSprite, _coopSprite;
  Handle<BattleResultPlayerStatisticUI> _statistic;
  Handle<BattleSiegePlayerDefendersUI> _defender;
  Handle<Node> _info;
  Handle<BattlePlayerInfo> _playerInfo;
  Handle<DeckProgressViewUI> _deckController;
  Handle<ClanWarBuffsPanel> _buffsPanel;
};

}  // namespace qx
