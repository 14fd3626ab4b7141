// The client of the game's REST server: one operation for each path, and the sequences built on
// them. An operation returns at once. Its callback, which may be empty, runs once the server has
// answered and never for a failure: that is retried through a popup. An answered record is not
// null.
//
//   rest.TowerUpgrade(id, [](const Ref<TowerUpgradeRes>& res) { ... });
#pragma once

#include <memory>

#include "data/rest/endpoints.h"
#include "engine/scene/behaviour.h"

namespace qx {

class RestTransport;
enum class BattleType : std::int32_t;
enum class ClanRoleType : std::int32_t;
enum class EnvType : std::int32_t;
enum class FriendBattleAnswerType : std::int32_t;
enum class InboxItemType : std::int32_t;
struct AuthorizeResult;
struct ChatData;
struct ClanEmblem;
struct Contexts;
struct HttpTransfer;
struct InboxItem;
struct InitResult;
struct LibCurrency;
struct LibPhotonServer;
struct LibServer;
struct PaymentParameters;
struct PlayerInfo;
struct RatingItem;
struct RefreshData;
struct RestCall;
struct UserTowerInfo;

class RestController : public Behaviour {
 public:
  template <class... Args>
  using Callback = std::function<void(Args...)>;
  template <class Response>
  using Answer = Callback<const Ref<Response>&>;
  // Reads a decrypted answer, and gives what is to be done with it. Throws for a bad one.
  using Decoder = std::function<Action(const Bytes& answer)>;
  // Ends a call that the server refused; `told` says whether the player has heard why already, as
  // of a full disk, so that the caller adds no word of its own that would contradict it.
  using Refusal = Callback<bool /*told*/>;
  // What an operation that hands on its answer reads it with; defined in `rest_post.h`.
  template <class Endpoint>
  static Decoder DataDecoder(Answer<typename Endpoint::Response> done);

  static constexpr char kNoSession[] = "---";

  RestController();
  ~RestController() override;

  // Comes before any request.
  void Init(Contexts& contexts);

  EnvType Env() const;
  // Those in flight, for the loading screen.
  List<Ref<HttpTransfer>> Requests() const;
  bool isSignedIn() const { return Session != kNoSession; }
  // While the profile is being fetched, whatever the client saves in the meantime is replaced by
  // the older save that the answer brings.
  bool isLoadingSave() const;

  // Start-up. Each ends only when the player may go on.
  Routine InitServerConfig();
  // Asks for the list once more and takes the whole of it, as after a server's restart: the
  // chosen server's new addresses, with the push channel moved to its new port, the regions, the
  // chat host, to which a running chat moves, and the store. Without an answer all stay as they
  // were.
  Routine RefreshServerList();
  // Ends when the client may go on: past maintenance with `techWork`, and past an outdated
  // version with `update`.
  Routine CheckSettings(bool update, bool techWork, Action done = {});
  // The same, calling back; a popup in the way asks again from its button.
  void TryCheckSettings(bool update, bool techWork, Action done);
  // Sets the global library, from the cache when that is current.
  Routine InitConfigs();
  Routine LoadServerLibrary();
  // Maintenance, version and ban, and the refreshes that the server has ordered.
  Routine CheckValues(Action done = {});
  // Saves a refresh that has been carried out, and confirms it unless the save was refused.
  void SaveAndConfirmRefresh(Action done = {});

  // Sign-in. Without an access token `id` the publisher's SDK is asked for one.
  Routine PVantorAuth(bool relog = false, String id = {});
  // The same, and then `action`.
  Routine PVantorAuth(Action action, String id);
  Routine AuthAsUser(String userId);
  // Switches the account, and ends in the main menu. It outlives whoever starts it.
  Routine Relogin(String id = {});
  // Signs out. Requests that are still under way are dropped.
  void ResetUser();

  // These fetch, and store what they get in the contexts.
  Routine InboxGetAsync(Action done = {});
  Routine FriendsGetFriendsAsync(Action done = {});
  Routine FriendsGetInvitesAsync(Action done = {});
  // With `cw`, a player who has just joined also gets the clan's war.
  Routine ClanGetMyClanFullInfoAsync(bool cw, Action done = {});
  Routine ClanWarGetInfoAsync(Action done = {});
  Routine ChatGetDataAsync(Action done = {});

  // With `gte`, whether the dotted version `c` is at least `n`; without, whether it is below. A
  // missing part is 0. A part that is no number makes it false either way.
  static bool VersionCheck(std::string_view c, std::string_view n, bool gte);
  // The popup that leads to the store. Without an action there is no way past it.
  static void ForceUpdate();
  static void ForceUpdate(Action action);
  static void GoToStor();
  static void AppReview();
  static void CheckForUpdate(Action action);
  // Calls back on the main thread, with null when no link could be made.
  void GenerateInviteLink(Callback<const String&> done);
  // For developers: posts the same request, with the same id, at every call.
  void DuplicateRequest();

