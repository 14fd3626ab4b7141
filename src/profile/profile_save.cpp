/*
 * Gathers the profile's components into one SaveData record, packs it with MsgPack and hands the
 * bytes to the REST controller along with the current deck. Save and SaveResult both go through
 * Send, which either passes the save on or answers the callback with false. The record is built
 * from the live profile at the moment of the call, so a change must be in the profile before
 * either of them is called.
 */
#include "data/battle/lib_tower.h"
#include "data/player/deck_profile.h"
#include "data/player/reward_profiles.h"
#include "data/player/tower_info.h"
#include "data/save/save_data.h"
#include "engine/serial/msgpack.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "profile/save_slots.h"

namespace qx::ProfileExtension {
namespace {

using SaveSlots::SaveEach;

// Selected decks are stored as positions in the deck list, which SaveSlots::Save writes out in the
// same order, so an index here points at the same deck in the save.
BattleInfoSaveData BattleInfoOf(const ProfileContext& profile) {
  const auto& decks = profile.decks().decks;
  return {.currentDeckIndex = decks.IndexOf(profile.currentDeck().value),
          .pvpSupportChest = profile.pvpSupportChest().value,
          .pvpLastOpponents = profile.pvpLastOpponents().value,
          .coopLastOpponents = profile.coopLastOpponents().value,
          .coopFireUse = profile.coopFireUse().value,
          .pvpFireUse = profile.pvpFireUse().value,
          .currentClanWarDeckIndex = decks.IndexOf(profile.currentClanWarDeck().value),
          .coopStorageDate = profile.coopStorageDate().value.ticks(),
          .pvpStorageDate = profile.pvpStorageDate().value.ticks(),
          .currentLeaguesDeckIndex = decks.IndexOf(profile.currentLeaguesDeck().value)};
}

ShopSaveData ShopOf(const ProfileContext& profile) {
  return {.dailyItems = SaveEach(profile.shopDailyItems().items),
          .refresh = profile.shopDailyItemsRefresh().value,
          .emotions = Share(EmotionsShopSaveData{profile.emotionsShop().emotions}),
          .clanItems = SaveEach(profile.clanDailyItems().items),
          .clanShopRefresh = profile.clanShopRefresh().value,
          .dailyItemsRefreshDate = profile.shopDailyItemsRefreshDate().value.ticks(),
          .crystalBuy = profile.crystalBuy().value,
          .bonusesData = SaveEach(profile.dailyBonuses().items)};
}

ClanWarSaveData ClanWarOf(const ProfileContext& profile) {
  return {.clanWarIdTrack = profile.clanWarTrack().value,
          .clanIntroShowed = profile.clanWarIntroShowed().value,
          .clanWarIdInfo = profile.clanWarBaseInfo().warId,
          .clanDayIndexInfo = profile.clanWarBaseInfo().warDayIndex};
}

// The server shows it on the player's card.
List<Ref<UserTowerInfo>> CurrentDeckOf(const ProfileContext& profile) {
  auto deck = List<Ref<UserTowerInfo>>::Empty();
  // The library record is read without a check, so each tower of the current deck must have one;
  // loading the decks resets those that hold a tower without it.
  for (const auto& tower : profile.currentDeck().value->towers) {
    deck.push_back(Share(UserTowerInfo{.id = tower->lib->id, .level = tower->level}));
  }
  return deck;
}

}  // namespace

// The profile is not const because saving the quests first reorders their lists of progress.
List<std::uint8_t> EncodeSave(ProfileContext& profile) {
  const TutorialComponent& tutorial = profile.tutorial();
  // The nested records written without field names are filled by position, so their arguments must
  // follow the order of the fields.
  return MsgPack::Write(SaveData{
      .version = VERSION,
      .decks = SaveSlots::Save(profile.decks(), profile.towers()),
      .battleInfo = Share(BattleInfoOf(profile)),
      .quests = SaveSlots::Save(profile.quests()),
      .options = profile.options().value,
      .tutorial = Share(TutorialSaveData{tutorial.completedTutorials, tutorial.pvpBattleNum,
                                         tutorial.coopBattleNum}),
      .shop = Share(ShopOf(profile)),
      .offers = Share(OffersSaveData{profile.offersPurchased().purchased,
                                     profile.offersDisplay().offersToShow}),
      .friends = Share(FriendsSaveData{profile.friendsLinkReq().users}),
      .values = Share(ValuesSaveData{profile.rateUsVersion().value, profile.holiday().value,
                                     profile.menuBattleType().value}),
      .abValues = profile.abValues().values,
      .clanWar = Share(ClanWarOf(profile)),
      .chat = Share(ChatSaveData{profile.chatLastMessageId().value}),
      .updateInfo = Share(UpdateInfoSaveData{profile.updateInfo().version,
                                             profile.updateInfo().battlePassSeason})});
}

namespace {

void Send(Contexts& contexts, bool suspended, Outcome done) {
  if (IsLoaded(contexts.profile) && !suspended) {
    // C++ leaves open which argument is evaluated first; that does not matter here, as the deck
    // list does not depend on the quest lists that EncodeSave reorders.
    RestOf(contexts).SetSaveData(EncodeSave(contexts.profile), CurrentDeckOf(contexts.profile),
                                 std::move(done));
  } else if (done) {
    // A save that is not sent still answers, at once and before Send returns.
    done(false);
  }
}

}  // namespace

void Save(Contexts& contexts, Outcome done) {
  // The number works as a hold: at 0 the save goes out, at 1 or more it is dropped and done gets
  // false.
  Send(contexts, contexts.global.saveEnabled().value >= 1, std::move(done));
}

// Passes over the hold that saveEnabled puts on Save, but still sends nothing until the profile is
// loaded.
void SaveResult(Contexts& contexts, Outcome done) {
  Send(contexts, /*suspended=*/false, std::move(done));
}

}  // namespace qx::ProfileExtension
