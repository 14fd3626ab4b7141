// A player's card on the result screen: avatar and frame, name, level, clan, rank or league, the
// winner's mark, and optionally the rating with its change, the critical damage and the win rate.
// It is filled from the battle result's record of that player.
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

class ClanEmblemView;
class Image;
class Label;
class LeagueView;
struct BattleUserInfo;
struct ClanShortInfo;
struct ClanWarBattleUserInfo;
struct Contexts;
struct CoopUserInfo;
struct PlayerInfo;
struct PvpUserInfo;

class BattlePlayerInfo : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  // `delta` is the change of the rating points; `rating` shows that line.
  void Init(const PvpUserInfo& info, int delta, bool rating, bool league);
  void Init(const ClanWarBattleUserInfo& info, int delta, bool rating);
  void Init(const CoopUserInfo& info, int delta, bool rating);
  void Init(const PlayerInfo& info, int delta, bool rating);
  // A siege's opponent: the avatar and name alone.
  void InitSiege(const String& name, int avatar, bool rating);
  void SetWinner(bool isWin);

  void FillInfo(std::string_view name, std::uint16_t avatar, std::uint16_t avatarFrame,
                std::uint16_t level, const Ref<ClanShortInfo>& clan, int rank, bool isLeague,
                int league, int leaguePoints);
  void FillStats(int rankPoints, int delta, float critDamage, float winRate, bool rating);

 private:
  void Init(const BattleUserInfo& info, int delta, bool rating, bool league);
  void ShowAvatar(std::uint16_t avatar);

  OptionalHandle<Image> _avatarImage;
  OptionalHandle<Image> _avatarFrameImage;
  Handle<Node> _playerWin;
  Handle<Label> _nameText;
  OptionalHandle<Label> _levelText;
  // The clan's name shows only beside its emblem.
  OptionalHandle<Label> _clanNameText;
  OptionalHandle<ClanEmblemView> _clanEmblem;
  Handle<Node> _rankObject;
  OptionalHandle<Label> _rankText;
  Handle<Image> _rankImage;
  // A league battle shows the league in the place of the rank.
  OptionalHandle<Node> _leagueObject;
  OptionalHandle<LeagueView> _leagueView;
  Handle<Node> _statContainer;
  OptionalHandle<Label> _ratingText, _critText, _winRateText;
};

}  // namespace qx