  // Account and profile
  void GetSettings(Answer<SettingsRes> done = {});
  void GetValues(Answer<CheckValuesRes> done = {});
  void ConfirmRefresh(Callback<bool> done = {});
  void GetSave(Answer<SaveGetRes> done = {});
  // A save that a newer one has overtaken is not sent again, and shares that one's outcome.
  void SetSaveData(List<std::uint8_t> data, List<Ref<UserTowerInfo>> deck,
                   Callback<bool> done = {});
  // `refused` runs instead when the server takes no cheats.
  void ResetProgress(Action done = {}, Action refused = {});
  void GetRefreshData(Answer<RefreshData> done = {});
  void TutorialComplete(Action done = {});
  void ChangeName(String name, Callback<bool> done = {});
  void GetUserInfo(String getUserId, Answer<GetUserInfoRes> done = {});

  // Currencies and collection
  // These tell whether the balance changed, and the new total.
  void ChangeGold(int delta, String source, Callback<bool, int> done = {});
  void ChangeCrystal(int delta, String source, Callback<bool, int> done = {});
  void CurrencyMinus(Ref<LibCurrency> currency, String source,
                     Callback<bool, const Ref<LibCurrency>&> done = {});
  void CurrencyAdd(Ref<LibCurrency> currency, String source, bool test,
                   Answer<CurrencyRes> done = {});
  void CurrencyGet(Answer<CurrencyGetRes> done = {});
  void TowerAdd(int towerId, int count, String source, Answer<TowerAddRes> done = {});
  void TowerUpgrade(int towerId, Answer<TowerUpgradeRes> done = {});
  void DefenderAdd(int defenderId, int count, String source, Answer<DefenderAddRes> done = {});
  void DefenderUpgrade(int defenderId, Answer<DefenderUpgradeRes> done = {});

  // Chests, battle pass and daily rewards
  void ChestOpen(Ref<LibCurrency> price, int chestId, int count, bool test,
                 Answer<ChestOpenRes> done = {});
  void BattlePassTakeReward(int season, bool free, int index, bool test,
                            Answer<BattlePassTakeRewardRes> done = {});
  void BattlePassTakeInfinityReward(int season, int count,
                                    Answer<BattlePassTakeInfinityRewardRes> done = {});
  void BattlePassActivate(Answer<BattlePassActivateRes> done = {});
  void BattlePassGet(Answer<BattlePassGetRes> done = {});
  void BattlePassBuyLevel(Answer<BattlePassBuyLevelRes> done = {});
  void BattlePassAddPoints(int points, Answer<BattlePassAddPointsRes> done = {});
  void DailyRewardsTakeReward(int index, bool test, Answer<DailyRewardsTakeRewardRes> done = {});

  // Shop and promotions
  void ShopGoldBuy(int id, Answer<ShopGoldBuyRes> done = {});
  void ShopChestBuy(int id, bool test, Answer<ShopChestBuyRes> done = {});
  void ShopBuy(Ref<LibCurrency> price, Ref<LibCurrency> product, bool test,
               Answer<ShopBuyRes> done = {});
  void ShopGetOfferAwards(int offerId, Callback<const List<Ref<CurrencyRes>>&> done = {});
  void ShopGetFirsBuyBonus(Answer<ShopGetFirstBuyBonusRes> done = {});
  // The store's confirmation of an order: `done` once it is credited, `refused` when the server
  // will not credit it, so that the store does not wait for good.
  void PaymentTest(Ref<PaymentParameters> parameters, Action done, Refusal refused);
  void PromoCodeActivate(String promocode, Answer<PromoCodeActivateRes> done = {});
  void PromoWobbetReward(Answer<PromoWobbetRewardRes> done = {});

  // Inbox
  void InboxGet(Callback<const List<Ref<InboxItem>>&> done = {});
  void InboxMarkReaded(String id, Action done = {});
  void InboxTakeReward(String id, InboxItemType type, bool test,
                       Answer<InboxRewardTakeRes> done = {});
  void InboxTakeRewards(String id, InboxItemType type, bool test,
                        Answer<InboxRewardsTakeRes> done = {});

  // Cosmetics
  void AvatarsSetCurrent(int avatarId, Action done = {});
  void AvatarFramesSetCurrent(int avatarFrameId, Action done = {});
  void FlagsSetCurrent(int flagId, Action done = {});
  void BoardsSetCurrent(int boardId, Action done = {});
  void BoardsBuy(int boardId, Answer<BoardsBuyRes> done = {});
  void EmojisSetCurrent(List<int> emojis, Action done = {});
  void EmojisUnnew(int emojiId, Action done = {});

