/*
 * Reacts to the messages that the server pushes over TCP. Dispatch reads the envelope for its
 * type, and React picks the reaction: a handler that reads the same body again as its own record,
 * a routine started on the REST controller, or a request whose answer updates the profile.
 * NeedsProfile tells the caller which messages have to wait for a loaded profile; Dispatch does
 * not check this itself.
 */
#include "server/push_packets.h"

#include "battle/net/network_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/global_extension.h"
#include "data/meta/lib_currency.h"
#include "data/push/tcp_packet.h"
#include "data/rest/battle_pass.h"
#include "data/rest/clan.h"
#include "data/rest/currency.h"
#include "data/rest/friends.h"
#include "data/rest/profile.h"
#include "ecs/contexts.h"
#include "engine/serial/json.h"
#include "meta/shop/shop_extension.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "server/tcp_controller.h"
#include "social/clans/clan_extension.h"
#include "social/friends/friends_extension.h"
#include "ui/framework/time_utils.h"

namespace qx::PushPackets {
namespace {

using enum TcpPacketType;
using TimeUtils::ToDateTime;

void OnTime(Contexts& contexts, const TcpTime& packet) {
  // A time of zero or less is ignored and leaves the clock as it was.
  if (packet.time > 0) {
    contexts.network.tcpController().value->SetTime(packet.time);
  }
}

void OnMessage(Contexts&, const TcpMessage& packet) {
  SharedUI().info->Init({}, packet.title, packet.message, "str_yes");
  SharedUI().info->SoundOpening();
}

void OnSession(Contexts& contexts, const TcpSession& packet) {
  // Before sign-in there is no session to compare with, so a differing one means nothing yet. With
  // cheats on, the text names the source of the alarm instead of the usual message.
  if (const RestController& rest = RestOf(contexts);
      rest.isSignedIn() && packet.session != rest.Session) {
    contexts.network.networkController().value->WrongSession(
        contexts.global.cheats().value ? "Tcp message" : "str_wrong_session_body");
  }
}

// The state is a template parameter rather than an argument, so that both forms have the
// two-parameter signature that read in React accepts.
template <bool online>
void OnPresence(Contexts& contexts, const TcpOnline& packet) {
  // The two ids are handled independently: one packet may concern a friend, a clan member or both.
  if (!packet.friendId.isNull()) {
    FriendsExtension::RefreshFriendOnline(contexts.profile, packet.friendId, online);
  }
  if (!packet.memberId.isNull()) {
    ClanExtension::RefreshClanMemberOnline(contexts.profile, packet.memberId, online);
  }
}

void OnFriendRemoved(Contexts& contexts, const TcpFriendId& packet) {
  // Without a loaded friends list there is nothing to remove from, and creating one here would
  // make it look loaded.
  if (!contexts.profile.hasFriends()) {
    return;
  }
  auto [friends, requests] = contexts.profile.friends();
  friends.RemoveAll([&](const auto& user) { return user->userId == packet.friendId; });
  // The requests are passed back unchanged, since the component is replaced as a whole. The badges
  // follow, so that they are counted from the new list.
  contexts.profile.ReplaceFriends(friends, requests);
  GlobalExtension::RefreshBadges(contexts.global, BadgeRefreshType::FRIENDS);
}

// The new season's pass, bought flags and all: last season's purchase must not hide the buttons
// that sell this season's.
void OnBattlePassEnd(Contexts& contexts) {
  // The refresh is confirmed only in the answer, after the new pass is in the profile.
  RestOf(contexts).BattlePassGet([&contexts](const Ref<BattlePassGetRes>& res) {
    ProfileExtension::PSetBattlePassState(contexts, *res->battlePass);
    RestOf(contexts).ConfirmRefresh();
  });
}

void FinishShopRefresh(Contexts& contexts) {
  // Callers must have put the new items into the profile by now, as this is where they are saved.
  // The dates of the next refresh are asked for after that and arrive with the answer.
  RestOf(contexts).SaveAndConfirmRefresh();
  RestOf(contexts).GetRefreshData([&profile = contexts.profile](const Ref<RefreshData>& next) {
    profile.ReplaceDayRefreshDate(ToDateTime(next->dayRefresh));
    profile.ReplaceShopRefreshDate(ToDateTime(next->shopRefresh));
    profile.ReplaceClanShopRefreshDate(ToDateTime(next->clanShopRefresh));
  });
}

void OnShopRefresh(Contexts& contexts) {
  ShopExtension::RefreshOffers(contexts);
  ShopExtension::RefreshEmotionsShop(contexts);
  ShopExtension::RefreshShopDailyItems(contexts);
  // This flag is part of the save, so it is cleared before the save in FinishShopRefresh;
  // otherwise the old value would be saved with the new items.
  contexts.profile.ReplaceShopDailyItemsRefresh(false);
  FinishShopRefresh(contexts);
}

void OnClanShopRefresh(Contexts& contexts) {
  ShopExtension::RefreshClanDailyItems(contexts);
  // Reset before saving for the same reason as the flag of the daily items.
  contexts.profile.ReplaceClanShopRefresh(0);
  FinishShopRefresh(contexts);
}

void OnClanPremium(Contexts& contexts) {
  RestOf(contexts).ClanPremiumGet([&contexts](const Ref<ClanPremiumGetRes>& res) {
    // A missing premium and an end of 0 are treated alike: both store an empty date instead of
    // converting 0.
    const std::int64_t end = res->clanPremium ? res->clanPremium->endDate : 0;
    contexts.profile.ReplaceClanPremium(end == 0 ? DateTime() : ToDateTime(end));
  });
  // The balances are asked for separately and do not wait for the premium, so either answer may
  // come first.
  RestOf(contexts).CurrencyGet([&contexts](const Ref<CurrencyGetRes>& res) {
    ProfileExtension::PSetGold(contexts.profile, res->gold->value);
    ProfileExtension::PSetCrystal(contexts.profile, res->crystal->value);
    ProfileExtension::PSetGear(contexts.profile, res->gear->value);
  });
}

void React(Contexts& contexts, TcpPacketType type, const Bytes& body) {
  RestController& rest = RestOf(contexts);
  const auto start = [&](Routine routine) { rest.StartRoutine(std::move(routine)); };
  // The record type is deduced from the handler's parameter, so a new handler needs only the
  // signature with Contexts and its record. A body that does not parse as that record is dropped
  // without a call.
  const auto read = [&]<class Record>(void (*handler)(Contexts&, const Record&)) {
    if (const Ref<Record> record = Json::TryRead<Record>(body)) {
      handler(contexts, *record);
    }
  };
  // There is no default case, so a type outside this list does nothing.
  switch (type) {
    case INIT:
    case TIME:
      return read(OnTime);
    case MESSAGE:
      return read(OnMessage);
    case SESSION:
      return read(OnSession);
    case VALUES_CHECK:
      return start(rest.CheckValues());
    case INBOX:
      return start(rest.InboxGetAsync());
    case BATTLE_PASS_END:
      return OnBattlePassEnd(contexts);
    case RATING_END:
    case RATING_UPDATE:
      // Fetches nothing itself: the count goes up by one, from 4 to 5 for example, so that each
      // message leaves a new value to notice.
      contexts.global.ReplaceRatingsRefresh(contexts.global.ratingsRefresh().value + 1);
      return;
    case SHOP_REFRESH:
      return OnShopRefresh(contexts);
    case CLAN_SHOP_REFRESH:
      return OnClanShopRefresh(contexts);
    case ONLINE:
      return read(OnPresence<true>);
    case OFFLINE:
      return read(OnPresence<false>);
    case NEW_INVITE:
      return FriendsExtension::RefreshFriendsInvites(contexts);
    case NEW_FRIEND:
      return FriendsExtension::RefreshFriends(contexts);
    case REMOVE_FRIEND:
      return read(OnFriendRemoved);
    case FRIEND_BATTLE_INVITE:
      return read(FriendsExtension::OnFriendBattleInvite);
    case FRIEND_BATTLE_ANSWER:
      return read(FriendsExtension::OnFriendBattleAnswer);
    case REFRESH_CLAN:
      return start(rest.ClanGetMyClanFullInfoAsync(/*clanWar=*/true));
    case REFRESH_CLAN_WAR:
      return start(rest.ClanWarGetInfoAsync());
    case REFRESH_CHAT_DATA:
      return start(rest.ChatGetDataAsync());
    case REFRESH_CLAN_PREMIUM:
      return OnClanPremium(contexts);
    case COOP_BATTLE:
    // Known types that need no reaction here.
    case CLAN:
      return;
  }
}

}  // namespace

// A message waits too: it shares its popup with a load that has failed, and would displace that.
bool NeedsProfile(const Bytes& body) {
  const Ref<TcpPacket> packet = Json::TryRead<TcpPacket>(body);
  // Time and session concern the connection, so they can be handled before the profile is there. A
  // body that cannot be read gives false, and Dispatch then ignores it.
  return packet && !List{INIT, TIME, SESSION}.Contains(packet->type);
}

void Dispatch(Contexts& contexts, const Bytes& body) {
  if (const Ref<TcpPacket> packet = Json::TryRead<TcpPacket>(body)) {
    // The body is passed on whole, because the envelope holds only what is needed to choose the
    // reaction.
    Guarded(typeid(TcpPacket), [&] { React(contexts, packet->type, body); });
  }
}

}  // namespace qx::PushPackets
