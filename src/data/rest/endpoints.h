// Every path of the REST API as a type, for the client and the local server alike:
// `endpoint::ShopBuy::kPath`, `::Request` and `::Response`. The records are only declared here;
// include the feature's header to use them. A call with nothing to tell answers a `CommandRes`,
// because the client takes an empty body for a failure.
#pragma once

#include <string_view>

// Calls `X(name, path, request, response)` for each endpoint.
// clang-format off
#define QX_ENDPOINTS(X) \
  X(GetSettings, "/settings/clientGet", SettingsReq, SettingsRes) \
  X(ConfigsGetVersion, "/configs/version", ConfigsGetVersionReq, ConfigsVersionRes) \
  X(ConfigsGetData, "/configs/get", ConfigsGetDataReq, LibraryData) \
  X(PVantorAuth, "/account/pvantorAuth", PVantorAuthReq, PVantorAuthRes) \
  X(AuthAsUser, "/account/authAsUser", AuthAsUserReq, AuthRes) \
  X(GetValues, "/account/getValues", CheckValuesReq, CheckValuesRes) \
  X(ConfirmRefresh, "/account/confirmRefresh", ConfirmRefreshReq, ConfirmRefreshRes) \
  X(GetSave, "/account/getSave", SaveGetReq, SaveGetRes) \
  X(SetSaveData, "/account/setSaveData", SaveSetDataReq, CommandRes) \
  X(ResetProgress, "/account/resetProgress", ResetProgressReq, CommandRes) \
  X(GetRefreshData, "/account/getRefreshData", GetRefreshDataReq, GetRefreshDataRes) \
  X(TutorialComplete, "/account/tutorialComplete", TutorialCompleteReq, TutorialCompleteRes) \
  X(ChangeName, "/account/changeName", ChangeNameReq, ChangeNameRes) \
  X(GetUserInfo, "/account/getUserInfo", GetUserInfoReq, GetUserInfoRes) \
  X(ChangeGold, "/currency/changeGold", CurrencyChangeReq, CurrencyChangeRes) \
  X(ChangeCrystal, "/currency/changeCrystal", CurrencyChangeReq, CurrencyChangeRes) \
  X(CurrencyAdd, "/currency/add", CurrencyAddReq, CurrencyRes) \
  X(CurrencyMinus, "/currency/minus", CurrencyMinusReq, CurrencyRes) \
  X(CurrencyGet, "/currency/get", CurrencyGetReq, CurrencyGetRes) \
  X(TowerAdd, "/tower/add", TowerAddReq, TowerAddRes) \
  X(TowerUpgrade, "/tower/upgrade", TowerUpgradeReq, TowerUpgradeRes) \
  X(DefenderAdd, "/defender/add", DefenderAddReq, DefenderAddRes) \
  X(DefenderUpgrade, "/defender/upgrade", DefenderUpgradeReq, DefenderUpgradeRes) \
  X(ChestOpen, "/chest/open", ChestOpenReq, ChestOpenRes) \
  X(BattlePassTakeReward, "/battlePass/takeReward", \
    BattlePassTakeRewardReq, BattlePassTakeRewardRes) \
  X(BattlePassTakeInfinityReward, "/battlePass/takeInfinityReward", \
    BattlePassTakeInfinityRewardReq, BattlePassTakeInfinityRewardRes) \
  X(BattlePassActivate, "/battlePass/activate", BattlePassActivateReq, BattlePassActivateRes) \
  X(BattlePassGet, "/battlePass/get", BattlePassGetReq, BattlePassGetRes) \
  X(BattlePassBuyLevel, "/battlePass/buyLevel", BattlePassBuyLevelReq, BattlePassBuyLevelRes) \
  X(BattlePassAddPoints, "/battlePass/addPoints", BattlePassAddPointsReq, BattlePassAddPointsRes) \
  X(DailyRewardsTakeReward, "/dailyRewards/takeReward", \
    DailyRewardsTakeRewardReq, DailyRewardsTakeRewardRes) \
  X(ShopGoldBuy, "/shop/goldBuy", ShopGoldBuyReq, ShopGoldBuyRes) \
  X(ShopChestBuy, "/shop/chestBuy", ShopChestBuyReq, ShopChestBuyRes) \
  X(ShopBuy, "/shop/buy", ShopBuyReq, ShopBuyRes) \
  X(ShopGetOfferAwards, "/shop/getOfferAwards", ShopGetOfferAwardsReq, ShopGetOfferAwardsRes) \
  X(ShopGetFirsBuyBonus, "/shop/getFirstBuyBonus", \
    ShopGetFirstBuyBonusReq, ShopGetFirstBuyBonusRes) \
  X(PaymentTest, "/payments/test", PaymentTestReq, CommandRes) \
  X(PromoCodeActivate, "/promoCode/activate", PromoCodeActivateReq, PromoCodeActivateRes) \
  X(PromoWobbetReward, "/promo/wobbetReward", PromoWobbetRewardReq, PromoWobbetRewardRes) \
  X(InboxGet, "/inbox/get", InboxGetReq, InboxGetRes) \
  X(InboxMarkReaded, "/inbox/markReaded", InboxMarkReadedReq, CommandRes) \
  X(InboxTakeReward, "/inbox/takeReward", InboxRewardTakeReq, InboxRewardTakeRes) \
  X(InboxTakeRewards, "/inbox/takeRewards", InboxRewardsTakeReq, InboxRewardsTakeRes) \
  X(AvatarsSetCurrent, "/avatars/setCurrent", AvatarsSetCurrentReq, CommandRes) \
  X(AvatarFramesSetCurrent, "/avatarFrames/setCurrent", AvatarFramesSetCurrentReq, CommandRes) \
  X(FlagsSetCurrent, "/flags/setCurrent", FlagsSetCurrentReq, CommandRes) \
  X(BoardsSetCurrent, "/boards/setCurrent", BoardsSetCurrentReq, CommandRes) \
  X(BoardsBuy, "/boards/buy", BoardsSetCurrentReq, BoardsBuyRes) \
  X(EmojisSetCurrent, "/emojis/setCurrent", EmojisSetCurrentReq, CommandRes) \
  X(EmojisUnnew, "/emojis/unnew", EmojisUnnewReq, CommandRes) \
  X(PvpBattleStart, "/pvp/battleStart", PvpBattleStartReq, BattleStartRes) \
  X(PvpBattleResult, "/pvp/battleResult", PvpBattleResultReq, PvpBattleResult) \
  X(PvpFireActivate, "/pvp/fireActivate", PvpFireActivateReq, PvpFireActivateRes) \
  X(PvpTakeReward, "/pvp/takeReward", PvpTakeRewardReq, PvpTakeRewardRes) \
  X(PvpSetPoints, "/pvp/setPoints", PvpSetPontsReq, PvpSetPontsRes) \
  X(PvpActivatePass, "/pvp/activatePass", PvpActivatePassReq, PvpActivatePassRes) \
  X(PvpAddBpPointsTake, "/pvp/addBpPointsTake", PvpAddBpPointsTakeReq, PvpAddBpPointsTakeRes) \
  X(CoopBattleStart, "/coop/battleStart", CoopBattleStartReq, BattleStartRes) \
  X(CoopBattleResult, "/coop/battleResult", CoopBattleResultReq, CoopBattleResult) \
  X(CoopResetBattleTry, "/coop/resetBattleTry", CoopResetBattleTryReq, CoopResetBattleTryRes) \
  X(CoopOpenChest, "/coop/openChest", CoopOpenChestReq, CoopOpenChestRes) \
  X(CoopAddKeys, "/coop/addKeys", CoopAddKeysReq, CoopAddKeysRes) \
  X(CoopAddKeysTake, "/coop/addKeysTake", CoopAddKeysTakeReq, CoopAddKeysTakeRes) \
  X(CoopFireActivate, "/coop/fireActivate", CoopFireActivateReq, CoopFireActivateRes) \
  X(LeaguesBattleStart, "/leagues/battleStart", LeaguesBattleStartReq, BattleStartRes) \
  X(LeaguesBattleResult, "/leagues/battleResult", PvpBattleResultReq, LeaguesBattleResult) \
  X(LeaguesLeaderboardGet, "/leagues/leaderboardGet", \
    LeaguesLeaderboardGetReq, LeaguesLeaderboardGetRes) \
  X(LeaguesHallOfFameGet, "/leagues/hallOfFameGetCmd", \
    LeaguesHallOfFameGetReq, LeaguesHallOfFameGetRes) \
  X(RatingsList, "/ratings/list", RatingsListReq, RatingsListRes) \
  X(RatingsGet, "/ratings/get", RatingsGetReq, RatingsGetRes) \
  X(RatingsCheatPeriod, "/ratings/cheatPeriod", RatingsGetReq, CommandRes) \
  X(RatingsCheatUpdate, "/ratings/cheatUpdate", RatingsGetReq, CommandRes) \
  X(ClanAddUser, "/clan/addUser", ClanAddUserReq, ClanAddUserRes) \
  X(ClanRemoveUser, "/clan/removeUser", ClanRemoveUserReq, ClanRemoveUserRes) \
  X(ClanSetRole, "/clan/setRole", ClanSetRoleReq, ClanSetRoleRes) \
  X(ClanCreate, "/clan/create", ClanCreateReq, ClanCreateRes) \
  X(ClanCheckName, "/clan/checkName", ClanCheckNameReq, ClanCheckNameRes) \
  X(ClanRequest, "/clan/request", ClanRequestReq, ClanRequestRes) \
  X(ClanRejectRequest, "/clan/rejectRequest", ClanRejectRequestReq, ClanRejectRequestRes) \
  X(ClanAcceptRequest, "/clan/acceptRequest", ClanAcceptRequestReq, ClanAcceptRequestRes) \
  X(ClanGetClanFullInfo, "/clan/getClanFullInfo", ClanGetClanFullInfoReq, ClanGetClanFullInfoRes) \
  X(ClanGetRandomClans, "/clan/getRandomClans", ClanGetRandomClansReq, ClanGetRandomClansRes) \
  X(ClanSearch, "/clan/search", ClanSearchReq, ClanSearchRes) \
  X(ClanSetSettings, "/clan/setSettings", ClanSetSettingsReq, ClanSetSettingsRes) \
  X(ClanGetMyClanFullInfo, "/clan/getMyClanFullInfo", \
    ClanGetMyClanFullInfoReq, ClanGetMyClanFullInfoRes) \
  X(ClanPremiumActivate, "/clanPremium/activate", ClanPremiumActivateReq, ClanPremiumActivateRes) \
  X(ClanPremiumGet, "/clanPremium/get", ClanPremiumGetReq, ClanPremiumGetRes) \
  X(ChatGetData, "/chat/getData", ChatGetDataReq, ChatGetDataRes) \
  X(ChatHideMessage, "/chat/hideMessage", ChathideMessageReq, ChathideMessageRes) \
  X(ClanWarGetInfo, "/clanWar/getInfo", ClanWarGetInfoReq, ClanWarGetInfoRes) \
  X(ClanWarDuelBattleStart, "/clanWar/duelBattleStart", ClanWarDuelBattleStartReq, BattleStartRes) \
  X(ClanWarDuelBattleResult, "/clanWar/duelBattleResult", \
    ClanWarDuelBattleResultReq, ClanWarDuelBattleResult) \
  X(ClanWarSiegeBattleStart, "/clanWar/siegeBattleStart", \
    ClanWarSiegeBattleStartReq, BattleStartRes) \
  X(ClanWarSiegeBattleResult, "/clanWar/siegeBattleResult", \
    ClanWarSiegeBattleResultReq, ClanWarSiegeBattleResult) \
  X(ClanWarSetDefenders, "/clanWar/setDefenders", ClanWarSetDefendersReq, ClanWarSetDefendersRes) \
  X(ClanWarRemoveDefenders, "/clanWar/removeDefenders", \
    ClanWarRemoveDefendersReq, ClanWarRemoveDefendersRes) \
  X(ClanWarAddPoints, "/clanWar/addPoints", ClanWarAddPointsReq, ClanWarAddPointsRes) \
  X(ClanWarResetFuel, "/clanWar/resetFuel", ClanWarResetFuelReq, ClanWarResetFuelRes) \
  X(ClanWarSiegeTryAttack, "/clanWar/siegeTryAttack", \
    ClanWarSiegeTryAttackReq, ClanWarSiegeTryAttackRes) \
  X(ClanWarSiegeUnattack, "/clanWar/siegeUnattack", \
    ClanWarSiegeUnattackReq, ClanWarSiegeUnattackRes) \
  X(ClanWarRepairByFuel, "/clanWar/repairByFuel", ClanWarRepairByFuelReq, ClanWarRepairByFuelRes) \
  X(ClanWarRepairByGear, "/clanWar/repairByGear", ClanWarRepairByGearReq, ClanWarRepairByGearRes) \
  X(ClanWarActivateBuff, "/clanWar/activateBuff", ClanWarActivateBuffReq, ClanWarActivateBuffRes) \
  X(ClanWarGenDataCheat, "/clanWar/genDataCheat", ClanWarGenDataCheatReq, ClanWarGenDataCheatRes) \
  X(ClanWarDestroyDefenders, "/clanWar/destroyDefenders", \
    ClanWarDestroyDefendersReq, ClanWarDestroyDefendersRes) \
  X(FriendsAdd, "/friends/add", FriendsAddReq, CommandRes) \
  X(FriendsRemove, "/friends/remove", FriendsRemoveReq, CommandRes) \
  X(FriendsInvite, "/friends/invite", FriendsInviteReq, FriendsInviteRes) \
  X(FriendsAcceptInvite, "/friends/acceptInvite", FriendsAcceptInviteReq, CommandRes) \
  X(FriendsRejectInvite, "/friends/rejectInvite", FriendsRejectInviteReq, CommandRes) \
  X(FriendsGetFriends, "/friends/getFriends", FriendsGetFriendsReq, FriendsGetFriendsRes) \
  X(FriendsGetInvites, "/friends/getInvites", FriendsGetInvitesReq, FriendsGetInvitesRes) \
  X(FriendsBattleInvite, "/friends/battleInvite", FriendsBattleInviteReq, FriendsBattleInviteRes) \
  X(FriendsBattleAnswer, "/friends/battleAnswer", FriendsBattleAnswerReq, FriendsBattleAnswerRes)
