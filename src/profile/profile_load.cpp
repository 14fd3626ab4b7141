/*
 * Rebuilds the profile from one server answer that carries two halves: the server's own records
 * and the client's save, packed as MessagePack. `Load` asks for the answer and offers a retry,
 * while `ApplyLoaded` decodes and checks it before the profile is touched. The server half goes
 * first, because the client half builds on it: decks need the towers, and the tutorial counter
 * needs the paid PvP battles. After that, empty shop lists are filled, the quests start, and
 * requests left open by an earlier game are taken up. A save follows only where the load produced
 * something worth keeping.
 */
#include <algorithm>

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/battle/lib_globals.h"
#include "data/meta/lib_offer.h"
#include "data/player/deck_profile.h"
#include "data/rest/profile.h"
#include "data/save/save_data.h"
#include "engine/base/version.h"
#include "engine/math/scalar.h"
#include "engine/serial/msgpack.h"
#include "engine/storage/settings.h"
#include "meta/rewards/quests_extension.h"
#include "meta/shop/shop_extension.h"
#include "platform/ab_extension.h"
#include "platform/analytics_manager.h"
#include "platform/notification_manager.h"
#include "profile/pending_takes.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "profile/save_slots.h"
#include "social/friends/friends_extension.h"
#include "ui/framework/time_utils.h"

