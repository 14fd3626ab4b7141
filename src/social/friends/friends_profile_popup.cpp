/*
 * Fills another player's card from two sources: the looks that the caller already holds and the
 * records that the server sends. Init remembers the wanted user in shownUser and sends the
 * request; the answer runs ShowLooks and ShowRecords before Show, so the card is filled when it
 * opens. One popup serves many players in turn, so the optional parts are switched on or off on
 * every fill.
 */
#include "social/friends/friends_profile_popup.h"

#include "core/bootstrap_controller.h"
#include "data/rest/friends.h"
#include "data/rest/profile.h"
#include "engine/math/scalar.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "meta/collection/defender_views.h"
#include "profile/profile_support.h"
#include "social/clans/clan_rules.h"
#include "social/friends/player_looks.h"
#include "ui/framework/format_utils.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/rank_icon.h"
#include "ui/menu/clan_emblem_view.h"

namespace qx {
QX_BEHAVIOUR(FriendsProfilePopup);
QX_FIELDS(FriendsProfilePopup, PopupController, closeButton, avatarImage, avatarFrameImage,
          rankImage, nickName, rankPoints, roleText, clanRow, clanEmblem, clanName, pvpWins,
          pvpDefeats, bestPoints, winRate, coopBestWave, towersFound, deckView, towerViews,
          placeholderAvatar);

void FriendsProfilePopup::OnCreate() {
  closeButton->onClick.Connect(this, [this] { Dismiss(); });
}

int FriendsProfilePopup::WinPercent(int wins, int defeats) {
  const int battles = wins + defeats;
  // A player without battles gets 0, which also avoids a division by zero.
  return battles > 0 ? RoundToInt(FormatUtils::Percentage(static_cast<float>(wins)) / battles) : 0;
}

// The popup opens once the server has told of the player, and only for the last one asked for.
void FriendsProfilePopup::Init(Contexts& contexts, Ref<FriendInfoData> player,
                               ClanRoleType clanRoleType) {
  PopupController::Init(contexts);
  shownUser = player->userId;
  // The answer may come after the popup is gone, so the callback holds a handle that it can test
  // instead of a bare `this`. It also holds `player`, whose looks are needed only then.
  const Handle<FriendsProfilePopup> self = this;
  RestOf(contexts).GetUserInfo(player->userId,
                               [self, player, clanRoleType](const Ref<GetUserInfoRes>& answer) {
                                 // If A is asked for and then B, shownUser is B when A's late
                                 // answer comes, and that answer is dropped.
                                 if (!self || self->shownUser != player->userId) {
                                   return;
                                 }
                                 self->ShowLooks(*player, clanRoleType);
                                 self->ShowRecords(*answer);
                                 self->Show();
                               });
}

void FriendsProfilePopup::ShowLooks(const FriendInfoData& player, ClanRoleType role) {
  nickName->SetText(player.name);
  ShowPlayerLooks(contexts(), player.avatar, player.avatarFrame, *avatarImage, *avatarFrameImage,
                  placeholderAvatar);
  rankImage->SetSprite(RankIcon(player.pvpRank));
  rankPoints->SetNumber(player.pvpRankPoints);
  roleText->node().SetActive(role != ClanRoleType::NONE);
  roleText->SetTextString(ClanRules::RoleKey(role));
  // The clan id decides whether the clan row shows. A player built by FriendInfoOf has none set,
  // so the row stays hidden. A clan without an emblem record gets a default one.
  const bool inClan = !player.clanId.empty();
  clanRow->SetActive(inClan);
  if (inClan) {
    clanName->SetText(player.clanName);
    clanEmblem->Init(contexts(), player.clanEmblem ? *player.clanEmblem : ClanEmblem{});
  }
}

// A deck longer than the slots shows its first towers.
void FriendsProfilePopup::ShowRecords(const GetUserInfoRes& answer) {
  const SavePvp pvp = answer.pvp ? *answer.pvp : SavePvp{};
  const SaveCoop coop = answer.coop ? *answer.coop : SaveCoop{};
  pvpWins->SetText(Localize("str_pvp_wins", pvp.wins));
  pvpDefeats->SetText(Localize("str_member_defeats", pvp.defeats));
  bestPoints->SetText(Localize("str_member_best_points", pvp.bestPoints));
  winRate->SetText(Localize("str_pvp_winrate", WinPercent(pvp.wins, pvp.defeats)));
  coopBestWave->SetText(Localize("str_coop_best_wave", coop.bestWave));
  towersFound->SetText(Localize("str_member_towers_found", answer.towersCount));
  const List<Ref<UserTowerInfo>> deck = Present(answer.deck);
  deckView->SetActive(!deck.empty());
  // Every slot is switched either way, so that no tower of the last player stays. With 5 slots and
  // a deck of 3, slots 0 to 2 are filled and 3 and 4 hidden.
  for (int slot = 0; slot < towerViews.count(); ++slot) {
    TowerViewFriendProfile& view = *towerViews[slot];
    view.node().SetActive(slot < deck.count());
    if (slot < deck.count()) {
      view.Init(contexts(), *deck[slot]);
    }
  }
}

}  // namespace qx
