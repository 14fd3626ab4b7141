/*
 * Answers the clan requests of the REST routes: looking clans up, founding and editing them,
 * membership and roles, join requests, and the hidden messages of the clan's chat. A handler gets
 * the clan through `Clans::Find` or `Clans::FindOf`, checks the request, edits the clan it holds
 * and hands it to `Clans::Save`, in most cases by way of `Changed`, which also tells the members.
 * A request that breaks a precondition fails in `Require`; an ordinary refusal returns an answer
 * whose success field is left unset. Membership touches both the clan and the account, so the two
 * must be changed together.
 */
#include "data/rest/clan.h"

#include <algorithm>

#include "data/battle/library_data.h"
#include "data/chat/chat_message.h"
#include "data/meta/lib_clan.h"
#include "data/rest/chat.h"
#include "data/rest/clan_rules.h"
#include "engine/math/random.h"
#include "engine/serial/json.h"
#include "engine/text/text.h"
#include "engine/time/date_time.h"
#include "local_server/rest/features.h"
#include "local_server/rest/routes.h"
#include "local_server/rules/clans.h"
#include "local_server/rules/wallet.h"

namespace qx::local {
namespace {

using enum ClanRoleType;

// `Create` and `SetSettings` clamp the entry threshold into 0 to this value: 5000 is stored as
// 4000, and -1 as 0.
constexpr std::int32_t kMostMinPoints = 4000;
constexpr int kMostFound = 50;
// Counts the clans really drawn: a listed clan that can no longer be found does not use up a
// place.
constexpr int kRecommended = 10;
// Each hex digit holds 4 bits, so 12 digits take 48 of the 64 random bits. The value must stay
// between 1 and 16, or the shift in `NewClanId` leaves its valid range.
constexpr int kIdDigits = 12;

const LibClan& Rules(Call& call) {
  return *call.library.clan;
}

// Draws again until no clan has the id. Nothing reserves the id, so the new clan has to be saved
// before another id is drawn.
std::string NewClanId(Call& call) {
  for (;;) {
    // Shifting right by 64 - 48 = 16 keeps the upper 48 bits. The zero padding gives each id the
    // same length: 0x2a becomes "00000000002a".
    const std::string id =
        fmt::format("{:0{}x}", call.random.NextBits() >> (64 - 4 * kIdDigits), kIdDigits);
    if (!Clans::Find(call, id)) {
      return id;
    }
  }
}

// An emblem whose layers are elements of the game data, or 0 for a layer that is not drawn.
bool EmblemFits(Call& call, const Ref<ClanEmblem>& emblem) {
  // `FindIndex` answers below zero when nothing matches; id 0 passes without a lookup.
  const auto fits = [](const List<Ref<LibClanEmblemElement>>& elements, std::int32_t id) {
    return id == 0 || elements.FindIndex([&](const Ref<LibClanEmblemElement>& each) {
      return each->id == id;
    }) >= 0;
  };
  const LibClan& rules = Rules(call);
  // The null test comes first, so the layers are read only from an emblem that is there. `Create`
  // and `SetSettings` rely on it when they dereference the emblem afterwards.
  return emblem && fits(rules.emblemBackElements, emblem->back) &&
         fits(rules.emblemMiddleElements, emblem->middle) &&
         fits(rules.emblemFrontElements, emblem->front);
}

// A clan keeps one language: the first that it is given.
List<std::int32_t> OneLanguage(const List<std::int32_t>& languages) {
  // {3, 5} becomes {3}, and an empty list stays empty, as `front` needs at least one element.
  return languages.empty() ? List<std::int32_t>::Empty() : List<std::int32_t>{languages.front()};
}

// The account's own clan, which the request must name.
Clan OwnClan(Call& call, const Account& account, const std::string& clanId) {
  // The clan is looked up by the account, not by the id in the request, so naming another clan
  // fails here instead of giving access to it.
  std::optional<Clan> clan = Clans::FindOf(call, account);
  Require(clan && clan->clanId() == clanId);
  return *std::move(clan);
}

// The account must have a seat in this clan, as the seat is dereferenced. The callers pass a clan
// that came from `OwnClan`.
ClanRoleType RoleIn(Clan& clan, const Account& account) {
  return Clans::Seat(clan, account.userId())->role;
}

// How the clan's list names the member.
std::string SeatName(Call& call, const ClanSeat& seat) {
  // The card's name goes first, then the account's, and the bare user id when neither exists, so a
  // notice can still name someone.
  if (seat.card) {
    return seat.card->name;
  }
  const Account* account = call.FindAccount(seat.userId);
  return account ? std::string(account->name) : std::string(seat.userId);
}

// The clan's news on its chat channel, under the actor's id: each notice is the server's word.
void Tell(Call& call, const Clan& clan, const Account& actor, ChatMessageServiceData notice) {
  call.Notice(clan.clanId(), actor.userId(), notice);
}

// Saves a changed clan and tells all its members, the actor among them.
void Changed(Call& call, const Clan& clan) {
  // Saved before the push, so that a client which reads the clan again on the packet finds the new
  // state.
  Clans::Save(call, clan);
  Clans::PushToMembers(call, clan, TcpPacketType::REFRESH_CLAN);
}

ClanGetMyClanFullInfoRes GetMyClan(Call& call, Account& account, const ClanGetMyClanFullInfoReq&) {
  std::optional<Clan> clan = Clans::FindOf(call, account);
  // Having no clan is a normal answer here, told by the role NONE, and not a failure.
  if (!clan) {
    return {.role = NONE};
  }
  const ClanSeat& seat = *Clans::Seat(*clan, account.userId());
  return {.clanId = clan->clanId(),
          .role = seat.role,
          .joinDate = seat.joinDate,
          .clanFullInfo = Clans::FullInfo(call, *clan, account.userId())};
}

ClanGetClanFullInfoRes GetClan(Call& call, Account& account,
                               const ClanGetClanFullInfoReq& request) {
  std::optional<Clan> clan = Clans::Find(call, request.clanId);
  return {clan ? Clans::FullInfo(call, *clan, account.userId()) : nullptr};
}

ClanSearchRes Search(Call& call, Account&, const ClanSearchReq& request) {
  List<Ref<ClanInfo>> found = List<Ref<ClanInfo>>::Empty();
  // The text is trimmed and lowercased before it is compared, so " Foo " looks for "foo". The
  // search yields only listings; each clan is then loaded by its id, and skipped if it is gone.
  for (const Clans::Listed& listed :
       Clans::Search(call, Text::ToLower(Text::Trim(request.search)), request.minMembers,
                     request.minPoints, request.language, kMostFound)) {
    if (const std::optional<Clan> clan = Clans::Find(call, listed.clanId)) {
      found.push_back(Clans::Info(call, *clan));
    }
  }
  return {std::move(found)};
}

// Clans that would take the player now, drawn at random, those of the player's language first.
ClanGetRandomClansRes GetRandomClans(Call& call, Account& account,
                                     const ClanGetRandomClansReq& request) {
  std::vector<Clans::Listed> open = Clans::Open(call, account.pvp->points, request.language);
  // The shuffle must come before the partition, since the other way round would mix the two
  // language groups again. `std::ranges::partition` need not keep the order within a group, which
  // does no harm to a random one. With 4 clans that speak the language and 30 that do not, the
  // answer holds those 4 first and then 6 others.
  call.random.Shuffle(open);
  std::ranges::partition(open, &Clans::Listed::speaks);
  List<Ref<ClanInfo>> drawn = List<Ref<ClanInfo>>::Empty();
  for (const Clans::Listed& listed : open) {
    if (drawn.count() >= kRecommended) {
      break;
    }
    if (const std::optional<Clan> clan = Clans::Find(call, listed.clanId)) {
      drawn.push_back(Clans::Info(call, *clan));
    }
  }
  return {std::move(drawn)};
}

// Only tells how things stand now and reserves nothing, so `Create` and `SetSettings` check the
// name again.
ClanCheckNameRes CheckName(Call& call, Account&, const ClanCheckNameReq& request) {
  return {Clans::NameFits(Rules(call), request.name) && !Clans::NameTaken(call, request.name)};
}

ClanCreateRes Create(Call& call, Account& account, const ClanCreateReq& request) {
  Require(EmblemFits(call, request.emblem) && Clans::DescriptionFits(request.description));
  const LibCurrency& price = *Rules(call).priceCreate;
  // These refusals stand before the charge, so they cost nothing and the answer shows the balance
  // as it is.
  if (Clans::FindOf(call, account) || !Clans::NameFits(Rules(call), request.name) ||
      Clans::NameTaken(call, request.name)) {
    return {.currency = Wallet::Balance(account, price.type)};
  }
  const CurrencyRes paid = Wallet::Charge(account, price);
  // No `change` means that the price was not taken, so no clan may come into being.
  if (!paid.change) {
    return {.currency = paid.currency};
  }
  Clan clan{.info = Share(ClanInfo{.clanId = NewClanId(call),
                                   .name = request.name,
                                   .description = request.description,
                                   .emblem = Share(*request.emblem),
                                   .languages = OneLanguage(request.languages),
                                   .minPoints = std::clamp(request.minPoints, 0, kMostMinPoints),
                                   .closed = request.closed})};
  // The founder is seated before `Changed`, so that the clan is saved with its owner and the push
  // finds him among the members.
  Clans::Join(call, clan, account, OWNER);
  Changed(call, clan);
  return {.created = true, .clanId = clan.clanId(), .currency = paid.currency};
}

// The owner's. A rename is paid, and waits `changeNameDelayMinutes` after the last; a refused one
// changes nothing, answers null and has the owner's client read the clan again.
Ref<ClanSetSettingsRes> SetSettings(Call& call, Account& account,
                                    const ClanSetSettingsReq& request) {
  Clan clan = OwnClan(call, account, request.clanId);
  Require(ClanRules::EditsClan(RoleIn(clan, account)));
  // A reference into `clan`, so the edits below are what `Changed` saves.
  ClanInfo& info = *clan.info;
  // A request either renames or edits the rest: with `nameChange` set, the other fields are
  // ignored.
  if (request.nameChange) {
    const LibClan& rules = Rules(call);
    // The delay is given in minutes and the dates in milliseconds: a delay of 60 lets the next
    // rename through 3,600,000 ms after the last, that very moment included.
    const bool due =
        call.now >= info.changeNameDate + rules.changeNameDelayMinutes * kMillisecondsPerMinute;
    CurrencyRes paid;
    // The charge is the last operand on purpose: `&&` reaches it only when the delay, the form of
    // the name and its uniqueness have passed, so a refused rename is never paid.
    if (due && Clans::NameFits(rules, request.name) &&
        !Clans::NameTaken(call, request.name, clan.clanId()) &&
        (paid = Wallet::Charge(account, *rules.changeNamePrice)).change) {
      info.name = request.name;
      info.changeNameDate = call.now;
      Changed(call, clan);
      return Share(ClanSetSettingsRes{paid.currency});
    }
    call.Push(account.userId(), TcpPacketType::REFRESH_CLAN);
    return nullptr;
  }
  // Checked only on this path, so a rename need not carry a valid emblem or description.
  Require(EmblemFits(call, request.emblem) && Clans::DescriptionFits(request.description));
  info.description = request.description;
  info.emblem = Share(*request.emblem);
  info.languages = OneLanguage(request.languages);
  info.minPoints = std::clamp(request.minPoints, 0, kMostMinPoints);
  info.closed = request.closed;
  Changed(call, clan);
  return Share(ClanSetSettingsRes{});
}

// What keeps the player out of a clan, told as `limit` or by the end of the wait.
struct Refusal {
  bool refused = false;
  bool limit = false;
  std::int64_t date = 0;
};

// The first reason that applies is the one told: the wait, then a present clan, then room and
// points. With `minPoints` at 1000, a player with 999 is refused and one with 1000 is let in. A
// wait that ends exactly now no longer counts.
Refusal Admission(Call& call, const Account& account, const Clan& clan) {
  if (account.clanJoinWait > call.now) {
    return {.refused = true, .date = account.clanJoinWait};
  }
  if (Clans::FindOf(call, account)) {
    return {.refused = true};
  }
  const bool limit = Clans::IsFull(call, clan) || account.pvp->points < clan.info->minPoints;
  return {.refused = limit, .limit = limit};
}

// Only into an open clan, and only the player himself, as a member.
ClanAddUserRes AddUser(Call& call, Account& account, const ClanAddUserReq& request) {
  Require(request.memberId == account.userId());
  std::optional<Clan> clan = Clans::Find(call, request.clanId);
  // A closed clan is entered through `AskToJoin`, which in turn refuses an open one.
  if (!clan || clan->info->closed) {
    return {};
  }
  if (const Refusal refusal = Admission(call, account, *clan); refusal.refused) {
    return {.date = refusal.date, .limit = refusal.limit};
  }
  Clans::Join(call, *clan, account, MEMBER);
  Changed(call, *clan);
  Tell(call, *clan, account,
       {.service = ChatServiceMessageType::MEMBER_ENTER, .name = account.name});
  return {.added = true};
}

// The request is noted twice, in the clan and in the account, so that either side can find it;
// `RejectRequest` takes it out of both.
ClanRequestRes AskToJoin(Call& call, Account& account, const ClanRequestReq& request) {
  std::optional<Clan> clan = Clans::Find(call, request.clanId);
  if (!clan || !clan->info->closed) {
    return {};
  }
  if (const Refusal refusal = Admission(call, account, *clan); refusal.refused) {
    // This answer has no word for the limit: a full clan or too few points shows as a refusal with
    // date 0.
    return {.date = refusal.date};
  }
  // Asking again adds no second entry and saves nothing, yet is answered as sent.
  if (!clan->requests.Contains(account.userId())) {
    clan->requests.push_back(account.userId());
    account.clanRequests.push_back(clan->clanId());
    Changed(call, *clan);
  }
  return {.sended = true};
}

// Leaving, or excluding a member whose role is below the actor's.
ClanRemoveUserRes RemoveUser(Call& call, Account& account, const ClanRemoveUserReq& request) {
  Clan clan = OwnClan(call, account, request.clanId);
  const ClanSeat* target = Clans::Seat(clan, request.memberId);
  // Roles are compared by their order in the enum, and an equal role is not enough: a DEPUTY
  // cannot exclude another DEPUTY. Leaving oneself skips the comparison.
  if (!target || (target->userId != account.userId() && target->role >= RoleIn(clan, account))) {
    return {};
  }
  const bool excluded = target->userId != account.userId();
  // Whatever is needed from `target` is read before `Leave`, because the pointer leads into the
  // clan that `Leave` changes.
  const std::string name = SeatName(call, *target);
  // Told separately, since the push in `Changed` goes to the clan's members, and this player is
  // about to stop being one.
  call.Push(request.memberId, TcpPacketType::REFRESH_CLAN);
  // The clan is saved and its members told only when `Leave` answers true; the chat notice goes
  // out either way.
  if (Clans::Leave(call, clan, request.memberId)) {
    Changed(call, clan);
  }
  Tell(call, clan, account,
       excluded
           ? ChatMessageServiceData{.service = ChatServiceMessageType::MEMBER_EXCLUDED,
                                    .who = account.name,
                                    .name = name}
           : ChatMessageServiceData{.service = ChatServiceMessageType::MEMBER_LEAVE, .name = name});
  return {.removed = true};
}

// Whether the actor may give the member the role. See `SetRole`.
bool MayGiveRole(Call& call, Clan& clan, const Account& actor, const ClanSeat& member,
                 ClanRoleType role) {
  const ClanRoleType own = RoleIn(clan, actor);
  const bool self = member.userId == actor.userId();
  // Must come before the other rules: the former owner is a MEMBER by now and would fail them.
  // Until the mark is cleared he can give OWNER, to any member or himself, and no other role.
  if (clan.steppedDownOwner == actor.userId()) {
    return role == OWNER;
  }
  // The first half of the handover; the owner can give himself no other role.
  if (own == OWNER && self) {
    return role == MEMBER;
  }
  // Both the new role and the member's present one must be below the actor's. A deputy can make a
  // member MODERATOR, but cannot make a DEPUTY or touch another one; `self` exempts only his own
  // present role, so that he can step down. An owner cannot name a second OWNER directly.
  if (!ClanRules::ChangesRoles(own) || role < MEMBER || role >= own ||
      (member.role >= own && !self)) {
    return false;
  }
  const LibClan& rules = Rules(call);
  // A member who has the role already takes no new place, so a full clan does not refuse him. At
  // least one deputy is allowed: `maxDeputies` of 0 counts as 1.
  return (role != MODERATOR || member.role == MODERATOR ||
          Clans::Count(clan, MODERATOR) < rules.maxModerators) &&
         (role != DEPUTY || member.role == DEPUTY ||
          Clans::Count(clan, DEPUTY) < std::max(rules.maxDeputies, 1));
}

// A DEPUTY or OWNER raises and lowers members below the own role, and a deputy may step down. The
// owner hands the clan over in two calls: first himself to MEMBER, which leaves the clan without
// an owner, then the successor to OWNER. Until an owner is set again, the owner who has just
// stepped down may make one: the successor, or himself again when the second call failed.
ClanSetRoleRes SetRole(Call& call, Account& account, const ClanSetRoleReq& request) {
  Clan clan = OwnClan(call, account, request.clanId);
  ClanSeat* member = Clans::Seat(clan, request.memberId);
  if (!member || !MayGiveRole(call, clan, account, *member, request.role)) {
    return {};
  }
  // Counts as success, but nothing is saved and no notice is sent.
  if (member->role == request.role) {
    return {.setted = true};
  }
  // Must run before the role is overwritten, as the second branch needs the old one. Setting an
  // OWNER ends the handover; lowering the OWNER starts it by noting who stepped down.
  if (request.role == OWNER) {
    clan.steppedDownOwner = {};
  } else if (member->role == OWNER) {
    clan.steppedDownOwner = member->userId;
  }
  member->role = request.role;
  Changed(call, clan);
  Tell(call, clan, account,
       {.service = ChatServiceMessageType::MEMBER_ROLE_CHANGES,
        .who = account.name,
        .name = SeatName(call, *member),
        .role = request.role});
  return {.setted = true};
}

// The account's own clan, in which it answers requests.
Clan LeadersClan(Call& call, const Account& account, const std::string& clanId) {
  Clan clan = OwnClan(call, account, clanId);
  Require(ClanRules::AnswersRequests(RoleIn(clan, account)));
  return clan;
}

ClanAcceptRequestRes AcceptRequest(Call& call, Account& account,
                                   const ClanAcceptRequestReq& request) {
  Clan clan = LeadersClan(call, account, request.clanId);
  // When the clan is full the request stays listed, so it can still be accepted once there is
  // room.
  if (!clan.requests.Contains(request.candidateId) || Clans::IsFull(call, clan)) {
    return {};
  }
  Account* candidate = call.FindAccount(request.candidateId);
  // The request has gone stale, because the account is gone or has found a clan. It is dropped and
  // the clan saved, though the answer is still a refusal.
  if (!candidate || Clans::FindOf(call, *candidate)) {
    clan.requests.Remove(request.candidateId);
    Changed(call, clan);
    return {};
  }
  // `Admission` is not asked here: the wait and the points were judged when the player sent the
  // request.
  Clans::Join(call, clan, *candidate, MEMBER);
  Changed(call, clan);
  Tell(call, clan, account,
       {.service = ChatServiceMessageType::MEMBER_ACCEPTED,
        .who = account.name,
        .name = candidate->name});
  return {.accepted = true};
}

ClanRejectRequestRes RejectRequest(Call& call, Account& account,
                                   const ClanRejectRequestReq& request) {
  Clan clan = LeadersClan(call, account, request.clanId);
  // `Remove` tells whether the candidate was listed; if not, there is nothing to save.
  if (!clan.requests.Remove(request.candidateId)) {
    return {};
  }
  if (Account* candidate = call.FindAccount(request.candidateId)) {
    candidate->clanRequests.Remove(clan.clanId());
  }
  Changed(call, clan);
  return {.holder = true};
}

ClanPremiumGetRes GetPremium(Call&, Account& account, const ClanPremiumGetReq&) {
  return {account.clanPremium};
}

// The channel of the player's clan, whose name begins with "clan_", the clan's id and "_".
std::optional<Clan> ChannelClan(Call& call, const Account& account, const std::string& channel) {
  std::optional<Clan> clan = Clans::FindOf(call, account);
  // The "_" after the id keeps an id from matching a longer one that begins with it. For the id
  // "0123456789ab", any channel that starts with "clan_0123456789ab_" passes, whatever follows.
  if (!clan || !channel.starts_with("clan_" + clan->clanId() + "_")) {
    return std::nullopt;
  }
  return clan;
}

ChatGetDataRes GetChatData(Call& call, Account& account, const ChatGetDataReq& request) {
  const std::optional<Clan> clan = ChannelClan(call, account, request.channel);
  return {clan ? Share(ChatData{clan->hiddenMessages}) : nullptr};
}

// A member hides what they sent, and anybody's battle invitation: the one who joins its room
// withdraws it for the whole clan.
bool MayHide(Call& call, const Account& account, const std::string& channel, std::int32_t id) {
  // Looked up by channel and id together, so a message of another channel is not found under this
  // one.
  const std::vector<Database::Row> rows =
      call.database.Run("SELECT sender, text FROM chat_messages WHERE channel = ? AND id = ?",
                        {channel, std::int64_t{id}});
  if (rows.empty()) {
    return false;
  }
  if (rows[0][0] == std::string_view(account.userId())) {
    return true;
  }
  // Text that cannot be read as a message is no invitation, so it leads to a refusal and does not
  // fail the request.
  try {
    const Ref<ChatMessageData> message = Json::Read<ChatMessageData>(rows[0][1]);
    return message && message->type == ChatMessageType::BATTLE;
  } catch (const std::exception&) {
    return false;
  }
}

ChathideMessageRes HideMessage(Call& call, Account& account, const ChathideMessageReq& request) {
  Require(request.message > 0);
  std::optional<Clan> clan = ChannelClan(call, account, request.channel);
  // `MayHide` stands last, so the database is asked only after the channel and the clan id have
  // both proved to be the player's own.
  if (!clan || clan->clanId() != request.clanId ||
      !MayHide(call, account, std::string(request.channel), request.message)) {
    return {};
  }
  // Hiding a message twice succeeds without a second entry. The members get a chat packet in place
  // of the clan packet, which is why `Changed` is not used.
  if (!clan->hiddenMessages.Contains(request.message)) {
    clan->hiddenMessages.push_back(request.message);
    Clans::Save(call, *clan);
    Clans::PushToMembers(call, *clan, TcpPacketType::REFRESH_CHAT_DATA);
  }
  return {.holder = true};
}

}  // namespace

// The handlers are local to this source, so a new one answers nothing until it is added here.
void AddClanRoutes(Routes& routes) {
  routes.Add<endpoint::ClanGetMyClanFullInfo>(GetMyClan);
  routes.Add<endpoint::ClanGetClanFullInfo>(GetClan);
  routes.Add<endpoint::ClanSearch>(Search);
  routes.Add<endpoint::ClanGetRandomClans>(GetRandomClans);
  routes.Add<endpoint::ClanCheckName>(CheckName);
  routes.Add<endpoint::ClanCreate>(Create);
  routes.Add<endpoint::ClanSetSettings>(SetSettings);
  routes.Add<endpoint::ClanAddUser>(AddUser);
  routes.Add<endpoint::ClanRequest>(AskToJoin);
  routes.Add<endpoint::ClanRemoveUser>(RemoveUser);
  routes.Add<endpoint::ClanSetRole>(SetRole);
  routes.Add<endpoint::ClanAcceptRequest>(AcceptRequest);
  routes.Add<endpoint::ClanRejectRequest>(RejectRequest);
  routes.Add<endpoint::ClanPremiumGet>(GetPremium);
  routes.Add<endpoint::ChatGetData>(GetChatData);
  routes.Add<endpoint::ChatHideMessage>(HideMessage);
}

}  // namespace qx::local
