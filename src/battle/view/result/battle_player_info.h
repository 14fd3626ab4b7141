// The player card of the result screen: avatar and frame, name, level, clan, rank or league, the
// rating line with the battle's change, critical damage and win rate, and the winner's crown.
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

class Image;
class Label;
struct BattleUserInfo;
struct ClanShortInfo;

class BattlePlayerInfo : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  // `league` shows the league and its points in the place of the rank.
  void Init(const BattleUserInfo& info, int delta, bool rating, bool league = false);
  void SetWinner(bool isWin);

  // The rank points with the change beside them: green with a plus, red with its minus sign.
  static std::string RatingText(int rankPoints, int delta);
  // A share as whole per cent, halves to the even neighbour.
  static std::string Percent(float share);

 private:
  void FillInfo(const BattleUserInfo& info, bool isLeague);
  void FillStats(int rankPoints, int delta, float critDamage, float winRate, bool rating);

  OptionalHandle<Image> _avatarImage, _avatarFrameImage;
  Handle<Node> _playerWin;
  Handle<Label> _nameText;
  OptionalHandle<Label> _levelText;
  OptionalHandle<Label> _clanNameText;
  Handle<Node> _rankObject;
  OptionalHandle<Label> _rankText;
  Handle<Image> _rankImage;
  OptionalHandle<Node> _leagueObject;
  OptionalHandle<Image> _leagueIcon;
  OptionalHandle<Label> _leaguePointsText;
  Handle<Node> _statContainer;
  OptionalHandle<Label> _ratingText, _critText, _winRateText;
};

}  // namespace qx
