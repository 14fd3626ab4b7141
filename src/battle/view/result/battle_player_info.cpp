/*
 * Fills one player card from a BattleUserInfo: first the identity part, then the figures. Labels
 * and pictures held in optional handles are tested before use, so one class serves layouts that
 * lack some of them. Most parts are set on each call, so a card can be filled again for another
 * player. The winner's crown is left out of Init and has to be set through SetWinner.
 */
#include "battle/view/result/battle_player_info.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_cosmetics.h"
#include "data/rest/battle.h"
#include "ecs/contexts.h"
#include "engine/math/scalar.h"
#include "engine/text/format.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/sprites_asset.h"
#include "ui/framework/localization_text.h"

namespace qx {
namespace {

constexpr char kRankSprite[] = "icon_rank_{0:00}";
constexpr char kLeagueSprite[] = "icon_league_{0:0}";
constexpr char kGain[] = "<color=#00FF00>+";
constexpr char kLoss[] = "<color=#FF0000>";

// Null until the global context has a library. The pointer is borrowed from the reference that the
// context holds, so use it at once and do not keep it.
const LibraryData* Library() {
  const GlobalContext& global = Contexts::sharedInstance().global;
  return global.hasLibrary() ? global.library().library.get() : nullptr;
}

// A cosmetic that the library lacks leaves the picture as it was.
template <class Lib>
void ShowCosmetic(const OptionalHandle<Image>& image, const Ref<Lib>& lib) {
  if (image && lib) {
    image->SetSprite(SpritesAsset::GetSprite(lib->icon));
  }
}

}  // namespace

QX_BEHAVIOUR(BattlePlayerInfo);
QX_FIELDS(BattlePlayerInfo, Behaviour, _avatarImage, _avatarFrameImage, _playerWin, _nameText,
          _levelText, _clanNameText, _rankObject, _rankText, _rankImage, _leagueObject, _leagueIcon,
          _leaguePointsText, _statContainer, _ratingText, _critText, _winRateText);

void BattlePlayerInfo::Init(const BattleUserInfo& info, int delta, bool rating, bool league) {
  FillInfo(info, league);
  // The rating flag only shows or hides the container; the texts inside are written either way.
  FillStats(info.points, delta, info.critDamage, info.winRate, rating);
}

void BattlePlayerInfo::SetWinner(bool isWin) {
  _playerWin->SetActive(isWin);
}

void BattlePlayerInfo::FillInfo(const BattleUserInfo& info, bool isLeague) {
  if (const LibraryData* library = Library()) {
    ShowCosmetic(_avatarImage, library->GetAvatar(info.avatar));
    ShowCosmetic(_avatarFrameImage, library->GetAvatarFrame(info.avatarFrame));
  }
  _nameText->SetText(info.name);
  if (_clanNameText) {
    _clanNameText->SetText(info.clan ? std::string(info.clan->name) : Localize("str_not_in_clan"));
  }
  // Ranks count from 1, so a rank of 0 hides the badge, as does league mode.
  _rankObject->SetActive(!isLeague && info.rank >= 1);
  if (info.rank >= 1) {
    _rankImage->SetSprite(SpritesAsset::GetSprite(Format(kRankSprite, info.rank)));
    if (_rankText) {
      _rankText->SetNumber(info.rank);
    }
  }
  if (_leagueObject) {
    _leagueObject->SetActive(isLeague);
  }
  if (isLeague && _leagueIcon) {
    // Leagues count from 1: a player who has none shows no badge.
    _leagueIcon->SetActive(info.league >= 1);
    if (info.league >= 1) {
      _leagueIcon->SetSprite(SpritesAsset::GetSprite(Format(kLeagueSprite, info.league)));
    }
  }
  if (isLeague && _leaguePointsText) {
    _leaguePointsText->SetNumber(info.leaguePoints);
  }
  if (_levelText) {
    _levelText->SetNumber(info.level);
  }
}

void BattlePlayerInfo::FillStats(int rankPoints, int delta, float critDamage, float winRate,
                                 bool rating) {
  _statContainer->SetActive(rating);
  if (_ratingText) {
    _ratingText->SetText(RatingText(rankPoints, delta));
  }
  if (_critText) {
    _critText->SetText(Percent(critDamage));
  }
  if (_winRateText) {
    _winRateText->SetText(Percent(winRate));
  }
}

std::string BattlePlayerInfo::RatingText(int rankPoints, int delta) {
  // Without a change the bare number stands alone, with no colour tags.
  if (delta == 0) {
    return std::to_string(rankPoints);
  }
  // 1200 points with a change of 15 give "1200", then "+15" in green; a change of -8 gives "-8" in
  // red. The number brings its own minus, which is why only the gain prefix adds a sign.
  return Format("{0} {1}{2}</color>", rankPoints, delta > 0 ? kGain : kLoss, delta);
}

std::string BattlePlayerInfo::Percent(float share) {
  // 0.125 becomes 12.5 and shows as 12%, while 0.375 becomes 37.5 and shows as 38%.
  return std::to_string(RoundToInt(share * 100)) + "%";
}

}  // namespace qx
