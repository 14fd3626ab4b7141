/*
 * Fills the player's card from the profile and keeps the shown name current. `Init` writes ranks,
 * points and records and then shows the popup, while `OnEnable` reads avatar, frame and name
 * afresh each time the popup is enabled. The name listener and the sign-in handler are attached in
 * `OnEnable` and removed in `OnDisable`, so they last only as long as the popup is enabled. A
 * sign-in that brings an access token ends in a relogin through the REST controller.
 */
#include "profile/profile_popup.h"

#include "core/bootstrap_controller.h"
#include "data/battle/lib_tower.h"
#include "data/meta/lib_cosmetics.h"
#include "engine/base/log.h"
#include "engine/math/scalar.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/publisher/pvantor.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "ui/framework/library_icons.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/rank_icon.h"
#include "ui/menu/ui_extension.h"

namespace qx {
namespace {

std::string CollectionText(const Contexts& contexts) {
  const int owned = ProfileExtension::KnownTowers(contexts.profile).count();
  const auto released = Where(LibraryOf(contexts).towers, [&](const auto& tower) {
    return IsReleased(*tower, contexts.global.testTowers().value);
  });
  // The total never falls below what is owned, since a player may hold a tower that does not count
  // as released: 12 owned with 10 released reads as 12 and 12.
  return Localize("str_profile_towers_collection", owned, std::max(owned, released.count()));
}

}  // namespace

QX_BEHAVIOUR(ProfilePopup);
QX_FIELDS(ProfilePopup, PopupController, _closeButton, _changeNameButton, _avatarImage,
          _avatarFrameImage, _currentRank, _bestRank, _playerName, _currentPoints, _bestPoints,
          _pvpWins, _pvpWinrate, _coopBestWave, _collectionTowers);

void ProfilePopup::OnCreate() {
  _closeButton->onClick.Connect(this, &ProfilePopup::OnBack);
  _changeNameButton->onClick.Connect(this, &ProfilePopup::OnChangeName);
}

void ProfilePopup::Init(Contexts& contexts) {
  PopupController::Init(contexts);
  const ProfileContext& profile = contexts.profile;
  _currentRank->SetSprite(RankIcon(profile.rank().value));
  _currentPoints->SetText(std::to_string(profile.rankPoints().value));
  _bestRank->SetSprite(RankIcon(profile.pvpBestRank().value));
  _bestPoints->SetText(std::to_string(profile.pvpBestRankPoints().value));
  _pvpWins->SetText(Localize("str_pvp_wins", profile.pvpWins().value));
  // The rate is a fraction until here: 0.537 becomes 53.7 and is shown as 54.
  _pvpWinrate->SetText(
      Localize("str_pvp_winrate", RoundToInt(ProfileExtension::WinRate(profile) * 100)));
  _coopBestWave->SetText(Localize("str_coop_best_wave", profile.coopBestWave().value));
  _collectionTowers->SetText(CollectionText(contexts));
  // Comes last, so that the labels are filled before the card appears.
  Show();
}

void ProfilePopup::OnEnable() {
  PopupController::OnEnable();
  const ProfileContext& profile = contexts().profile;
  const LibraryData& library = LibraryOf(contexts());
  _avatarImage->SetSprite(IconOf(library.GetAvatar(profile.currentAvatar().value)));
  _avatarFrameImage->SetSprite(IconOf(library.GetAvatarFrame(profile.currentAvatarFrame().value)));
  contexts().global.playerNameEntity()->AddPlayerNameListener(this);
  // The listener reports later changes, so the present name is written by hand.
  _playerName->SetText(contexts().global.playerName().value);
  PVantor::GetInstance().AuthorizeResultEvent.Connect(this, &ProfilePopup::AuthorizeResultHandler);
}

void ProfilePopup::OnDisable() {
  PopupController::OnDisable();
  contexts().global.playerNameEntity()->RemovePlayerNameListener(this);
  // The publisher's instance is shared, so a connection left behind would go on calling a closed
  // popup.
  PVantor::GetInstance().AuthorizeResultEvent.Disconnect(this);
}

void ProfilePopup::OnPlayerName(GlobalEntity&, const String& value) {
  _playerName->SetText(value);
}

void ProfilePopup::OnChangeName() {
  UiExtension::UiChangeNickname(contexts());
}

void ProfilePopup::AuthorizeResultHandler(const AuthorizeResult& result) {
  if (!result.error_message.isNull()) {
    Log::Error("Sign-in failed: {}", result.error_message);
  }
  // Checked apart from the error: a result without a token changes nothing here.
  if (!result.access_token_id.empty()) {
    RestController& rest = RestOf(contexts());
    // Set before `Relogin` is called, so the flag already fits the new account when the routine
    // starts.
    rest.IsGuest = result.is_guest;
    // On the boot object, because the relogin unloads this popup.
    BootstrapController::Instance().StartRoutine(rest.Relogin(result.access_token_id));
  }
}

}  // namespace qx
