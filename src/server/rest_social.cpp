// The operations on clans, their chat and friends.
#include "battle/net/network_controller.h"
#include "core/global_extension.h"
#include "data/chat/chat_message.h"
#include "data/config/game_config.h"
#include "data/meta/lib_servers.h"
#include "data/rest/chat.h"
#include "data/rest/clan.h"
#include "data/rest/friends.h"
#include "data/save/menu_battle_type.h"
#include "ecs/contexts.h"
#include "engine/base/log.h"
#include "engine/scene/dispatcher.h"
#include "engine/scene/stage.h"
#include "platform/services.h"
#include "server/rest_post.h"
#include "server/tcp_controller.h"
#include "social/clans/chat_controller.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/time_utils.h"

namespace qx {
namespace {

// Posts requests on clans, clan chat and friends, and hands the answers to the caller's callback.
// Changes of membership also put a service message on the clan's chat channel when the server
// confirms them. The methods that return a Routine wrap a plain request: they keep its answer in
// the contexts, open a latch, and then call `done`, which can therefore read the new state there.
// An answer about the player's own clan goes through `StoreOwnClan`, which brings the profile, the
// chat, the TCP connection and the menu into line with it.
ChatController& Chat(Contexts& contexts) {
  return *contexts.network.chatController().value;
}

// On the channel of the clan that the answer was about, whichever channel is ready first.
void Announce(Contexts& contexts, const String& clanId, ChatServiceMessageType type,
              const String& member, const String& who = {}) {
  Chat(contexts).SendClanServiceMessage(clanId, type, member, who, ClanRoleType::NONE);
}

}  // namespace

// Having no clan entry and having an entry with a null id look the same to callers: both give a
// null String.
String RestController::currentClanId() const {
  const ProfileContext& profile = _contexts->profile;
  return profile.hasClanCurrent() ? profile.clanCurrent().clanId : String();
}

void RestController::ClanSetRole(String clanId, String memberId, ClanRoleType role,
                                 Answer<ClanSetRoleRes> done) {
  PostData<endpoint::ClanSetRole>({.clanId = clanId, .memberId = memberId, .role = role}, done);
}

void RestController::ClanCreate(String name, String description, Ref<ClanEmblem> emblem,
                                List<int> languages, int minPoints, bool closed,
                                Answer<ClanCreateRes> done) {
  PostData<endpoint::ClanCreate>({.name = name,
                                  .description = description,
                                  .emblem = emblem,
                                  .languages = languages,
                                  .minPoints = minPoints,
                                  .closed = closed},
                                 done);
}

void RestController::ClanCheckName(String name, Answer<ClanCheckNameRes> done) {
  PostData<endpoint::ClanCheckName>({.name = name}, done);
}

void RestController::ClanRequest(String clanId, Answer<ClanRequestRes> done) {
  PostData<endpoint::ClanRequest>({.clanId = clanId}, done);
}

void RestController::ClanRejectRequest(String clanId, String candidateId,
                                       Answer<ClanRejectRequestRes> done) {
  PostData<endpoint::ClanRejectRequest>({.clanId = clanId, .candidateId = candidateId}, done);
}

// With `created` set, an answer without the clan's details counts as a bad answer, since a clan
// that was just made must have them. Without it, such an answer goes to `done` as it is, and the
// caller has to cope with missing details.
void RestController::ClanGetClanFullInfo(String clanId, Answer<ClanGetClanFullInfoRes> done,
                                         bool created) {
  if (!created) {
    return PostData<endpoint::ClanGetClanFullInfo>({.clanId = clanId}, done);
  }
  Post<endpoint::ClanGetClanFullInfo>({.clanId = clanId}, [done](const Bytes& answer) -> Action {
    const auto response = Json::Read<ClanGetClanFullInfoRes>(answer);
    // This runs while the answer is being decoded, when the call is still open. A failed check
    // therefore keeps the call for a retry, and `done` does not run with half an answer.
    Check(response != nullptr && response->clanFullInfo != nullptr,
          "The answer lacks the clan that was made");
    return [done, response] { Invoke(done, response); };
  });
}

// The caller chooses nothing here: the player's own language and rank points go along as the
// criteria.
void RestController::ClanGetRandomClans(Answer<ClanGetRandomClansRes> done) {
  PostData<endpoint::ClanGetRandomClans>({.language = _contexts->global.language().value,
                                          .pvpPoints = _contexts->profile.rankPoints().value},
                                         done);
}

void RestController::ClanSearch(String search, int language, int minMembers, int minPoints,
                                Answer<ClanSearchRes> done) {
  // `pvpPoints` is the player's own score and comes from the profile, while `minPoints` is the
  // limit that the caller asks for.
  PostData<endpoint::ClanSearch>({.search = search,
                                  .language = language,
                                  .pvpPoints = _contexts->profile.rankPoints().value,
                                  .minMembers = minMembers,
                                  .minPoints = minPoints},
                                 done);
}

void RestController::ClanSetSettings(String clanId, String name, bool nameChange,
                                     String description, Ref<ClanEmblem> emblem,
                                     List<int> languages, int minPoints, bool closed,
                                     Answer<ClanSetSettingsRes> done) {
  endpoint::ClanSetSettings::Request request{.clanId = clanId,
                                             .name = name,
                                             .nameChange = nameChange,
                                             .description = description,
                                             .emblem = emblem,
                                             .languages = languages,
                                             .minPoints = minPoints,
                                             .closed = closed};
  // Without a rename nothing is paid, so a missing balance in the answer says nothing about
  // success and the plain way of posting will do.
  if (!nameChange) {
    return PostData<endpoint::ClanSetSettings>(std::move(request), done);
  }
  // A rename that was made is paid, and names the balance it left.
  constexpr auto paid = +[](const ClanSetSettingsRes& res) { return res.currency != nullptr; };
  Post<endpoint::ClanSetSettings>(std::move(request), RefusableDecoder(done, paid));
}

void RestController::ClanGetMyClanFullInfo(Answer<ClanGetMyClanFullInfoRes> done) {
  PostData<endpoint::ClanGetMyClanFullInfo>({}, done);
}

void RestController::ClanPremiumActivate(Answer<ClanPremiumActivateRes> done) {
  PostData<endpoint::ClanPremiumActivate>({}, done);
}

void RestController::ClanPremiumGet(Answer<ClanPremiumGetRes> done) {
  PostData<endpoint::ClanPremiumGet>({}, done);
}

// The answer's content is not passed on, so `done` takes no argument. A caller that shows the list
// of friends has to fetch it anew to see the change.
void RestController::FriendsAdd(String friendId, Action done) {
  PostUnread<endpoint::FriendsAdd>({.friendId = friendId}, done);
}

void RestController::FriendsRemove(String friendId, Action done) {
  PostUnread<endpoint::FriendsRemove>({.friendId = friendId}, done);
}

void RestController::FriendsInvite(String friendId, Answer<FriendsInviteRes> done) {
  PostData<endpoint::FriendsInvite>({.friendId = friendId}, done);
}

void RestController::FriendsAcceptInvite(String friendId, Action done) {
  PostUnread<endpoint::FriendsAcceptInvite>({.friendId = friendId}, done);
}

void RestController::FriendsRejectInvite(String friendId, Action done) {
  PostUnread<endpoint::FriendsRejectInvite>({.friendId = friendId}, done);
}

void RestController::FriendsGetFriends(Answer<FriendsGetFriendsRes> done) {
  PostData<endpoint::FriendsGetFriends>({}, done);
}

void RestController::FriendsGetInvites(Answer<FriendsGetInvitesRes> done) {
  PostData<endpoint::FriendsGetInvites>({}, done);
}

void RestController::FriendsBattleInvite(String friendId, BattleType battleType, String roomId,
                                         Answer<FriendsBattleInviteRes> done) {
  // The room id goes out together with the region that the network controller holds at this
  // moment, so the invitation names both.
  PostData<endpoint::FriendsBattleInvite>(
      {.friendId = friendId,
       .roomId = roomId,
       .name = Name,
       .serverRegion = _contexts->network.networkController().value->Region,
       .battleType = battleType},
      done);
}

void RestController::FriendsBattleAnswer(String friendId, FriendBattleAnswerType answer,
                                         Answer<FriendsBattleAnswerRes> done) {
  PostData<endpoint::FriendsBattleAnswer>({.friendId = friendId, .answer = answer}, done);
}

void RestController::ClanAddUser(String clanId, String memberId, String memberName,
                                 ClanRoleType role, Answer<ClanAddUserRes> done) {
  // The ids and names are captured by copy, because the answer comes long after this method has
  // returned. The message goes out before `done`, so it is ahead of whatever `done` changes about
  // the current clan.
  const auto announce = [=, this](const Ref<ClanAddUserRes>& res) {
    if (res->added) {
      Announce(*_contexts, clanId, ChatServiceMessageType::MEMBER_ENTER, memberName);
    }
    Invoke(done, res);
  };
  PostData<endpoint::ClanAddUser>({.clanId = clanId, .memberId = memberId, .role = role}, announce);
}

void RestController::ClanRemoveUser(String clanId, String memberId, String memberName,
                                    Answer<ClanRemoveUserRes> done) {
  const auto announce = [=, this](const Ref<ClanRemoveUserRes>& res) {
    // Leaving and being excluded use the same request, and the member's id tells them apart. If
    // `UserId` is 42, removing 42 announces MEMBER_LEAVE, while removing 57 announces
    // MEMBER_EXCLUDED with this player's `Name` as the one who did it.
    if (res->removed && memberId == UserId) {
      Announce(*_contexts, clanId, ChatServiceMessageType::MEMBER_LEAVE, memberName);
    } else if (res->removed) {
      Announce(*_contexts, clanId, ChatServiceMessageType::MEMBER_EXCLUDED, memberName, Name);
    }
    Invoke(done, res);
  };
  PostData<endpoint::ClanRemoveUser>({.clanId = clanId, .memberId = memberId}, announce);
}

void RestController::ClanAcceptRequest(String clanId, String candidateId, String candidateName,
                                       String who, Answer<ClanAcceptRequestRes> done) {
  const auto announce = [=, this](const Ref<ClanAcceptRequestRes>& res) {
    // Here `done` comes first and the message second, the other way round from `ClanAddUser` and
    // `ClanRemoveUser`. A refused candidate still reaches `done`, but is not announced.
    Invoke(done, res);
    if (res->accepted) {
      Announce(*_contexts, clanId, ChatServiceMessageType::MEMBER_ACCEPTED, candidateName, who);
    }
  };
  PostData<endpoint::ClanAcceptRequest>({.clanId = clanId, .candidateId = candidateId}, announce);
}

// A search by text alone: the player's language is filled in, and zeros leave the number of
// members and the points without a lower limit.
void RestController::ClanSearch(String search, Answer<ClanSearchRes> done) {
  ClanSearch(search, _contexts->global.language().value, /*minMembers=*/0, /*minPoints=*/0, done);
}

Routine RestController::ClanGetMyClanFullInfoAsync(bool cw, Action done) {
  // The callback holds a copy of the latch, and opening that copy resumes the wait below. The same
  // pattern serves the other routines here.
  const Latch stored;
  ClanGetMyClanFullInfo([=, this](const Ref<ClanGetMyClanFullInfoRes>& res) {
    StoreOwnClan(*res, cw);
    stored();
  });
  co_await stored;
  Invoke(done);
}

void RestController::StoreOwnClan(const ClanGetMyClanFullInfoRes& clan, bool clanWar) {
  ProfileContext& profile = _contexts->profile;
  // This has to be read before the profile is overwritten below; afterwards the old clan is gone
  // and joining could not be told from staying.
  const bool hadClan = !currentClanId().isNull();
  const bool hasClan = !clan.clanId.empty();
  // An empty id from the server becomes a null String. The test for `hadClan` relies on that the
  // next time, as it asks for null and not for empty.
  const String clanId = hasClan ? clan.clanId : String();
  profile.ReplaceClanCurrent(clanId, clan.role, TimeUtils::ToDateTime(clan.joinDate));
  profile.ReplaceClanCurrentInfo(clan.clanFullInfo);
  // Without a clan the war's data is dropped. It is fetched when the caller wants it and the
  // player had no clan before: going from no clan to clan 7 starts the fetch, while a refresh
  // within clan 7 leaves the stored data alone.
  if (!hasClan) {
    profile.ReplaceClanWarInfo(nullptr);
  } else if (clanWar && !hadClan) {
    StartRoutine(ClanWarGetInfoAsync());
  }
  // The chat and the TCP connection are told of the null id too, so that they learn of a lost clan
  // as well as of a new one.
  Chat(*_contexts).ClanIdUpdate(clanId);
  _contexts->network.tcpController().value->SendClan(clanId);
  // The clan's cooperative mode cannot stay selected without a clan, so the menu falls back to the
  // ordinary one. The value is read only after the check that one is set.
  if (!hasClan && profile.hasMenuBattleType() &&
      profile.menuBattleType().value == MenuBattleType::COOP_CLAN) {
    profile.ReplaceMenuBattleType(MenuBattleType::COOP);
  }
  // This comes last, so that the badges are refreshed when the new clan state is in place.
  GlobalExtension::RefreshBadges(_contexts->global, BadgeRefreshType::CLAN);
}

// Without a clan nothing is sent and `done` is not called. Code that waits for the answer must
// check for a clan first, as `ChatGetDataAsync` does.
void RestController::ChatGetData(Answer<ChatData> done) {
  if (!currentClanId().empty()) {
    PostData<endpoint::ChatGetData>({.channel = Chat(*_contexts).ClanChannel()},
                                    Pass(done, &ChatGetDataRes::data));
  }
}

// As with `ChatGetData`, a player without a clan gets no call of `done`.
void RestController::ChatHideMessage(int message, Answer<ChathideMessageRes> done) {
  if (!currentClanId().empty()) {
    PostData<endpoint::ChatHideMessage>(
        {.channel = Chat(*_contexts).ClanChannel(), .clanId = currentClanId(), .message = message},
        done);
  }
}

Routine RestController::ChatGetDataAsync(Action done) {
  // Without this check the latch would stay closed for a player who has no clan, and the routine
  // would hang. With it, `done` runs at once and the stored chat is left as it was.
  if (!currentClanId().empty()) {
    const Latch stored;
    ChatGetData([=, this](const Ref<ChatData>& data) {
      _contexts->network.ReplaceChatData(data);
      stored();
    });
    co_await stored;
  }
  Invoke(done);
}

Routine RestController::FriendsGetFriendsAsync(Action done) {
  const Latch stored;
  FriendsGetFriends([=, this](const Ref<FriendsGetFriendsRes>& res) {
    // Friends and open requests come in one answer and are replaced together, so the two lists
    // always stem from the same moment.
    _contexts->profile.ReplaceFriends(res->friends, res->requests);
    stored();
  });
  co_await stored;
  Invoke(done);
}

Routine RestController::FriendsGetInvitesAsync(Action done) {
  const Latch stored;
  FriendsGetInvites([=, this](const Ref<FriendsGetInvitesRes>& res) {
    _contexts->profile.ReplaceFriendsInvites(res->invites);
    stored();
  });
  co_await stored;
  Invoke(done);
}

void RestController::GenerateInviteLink(Callback<const String&> done) {
  const GameConfig& config = Service<GameConfig>();
  const DynamicLinks::Invitation invitation{
      .link = Server->url + "/dynamicLink?friend=" + UserId,
      .domain = config.inviteLinkDomain,
      .androidPackage = config.androidAppId,
      .iosBundle = config.iosDomainName,
      .title = Localize("str_friend_invite_title"),
      .description = Localize("str_friend_invite_descr"),
  };
  // The callback captures `done` and not the controller, so it does not depend on the controller
  // still being there.
  Service<DynamicLinks>().Shorten(invitation, [done](const std::optional<std::string>& link) {
    if (link) {
      Log::Debug("Generated short link {}", *link);
    } else {
      Log::Warning("The invite link could not be made");
    }
    // The link may arrive on another thread, so `done` is handed to the main one. It is called
    // after a failure too, and then gets a null String.
    Dispatcher::RunOnMainThread([done, link] { Invoke(done, link ? String(*link) : String()); });
  });
}

}  // namespace qx
