/*
 * Fills one player's panel from differing sources: the user infos of PvP, clan war and co-op
 * battles, a PlayerInfo, or just a name and an avatar for a siege. The three battle overloads end
 * in the one for BattleUserInfo, which, like the PlayerInfo one, calls FillInfo and then
 * FillStats. Widgets that are tested before use may be left unbound; the name, the rank object and
 * image, the win mark and the stat container may not.
 */
#include "battle/view/hud/battle_player_info.h"

#include "battle/core/rules.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_cosmetics.h"
#include "data/player/player_info.h"
#include "data/rest/clan_emblem.h"
#include "data/rest/clan_war.h"
#include "data/rest/coop.h"
#include "data/rest/pvp.h"
#include "ecs/contexts.h"
#include "engine/math/scalar.h"
#include "engine/text/format.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "social/leagues/league_view.h"
#include "ui/framework/format_utils.h"
#include "ui/framework/library_icons.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/rank_icon.h"
#include "ui/menu/clan_emblem_view.h"

namespace qx {
namespace {

// Given to the emblem view for a clan that has no emblem of its own.
constexpr ClanEmblem kNoEmblem{
    .back = kNoEmblemLayer, .middle = kNoEmblemLayer, .front = kNoEmblemLayer};

// Keeps the low 16 bits, so 65537 would become 1. Values are expected to fit.
std::uint16_t Narrow(std::int32_t value) {
  return static_cast<std::uint16_t>(value);
}

// The change in red or green after the points.
std::string RatingLine(int rankPoints, int delta) {
  // 1200 points and a change of -15 give "1200", then a red "-15". A negative number brings its
  // own sign, a gain needs the "+" written out, and no change leaves the points alone.
  if (delta < 0) {
    return Format("{0} <color=#FF0000>{1}</color>", rankPoints, delta);
  }
  if (delta > 0) {
    return Format("{0} <color=#00FF00>+{1}</color>", rankPoints, delta);
  }
  return std::to_string(rankPoints);
}

}  // namespace

QX_BEHAVIOUR(BattlePlayerInfo);
QX_FIELDS(BattlePlayerInfo, Behaviour, _avatarImage, _avatarFrameImage, _playerWin, _nameText,
          _levelText, _clanNameText, _clanEmblem, _rankObject, _rankText, _rankImage, _leagueObject,
          _leagueView, _statContainer, _ratingText, _critText, _winRateText);

void BattlePlayerInfo::Init(const PvpUserInfo& info, int delta, bool rating, bool league) {
  // The cast selects the overload for the base type. Without it the call would match this same
  // overload and recurse without end.
  Init(static_cast<const BattleUserInfo&>(info), delta, rating, league);
}

void BattlePlayerInfo::Init(const ClanWarBattleUserInfo& info, int delta, bool rating) {
  Init(info, delta, rating, false);
}

void BattlePlayerInfo::Init(const CoopUserInfo& info, int delta, bool rating) {
  Init(info, delta, rating, false);
}

void BattlePlayerInfo::Init(const BattleUserInfo& info, int delta, bool rating, bool league) {
  // Outside a league the league values are passed as 0, and FillInfo does not read them then.
  FillInfo(info.name, Narrow(info.avatar), Narrow(info.avatarFrame), Narrow(info.level), info.clan,
           info.rank, league, league ? info.league : 0, league ? info.leaguePoints : 0);
  FillStats(info.points, delta, info.critDamage, info.winRate, rating);
}

void BattlePlayerInfo::Init(const PlayerInfo& info, int delta, bool rating) {
  FillInfo(info.name, info.avatar, info.avatarFrame, info.level, info.clan, info.rank, false, 0, 0);
  FillStats(info.rankPoints, delta, info.critDamage, info.winRate, rating);
}

void BattlePlayerInfo::InitSiege(const String& name, int avatar, bool rating) {
  // A siege gives no rank or statistics to fill in, so only the name and avatar are set and the
  // rank number is hidden.
  ShowAvatar(Narrow(avatar));
  _nameText->SetText(name);
  if (_rankText) {
    _rankText->SetActive(false);
  }
  _statContainer->SetActive(rating);
}

void BattlePlayerInfo::SetWinner(bool isWin) {
  _playerWin->SetActive(isWin);
}

// An avatar that the library lacks keeps the sprite that was there.
void BattlePlayerInfo::ShowAvatar(std::uint16_t avatar) {
  if (_avatarImage) {
    const Sprite shown = _avatarImage->sprite();
    ShowPlayerAvatar(Contexts::sharedInstance(), avatar, *_avatarImage, shown);
  }
}

void BattlePlayerInfo::FillInfo(std::string_view name, std::uint16_t avatar,
                                std::uint16_t avatarFrame, std::uint16_t level,
                                const Ref<ClanShortInfo>& clan, int rank, bool isLeague, int league,
                                int leaguePoints) {
  Contexts& contexts = Contexts::sharedInstance();
  ShowAvatar(avatar);
  if (_avatarFrameImage) {
    ShowPlayerFrame(contexts, avatarFrame, *_avatarFrameImage);
  }
  _nameText->SetText(name);
  if (_clanEmblem) {
    _clanEmblem->SetActive(clan != nullptr);
    if (clan) {
      _clanEmblem->Init(contexts, clan->emblem ? *clan->emblem : kNoEmblem);
    }
    if (_clanNameText) {
      _clanNameText->SetText(clan ? std::string(clan->name) : Localize("str_not_in_clan"));
    }
  }
  // Rank and league exclude each other: a league battle hides the rank, and so does a rank below
  // 1.
  _rankObject->SetActive(!isLeague && rank >= 1);
  if (_leagueView && _leagueObject) {
    _leagueObject->SetActive(isLeague);
  }
  // The sprite and number are set even when a league hides their parent; below 1 there is no rank
  // to draw and they keep their last content.
  if (rank >= 1) {
    _rankImage->SetSprite(RankIcon(rank));
    if (_rankText) {
      _rankText->SetActive(true);
      _rankText->SetNumber(rank);
    }
  }
  if (isLeague && _leagueView) {
    _leagueView->Init(contexts, league, leaguePoints);
  }
  if (_levelText) {
    _levelText->SetNumber(level);
  }
}

void BattlePlayerInfo::FillStats(int rankPoints, int delta, float critDamage, float winRate,
                                 bool rating) {
  // The flag only shows or hides the container. The texts beneath are filled either way.
  _statContainer->SetActive(rating);
  if (_ratingText) {
    _ratingText->SetText(RatingLine(rankPoints, delta));
  }
  if (_critText) {
    _critText->SetText(FormatUtils::RoundedPercent(critDamage));
  }
  if (_winRateText) {
    _winRateText->SetText(FormatUtils::RoundedPercent(winRate));
  }
}

}  // namespace qx