  // PvP and co-op
  void PvpBattleStart(const PlayerInfo& u1, const PlayerInfo& u2, bool friend_, bool noReward,
                      Answer<BattleStartRes> done = {});
  void PvpBattleResult(String battleId, Answer<qx::PvpBattleResult> done = {},
                       Refusal refused = {});
  void PvpFireActivate(Callback<bool> done = {});
  void PvpTakeReward(int index, bool payed, bool test, Answer<PvpTakeRewardRes> done = {});
  void PvpSetPoints(int points, Answer<PvpSetPontsRes> done = {});
  void PvpActivatePass(int pass, Answer<PvpActivatePassRes> done = {});
  void PvpAddBpPointsTake(int count, Callback<int> done = {});
  void CoopBattleStart(const PlayerInfo& u1, const PlayerInfo& u2, bool friend_,
                       Answer<BattleStartRes> done = {});
  void CoopBattleResult(String battleId, Answer<qx::CoopBattleResult> done = {},
                        Refusal refused = {});
  void CoopResetBattleTry(Callback<int> done = {});
  void CoopOpenChest(bool all, bool test, Answer<CoopOpenChestRes> done = {});
  void CoopAddKeys(int count, Callback<int> done = {});
  void CoopAddKeysTake(int count, Callback<int> done = {});
  void CoopFireActivate(Callback<bool> done = {});

  // Leagues and ratings
  void LeaguesBattleStart(const PlayerInfo& u1, const PlayerInfo& u2, bool friend_, bool noReward,
                          Answer<BattleStartRes> done = {});
  void LeaguesBattleResult(String battleId, Answer<qx::LeaguesBattleResult> done = {},
                           Refusal refused = {});
  void LeaguesLeaderboardGet(bool grand, Answer<LeaguesLeaderboardGetRes> done = {});
  void LeaguesHallOfFameGet(Answer<LeaguesHallOfFameGetRes> done = {});
  void RatingsList(Callback<const List<Ref<RatingItem>>&> done = {});
  void RatingsGet(int ratingId, Answer<RatingsGetRes> done = {});
  void RatingsCheatPeriod(Action done = {});
  void RatingsCheatUpdate(Action done = {});

  // Clans
  // These three announce a change in the clan's chat.
  void ClanAddUser(String clanId, String memberId, String memberName, ClanRoleType role,
                   Answer<ClanAddUserRes> done = {});
  void ClanRemoveUser(String clanId, String memberId, String memberName,
                      Answer<ClanRemoveUserRes> done = {});
  void ClanAcceptRequest(String clanId, String candidateId, String candidateName, String who,
                         Answer<ClanAcceptRequestRes> done = {});
  void ClanSetRole(String clanId, String memberId, ClanRoleType role,
                   Answer<ClanSetRoleRes> done = {});
  void ClanCreate(String name, String description, Ref<ClanEmblem> emblem, List<int> languages,
                  int minPoints, bool closed, Answer<ClanCreateRes> done = {});
  void ClanCheckName(String name, Answer<ClanCheckNameRes> done = {});
  void ClanRequest(String clanId, Answer<ClanRequestRes> done = {});
  void ClanRejectRequest(String clanId, String candidateId, Answer<ClanRejectRequestRes> done = {});
  // `created`: the clan has just been made, so an answer without it is a bad one and is asked
  // again; otherwise the clan may be gone.
  void ClanGetClanFullInfo(String clanId, Answer<ClanGetClanFullInfoRes> done = {},
                           bool created = false);
  void ClanGetRandomClans(Answer<ClanGetRandomClansRes> done = {});
  void ClanSearch(String search, Answer<ClanSearchRes> done = {});
  void ClanSearch(String search, int language, int minMembers, int minPoints,
                  Answer<ClanSearchRes> done = {});
  void ClanSetSettings(String clanId, String name, bool nameChange, String description,
                       Ref<ClanEmblem> emblem, List<int> languages, int minPoints, bool closed,
                       Answer<ClanSetSettingsRes> done = {});
  void ClanGetMyClanFullInfo(Answer<ClanGetMyClanFullInfoRes> done = {});
  void ClanPremiumActivate(Answer<ClanPremiumActivateRes> done = {});
  void ClanPremiumGet(Answer<ClanPremiumGetRes> done = {});
  // Without a clan these two send nothing and never call back.
  void ChatGetData(Answer<ChatData> done = {});
  void ChatHideMessage(int message, Answer<ChathideMessageRes> done = {});