// clang-format on

namespace qx {

// Turns one row of the list into forward declarations of its two records in `qx` and a struct in
// `qx::endpoint`. Rows may share a record, as many do with CommandRes, because a struct can be
// declared any number of times; an endpoint name must stay unique, because its struct is defined
// here. The `qx::` before Req and Res is needed: in the row PvpBattleResult the response has the
// endpoint's own name, and without the prefix the alias would name the endpoint itself. A misspelt
// record name still compiles here as a new incomplete type, and fails only where its fields are
// needed.
#define QX_DECLARE_ENDPOINT(Name, path, Req, Res)   \
  struct Req;                                       \
  struct Res;                                       \
  namespace endpoint {                              \
  struct Name {                                     \
    static constexpr std::string_view kPath = path; \
    using Request = qx::Req;                        \
    using Response = qx::Res;                       \
  };                                                \
  }
// For example, the row BoardsBuy becomes `endpoint::BoardsBuy` with kPath "/boards/buy", Request
// `qx::BoardsSetCurrentReq` and Response `qx::BoardsBuyRes`. No semicolon follows, because each
// expansion already ends with the brace that closes its namespace. The expansion must stand inside
// `qx`, since the aliases look the records up there. Only the helper macro is undefined
// afterwards: QX_ENDPOINTS stays available, so another file can expand the same rows with its own
// macro of four arguments. A new endpoint needs just a row, and each row but the last must end in
// a backslash.
QX_ENDPOINTS(QX_DECLARE_ENDPOINT)
#undef QX_DECLARE_ENDPOINT

}  // namespace qx