namespace qx::ProfileExtension {
namespace {

using TimeUtils::ToDateTime;

// An answer with this `dataVersion` skips the version check.
constexpr char kNoDataVersion[] = "---";
constexpr char kNoUpdateSeen[] = "0.0.0";

// A slot that the save lacks reads as a new record.
template <class Slot>
Slot OrDefault(const Ref<Slot>& slot) {
  // Gives a copy, so callers read fields without a null check, and changes to it do not reach the
  // save.
  return slot ? *slot : Slot{};
}

// Zero ticks mean that no date was stored; the server's present time then stands in.
DateTime StoredDate(std::int64_t ticks) {
  return ticks != 0 ? DateTime(ticks) : TimeUtils::ServerNow();
}

// Throws for an answer that cannot be applied as a whole.
Ref<SaveData> Decode(const SaveGetRes& res) {
  // Lists the records that the loaders below dereference without a check. `clanPremium` is not
  // among them, since it is read through `OrDefault`. A loader that starts to dereference another
  // record needs it added here, or an incomplete answer would fail halfway through a changed
  // profile.
  Check(res.refresh && res.info && res.currency && res.pvp && res.coop && res.battlePass &&
            res.avatars && res.avatarFrames && res.flags && res.boards && res.emojis &&
            res.dailyRewards && res.shop && res.leagues,
        "the profile is incomplete");
  // No data means a new player, who gets an empty save. Data that is there but decodes to nothing
  // is damage and throws instead.
  if (res.data.isNull()) {
    return MakeRef<SaveData>();
  }
  const auto save = MsgPack::Read<SaveData>(res.data.items());
  Check(save != nullptr, "the save is empty");
  return save;
}

// The selected avatar, frame and flag come from `info`, the selected board and emojis from their
// own records.
void LoadCosmetics(ProfileContext& profile, const SaveGetRes& res, const LibraryData& library) {
  profile.ReplaceCurrentAvatar(res.info->avatar);
  profile.ReplaceAvatars(res.avatars->unlocked, res.avatars->news);
  profile.ReplaceCurrentAvatarFrame(res.info->avatarFrame);
  profile.ReplaceAvatarFrames(res.avatarFrames->unlocked, res.avatarFrames->news);
  profile.ReplaceCurrentFlag(res.info->flag);
  profile.ReplaceFlags(res.flags->unlocked, res.flags->news);
  profile.ReplaceCurrentBoard(res.boards->current);
  profile.ReplaceBoards(res.boards->unlocked);
  profile.ReplaceCurrentEmojis(res.emojis->current);
  profile.ReplaceEmojis(res.emojis->unlocked, res.emojis->news);
  UpdateAnimEmoji(profile, library);
}

void LoadPvp(Contexts& contexts, const SavePvp& pvp) {
  ProfileContext& profile = contexts.profile;
  PSetPvpRank(contexts, pvp.rank, pvp.points);
  // Put in directly, without `PSetPvpBestRank`, so that an old record is not announced as a new
  // one.
  profile.ReplacePvpBestRank(pvp.bestRank);
  profile.ReplacePvpBestRankPoints(pvp.bestPoints);
  // Only a start value: `LoadCollection` calls `RefreshCritDamage` once the towers are loaded.
  profile.ReplaceCritDamage(0);
  profile.ReplacePvpWinStreak(pvp.streak);
  PSetPvpWins(profile, pvp.wins);
  PSetPvpDefeats(profile, pvp.defeats);
  profile.ReplacePvpFireBoost(pvp.fire);
  profile.ReplacePvpRewards(pvp.rewards, pvp.rewardsPayed);
  PSetPvpBpPointsTake(profile, pvp.bpPointsTake);
  PSetPvpPass(profile, pvp.pass);
}

void LoadCoop(ProfileContext& profile, const SaveCoop& coop) {
  PSetCoopKeys(profile, coop.keys, /*init=*/true);
  PSetCoopKeysTake(profile, coop.keysTake);
  profile.ReplaceCoopFireBoost(coop.fire);
  PSetCoopBestWave(profile, coop.bestWave);
}

void LoadLeagues(ProfileContext& profile, const SaveLeagues& leagues) {
  PSetLeague(profile, leagues.league, leagues.points);
  // The best league is at least 1: a stored 0 becomes 1, a stored 5 stays 5.
  profile.ReplaceLeagueBest(std::max(leagues.bestLeague, 1));
  profile.ReplaceLeaguesSeasonEndDate(ToDateTime(leagues.seasonEndDate));
  profile.ReplaceLeaguesGrandSeasonEndDate(ToDateTime(leagues.grandSeasonEndDate));
}

void LoadBattlePass(ProfileContext& profile, const SaveBattlePass& pass) {
  PSetBattlePassActive(profile, pass.active, pass.plus);
  // `init` marks the level as loaded and not as reached, so it does not count for the quests as a
  // change.
  PSetBattlePass(profile, pass.level, pass.points, pass.chestLimit, /*init=*/true);
  PSetBattlePassSeason(profile, pass.season);
  profile.ReplaceBattlePassRewards(pass.rewardsFree, pass.rewardsPayed);
  profile.ReplaceBattlePassEndDate(ToDateTime(pass.endDate));
}

void LoadCollection(ProfileContext& profile, const SaveGetRes& res, const LibraryData& library) {
  // `SaveSlots::Load` works on an existing component, so the first load makes an empty one. A
  // repeated load goes into the component that is already there.
  if (!profile.hasTowers()) {
    profile.ReplaceTowers({});
  }
  SaveSlots::Load(profile.towers(), res.towers, library);
  RefreshCritDamage(profile, library);
  if (!profile.hasDefenders()) {
    profile.ReplaceDefenders({});
  }
  SaveSlots::Load(profile.defenders(), res.defenders, library);
}

// Expects an answer that passed `Decode`, hence the unchecked dereferences. `LoadClientHalf`
// relies on the towers and on the PvP wins and defeats set here.
void LoadServerHalf(Contexts& contexts, const SaveGetRes& res, const LibraryData& library) {
  ProfileContext& profile = contexts.profile;
  profile.ReplaceDayRefreshDate(ToDateTime(res.refresh->dayRefresh));
  profile.ReplaceShopRefreshDate(ToDateTime(res.refresh->shopRefresh));
  profile.ReplaceClanShopRefreshDate(ToDateTime(res.refresh->clanShopRefresh));
  profile.ReplaceBattlePassQuestsRefreshDate(ToDateTime(res.refresh->battlePassQuestsRefresh));
  LoadCosmetics(profile, res, library);

  PSetGold(profile, res.currency->gold, /*init=*/true);
  PSetCrystal(profile, res.currency->crystal, /*init=*/true);
  PSetGear(profile, res.currency->gear);
  LoadPvp(contexts, *res.pvp);
  LoadCoop(profile, *res.coop);
  LoadLeagues(profile, *res.leagues);
  LoadBattlePass(profile, *res.battlePass);
  profile.ReplaceFirstBuyBonus(res.shop->firstBuyBonus);
  profile.ReplacePurchaseCount(res.shop->purchaseCount);
  LoadCollection(profile, res, library);

  const DateTime taken = ToDateTime(res.dailyRewards->takeDate);
  profile.ReplaceDailyRewardsTaked(res.dailyRewards->taked);
  // The first date is the start of the day after the take: a take on 5 March at 18:30 gives 6
  // March 00:00, with the exact time kept beside it.
  profile.ReplaceDailyRewardsDates(taken.date().AddDays(1), taken);
  const std::int64_t premiumEnd = OrDefault(res.clanPremium).endDate;
  // An absent record and an end date of 0 both give the empty `DateTime`, and 0 is not converted
  // as if it were a real date.
  profile.ReplaceClanPremium(premiumEnd != 0 ? ToDateTime(premiumEnd) : DateTime());
}

void LoadDecks(ProfileContext& profile, const Ref<DecksSaveData>& saved,
               const LibraryData& library) {
  // Runs only on the first load, and must follow `LoadCollection`, because the fresh decks are
  // filled from the known towers. At least one deck is made even if the library's count is 0,
  // since `LoadBattleInfo` needs one to select. The saved decks are loaded over these.
  if (!profile.hasDecks()) {
    profile.ReplaceDecks({});
    for (int i = 0; i < std::max(library.globals->decksCount, 1); ++i) {
      profile.decks().decks.emplace_back(MakeRef<DeckProfile>())->Reset(KnownTowers(profile));
    }
  }
  SaveSlots::Load(profile.decks(), saved, profile);
}

void LoadBattleInfo(ProfileContext& profile, const BattleInfoSaveData& info) {
  const auto& decks = profile.decks().decks;
  // A saved index may lie outside the present decks: with five decks, 7 selects index 4 and -1
  // selects index 0. An empty list would leave no valid index, so `LoadDecks` has to run before.
  const auto deckAt = [&](int index) { return decks[Clamp(index, 0, decks.count() - 1)]; };
  profile.ReplaceCurrentDeck(deckAt(info.currentDeckIndex));
  profile.ReplaceCurrentClanWarDeck(deckAt(info.currentClanWarDeckIndex));
  profile.ReplaceCurrentLeaguesDeck(deckAt(info.currentLeaguesDeckIndex));
  profile.ReplacePvpSupportChest(info.pvpSupportChest);
  profile.ReplacePvpFireUse(info.pvpFireUse);
  profile.ReplacePvpLastOpponents(Present(info.pvpLastOpponents));
  profile.ReplaceCoopLastOpponents(Present(info.coopLastOpponents));
  profile.ReplaceCoopFireUse(info.coopFireUse);
  profile.ReplacePvpStorageDate(StoredDate(info.pvpStorageDate));
  profile.ReplaceCoopStorageDate(StoredDate(info.coopStorageDate));
}

// Entries that are absent or have no product are dropped and the rest keep their order. If nothing
// is left, `FillEmptyShelves` draws new items.
List<Ref<ShopDailyItemProfile>> LoadItems(const List<Ref<ShopDailyItemSaveData>>& saved) {
  List<Ref<ShopDailyItemProfile>> items;
  for (const auto& item : saved) {
    if (item && item->product) {
      items.push_back(MakeRef<ShopDailyItemProfile>(item));
    }
  }
  return items;
}

List<Ref<DailyBonusProfile>> LoadBonuses(const List<Ref<DailyBonusSaveData>>& saved,
                                         const LibraryData& library) {
  List<Ref<DailyBonusProfile>> bonuses;
  for (const auto& entry : saved) {
    // The record is built first, because only its `lib` shows whether the library entry was found;
    // a bonus without one is dropped.
    if (const auto bonus = MakeRef<DailyBonusProfile>(entry, library); bonus->lib) {
      bonuses.push_back(bonus);
    }
  }
  return bonuses;
}

void LoadShop(ProfileContext& profile, const ShopSaveData& shop, const LibraryData& library) {
  profile.ReplaceShopDailyItems(LoadItems(shop.dailyItems));
  profile.ReplaceClanDailyItems(LoadItems(shop.clanItems));
  profile.ReplaceShopDailyItemsRefresh(shop.refresh);
  profile.ReplaceShopDailyItemsRefreshDate(StoredDate(shop.dailyItemsRefreshDate));
  profile.ReplaceEmotionsShop(Present(OrDefault(shop.emotions).dailyItems));
  profile.ReplaceClanShopRefresh(shop.clanShopRefresh);
  profile.ReplaceCrystalBuy(Present(shop.crystalBuy));
  profile.ReplaceDailyBonuses(LoadBonuses(shop.bonusesData, library));
}

void LoadOffers(ProfileContext& profile, const OffersSaveData& offers, const LibraryData& library) {
  profile.ReplaceOffersPurchased(Present(offers.purchased));
  profile.ReplaceOffersDisplay(Present(offers.offersToShow));
  for (auto& slot : profile.offersDisplay().offersToShow) {
    const auto offer = slot ? library.GetOffer(slot->id) : nullptr;
    if (!offer || !offer->active) {
      // The slot is emptied and not removed, so the other offers keep their places and the number
      // of slots stays the same.
      slot = nullptr;
    }
  }
}

void LoadMarks(ProfileContext& profile, const SaveData& save) {
  // Options exist from here on, even for a save without them; `ApplyLoaded` dereferences them for
  // the notification tags.
  profile.ReplaceOptions(save.options ? save.options : MakeRef<OptionsSaveData>());
  const auto tutorial = OrDefault(save.tutorial);
  // The server's half is loaded first. A PvP battle that it paid counts, also when the game was
  // stopped before its save: the server counts it too, so a first battle begun again as the lesson
  // would be paid as another battle.
  const int paidPvp = profile.pvpWins().value + profile.pvpDefeats().value;
  // Keeps the counts exactly as the save had them, apart from the PvP count that may be raised
  // below.
  profile.ReplaceSavedBattleCounts(tutorial.pvpBattleNum, tutorial.coopBattleNum);
  // The larger PvP count wins: a saved 0 with one paid win gives 1, while a saved 3 with two paid
  // battles stays 3. The coop count is taken as saved.
  profile.ReplaceTutorial(Present(tutorial.completedTutorials),
                          std::max(tutorial.pvpBattleNum, paidPvp), tutorial.coopBattleNum);
  profile.ReplaceFriendsLinkReq(Present(OrDefault(save.friends).userRequests));
  // `OrDefault` would not do here, because a save without this record must start from
  // `kNoUpdateSeen` and not from the type's own default.
  const auto update = save.updateInfo ? *save.updateInfo : UpdateInfoSaveData{kNoUpdateSeen};
  profile.ReplaceUpdateInfo(update.vesion, update.battlePassSeason);
  const auto war = OrDefault(save.clanWar);
  profile.ReplaceClanWarTrack(war.clanWarIdTrack);
  profile.ReplaceClanWarIntroShowed(war.clanIntroShowed);
  profile.ReplaceClanWarBaseInfo(war.clanWarIdInfo, war.clanDayIndexInfo);
  const auto values = OrDefault(save.values);
  profile.ReplaceRateUsVersion(values.rateUsVersion);
  profile.ReplaceHoliday(values.holiday);
  profile.ReplaceMenuBattleType(values.menuBattleType);
  profile.ReplaceChatLastMessageId(OrDefault(save.chat).lastMessageId);
}

// The order carries dependencies: the saved A/B values are in place before `InitAb`, and the decks
// before `LoadBattleInfo` selects among them. For a new player `save` is empty, and the same path
// gives the defaults.
void LoadClientHalf(Contexts& contexts, const SaveData& save, bool newPlayer) {
  ProfileContext& profile = contexts.profile;
  const LibraryData& library = LibraryOf(contexts);
  profile.ReplaceAbValues(Present(save.abValues));
  AbExtension::InitAb(contexts, library, newPlayer);
  LoadDecks(profile, save.decks, library);
  LoadBattleInfo(profile, OrDefault(save.battleInfo));
  LoadShop(profile, OrDefault(save.shop), library);
  LoadOffers(profile, OrDefault(save.offers), library);
  LoadMarks(profile, save);
}

// Serves new players, whose lists are empty, as well as saves whose entries were all dropped while
// loading. Lists that still hold something are left alone.
void FillEmptyShelves(Contexts& contexts) {
  const ProfileContext& profile = contexts.profile;
  if (profile.shopDailyItems().items.empty()) {
    ShopExtension::RefreshShopDailyItems(contexts);
  }
  if (profile.dailyBonuses().items.empty()) {
    ShopExtension::RefreshDailyBonuses(contexts);
  }
  if (profile.clanDailyItems().items.empty()) {
    ShopExtension::RefreshClanDailyItems(contexts);
  }
  if (profile.emotionsShop().emotions.empty()) {
    ShopExtension::RefreshEmotionsShop(contexts);
  }
  // Compares the number of slots, not of offers: a slot emptied by `LoadOffers` still counts, so
  // it does not cause a refresh by itself.
  if (profile.offersDisplay().offersToShow.count() < ShopExtension::kOfferSlots) {
    ShopExtension::RefreshOffers(contexts);
  }
}

// The save stores what is disabled and the tags say what is enabled, so each flag is negated:
// `shopDisable` false sends true for "shop". Missing settings are created first and stay in the
// options.
void TagNotifications(OptionsSaveData& options) {
  if (!options.notifications) {
    options.notifications = MakeRef<NotificationsSettingsSaveData>();
  }
  const auto tag = [](std::string_view key, bool disabled) {
    NotificationManager::Instance().SetTag(key, AnalyticsValue(!disabled).ToString());
  };
  tag("enable", options.notifications->disable);
  tag("shop", options.notifications->shopDisable);
  tag("ratings", options.notifications->ratingsDisable);
}

// Saves the settings at once, so that a key already dealt with does not come back after the game
// is closed.
void ForgetSetting(const std::string& key) {
  Service<Settings>().DeleteKey(key);
  Service<Settings>().Save();
}

// Acts on the links that opened the app before there was a profile. True when it has saved.
bool FollowPendingLinks(Contexts& contexts) {
  const Settings& settings = Service<Settings>();
  if (settings.GetInt(AnalyticsManager::kPromoLinkSetting) != 0) {
    // The key is deleted only in the callback, so a game closed before the answer asks again at
    // its next load.
    RestOf(contexts).PromoWobbetReward(
        [](const auto&) { ForgetSetting(AnalyticsManager::kPromoLinkSetting); });
  }
  if (!settings.HasKey(AnalyticsManager::kFriendLinkSetting)) {
    return false;
  }
  FriendsExtension::AddFriendsLinkRequest(contexts.profile,
                                          settings.GetString(AnalyticsManager::kFriendLinkSetting));
  // The link is forgotten only after a successful save. If the save fails, the key remains and the
  // next load adds the request again.
  Save(contexts, [](bool saved) {
    if (saved) {
      ForgetSetting(AnalyticsManager::kFriendLinkSetting);
    }
  });
  // The save may still be under way, but it was started after both halves were loaded, so
  // `ApplyLoaded` needs no second one.
  return true;
}

// `StoredDate` replaced a zero date with the present time. Unless that is saved, the next load
// would find zero again and start from a later time.
bool LacksStorageDate(const SaveData& save) {
  return save.battleInfo &&
         (save.battleInfo->pvpStorageDate == 0 || save.battleInfo->coopStorageDate == 0);
}

}  // namespace

std::optional<int> ApplyLoaded(Contexts& contexts, const SaveGetRes& answer) {
  // Stands before the decoding, so that a save meant for another version leads to the update and
  // not to the popup for a damaged answer.
  if (answer.dataVersion != kNoDataVersion &&
      RestController::VersionCheck(AppVersion(), answer.dataVersion, /*gte=*/false)) {
    RestController::ForceUpdate();
    return kNeedsUpdate;
  }
  Ref<SaveData> save;
  // Decodes into a local record, so a failure here leaves the profile as it was.
  if (!Guarded("profile load", [&] { save = Decode(answer); })) {
    return std::nullopt;
  }

  const bool newPlayer = answer.data.isNull();
  LoadServerHalf(contexts, answer, LibraryOf(contexts));
  LoadClientHalf(contexts, *save, newPlayer);
  FillEmptyShelves(contexts);
  TagNotifications(*contexts.profile.options().value);
  AnalyticsManager::SetUserProperty("Board", std::to_string(contexts.profile.currentBoard().value));
  QuestsExtension::InitQuests(contexts, save->quests);
  HolidaySystem::Check(contexts);

  PendingTakes::AskAgain(contexts);
  // Must follow `InitQuests`, because an upgrade found complete is counted in the quests.
  CountUpgradeLeft(contexts);
  // The links are followed in any case; the other conditions matter only when that started no
  // save. A new player is saved at once.
  if (!FollowPendingLinks(contexts) && (newPlayer || LacksStorageDate(*save))) {
    Save(contexts);
  }
  return newPlayer ? kNewSave : kLoadedSave;
}

void Load(Contexts& contexts, std::function<void(int code)> done) {
  // `contexts` is captured by reference and must outlive the request. A retry passes the same
  // `done` on, so it is not called for a damaged answer, but it does get `kNeedsUpdate`.
  RestOf(contexts).GetSave([&contexts, done](const Ref<SaveGetRes>& answer) {
    const std::optional<int> code = ApplyLoaded(contexts, *answer);
    if (!code) {
      SharedUI().info->Init([&contexts, done] { Load(contexts, done); },
                            "str_profile_damaged_header", "str_profile_damaged_body", "str_retry");
    } else if (done) {
      done(*code);
    }
  });
}

// The quests are the last of the saved components to be loaded.
bool IsLoaded(const ProfileContext& profile) {
  return profile.hasQuests();
}

}  // namespace qx::ProfileExtension
