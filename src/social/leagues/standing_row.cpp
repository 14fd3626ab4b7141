/*
 * Fills one table row from a StandingLine, looking up the avatar and the frame in the library by
 * id. Init sets every part of the row, because pooled rows are reused and would otherwise keep the
 * last player's looks. ShowMedal is static so that the reward rows can share it.
 */
#include "social/leagues/standing_row.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_cosmetics.h"
#include "engine/text/format.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/sprites_asset.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"

namespace qx {
QX_BEHAVIOUR(StandingRow);
QX_FIELDS(StandingRow, Behaviour, _placeText, _nameText, _valueText, _firstPlace, _secondPlace,
          _thirdPlace, _avatarImage, _avatarFrameImage, _leagueIcon, _ownGlow);

void StandingRow::Init(Contexts& contexts, const StandingLine& line) {
  const LibraryData& library = LibraryOf(contexts);
  _placeText->SetText(line.place > 0 ? std::to_string(line.place) : "-");
  ShowMedal(line.place, _firstPlace.get(), _secondPlace.get(), _thirdPlace.get());
  _nameText->SetText(line.name);
  _valueText->SetText(line.value);
  const Ref<LibAvatar> avatar = library.GetAvatar(line.avatar);
  const Ref<LibAvatarFrame> frame = library.GetAvatarFrame(line.avatarFrame);
  _avatarImage->node().SetActive(avatar != nullptr);
  if (avatar) {
    _avatarImage->SetSprite(SpritesAsset::GetSprite(avatar->icon));
  }
  _avatarFrameImage->node().SetActive(frame != nullptr);
  if (frame) {
    _avatarFrameImage->SetSprite(SpritesAsset::GetSprite(frame->icon));
  }
  if (_ownGlow) {
    // Two empty ids would compare equal, so a line without a user id is ruled out first.
    _ownGlow->SetActive(!line.userId.empty() && line.userId == RestOf(contexts).UserId);
  }
  // Init hides the league icon, so a table that wants it calls ShowLeague after Init.
  ShowLeague(0);
}

void StandingRow::ShowMedal(int place, Node* first, Node* second, Node* third) {
  Node* const medals[] = {first, second, third};
  for (int index = 0; index < 3; ++index) {
    if (medals[index]) {
      // Place 2 shows the medal at index 1 and hides the others; place 0 or 4 hides all three.
      medals[index]->SetActive(place == index + 1);
    }
  }
}

void StandingRow::ShowLeague(int league) {
  if (!_leagueIcon) {
    return;
  }
  _leagueIcon->node().SetActive(league > 0);
  if (league > 0) {
    _leagueIcon->SetSprite(SpritesAsset::GetSprite(Format("icon_league_{0:0}", league)));
  }
}

}  // namespace qx