  // Clan wars
  void ClanWarGetInfo(String clanId, Answer<ClanWarGetInfoRes> done = {});
  void ClanWarDuelBattleStart(const PlayerInfo& a, const PlayerInfo& b,
                              Answer<BattleStartRes> done = {});
  void ClanWarDuelBattleResult(String battleId, Answer<qx::ClanWarDuelBattleResult> done = {},
                               Refusal refused = {});
  void ClanWarSiegeBattleStart(const PlayerInfo& user, Answer<BattleStartRes> done = {});
  void ClanWarSiegeBattleResult(String battleId, Answer<qx::ClanWarSiegeBattleResult> done = {},
                                Refusal refused = {});
  void ClanWarRemoveDefenders(int index, Answer<ClanWarRemoveDefendersRes> done = {});
  void ClanWarResetFuel(Answer<ClanWarResetFuelRes> done = {});
  void ClanWarSiegeUnattack(String attackedClanId, Answer<ClanWarSiegeUnattackRes> done = {});
  void ClanWarRepairByFuel(String clanId, Answer<ClanWarRepairByFuelRes> done = {});
  void ClanWarRepairByGear(String clanId, Answer<ClanWarRepairByGearRes> done = {});
  void ClanWarActivateBuff(int buffId, int hours, Answer<ClanWarActivateBuffRes> done = {});
  void ClanWarGenDataCheat(Answer<ClanWarGenDataCheatRes> done = {});
  void ClanWarDestroyDefenders(Answer<ClanWarDestroyDefendersRes> done = {});
  // Without a clan these three call back at once with null; so does other than five ids.
  void ClanWarSetDefenders(List<int> defenderIds, Answer<ClanWarSetDefendersRes> done = {});
  void ClanWarAddPoints(int points, Answer<ClanWarAddPointsRes> done = {});
  void ClanWarSiegeTryAttack(String attackedClanId, Answer<ClanWarSiegeTryAttackRes> done = {});

  // Friends
  void FriendsAdd(String friendId, Action done = {});
  void FriendsRemove(String friendId, Action done = {});
  void FriendsInvite(String friendId, Answer<FriendsInviteRes> done = {});
  void FriendsAcceptInvite(String friendId, Action done = {});
  void FriendsRejectInvite(String friendId, Action done = {});
  void FriendsGetFriends(Answer<FriendsGetFriendsRes> done = {});
  void FriendsGetInvites(Answer<FriendsGetInvitesRes> done = {});
  void FriendsBattleInvite(String friendId, BattleType battleType, String roomId,
                           Answer<FriendsBattleInviteRes> done = {});
  void FriendsBattleAnswer(String friendId, FriendBattleAnswerType answer,
                           Answer<FriendsBattleAnswerRes> done = {});

  Ref<LibServer> Server;
  List<Ref<LibPhotonServer>> PhotonServers;
  String ChatHost;
  String StoreUrl;
  String AccountId = "";
  String UserId = "";
  String Name;
  String Session = kNoSession;
  bool IsGuest = false;
  int Offset = 0;  // the player's time zone as the server keeps it, in whole hours

 protected:
  void OnCreate() override;

 private:
  // The shared form of all operations, defined in `rest_post.h`. `PostUnread` ignores the body.
  template <class Endpoint>
  void Post(typename Endpoint::Request request, Decoder decode, Refusal refused = {});
  template <class Endpoint>
  void PostData(typename Endpoint::Request request, Answer<typename Endpoint::Response> done);
  template <class Endpoint>
  void PostUnread(typename Endpoint::Request request, Action done, Refusal refused = {});
  template <class Request>
  std::string Encode(Request& request);

  // Signs in through the publisher's SDK unless a token is given, then with the server.
  Routine PVantorAuthInternal(bool relog, String id);
  Routine AskSdkForToken(bool relog, String& token);
  void TakeLogin(const AuthRes& login);
  void SdkInitializeHandler(const InitResult& result);
  void AuthorizeResultHandler(const AuthorizeResult& result);
  static bool IsOutdated(const String& minVersion);
  void TryCheck(Action done);
  void CarryOutRefresh(const CheckValuesRes& orders, Action done);
  void ForceDisconnect();
  void ForceConnect();
  Routine SwitchAccount(String id);
  Routine FetchSocialData();
  void StoreOwnClan(const ClanGetMyClanFullInfoRes& clan, bool clanWar);

  String currentClanId() const;

  Contexts* _contexts = nullptr;
  std::unique_ptr<RestTransport> _transport;
  int _requestId = 1;
  bool _pvantorInited = false;
  Callback<const AuthorizeResult&> _authorizeAction;
  RoutineHandle _relogin;
  Ref<RestCall> _testRequest;
};

}  // namespace qx
