// Pins the bytes of the battle protocol, the snapshot and the profile save.
#include <gtest/gtest.h>

#include "data/restore/battle_restore_data.h"
#include "data/save/save_data.h"
#include "data/wire/inputs.h"
#include "data/wire/monster_events.h"
#include "data/wire/mp_serializer.h"
#include "data/wire/service_commands.h"
#include "data/wire/tower_events.h"
#include "support/hex.h"

namespace qx {
namespace {

// Checks both directions without needing equality on the records. The first comparison pins the
// layout that is written; the second reads the expected bytes and writes them again, so a field
// the reader loses or misplaces shows up as a difference.
template <class Record>
void ExpectBytes(const Record& record, const std::string& hex) {
  SCOPED_TRACE(TypeName(typeid(Record)));
  EXPECT_EQ(ToHex(MPSerializer::Serialize(record)), hex);
  EXPECT_EQ(ToHex(MPSerializer::Serialize(MPSerializer::Deserialize<Record>(FromHex(hex)))), hex);
}

// Counts the members that the MessagePack format knows for a record.
template <class Record>
std::size_t KeyCount() {
  return serial::MembersOf<serial::MsgPackFormat, Record>().size();
}

TEST(BattleProtocol, Events) {
  using enum MonsterDamageFlags;
  // Records travel as arrays, so a field is known only by its position. The leading c0 is a nil in
  // a slot that none of the five values fills; dropping it would shift every later field. The two
  // flags combine to 3.
  ExpectBytes(MonsterDamageData{5, 1.5f, MAIN | CRIT, 12, true}, "96c005ca3fc00000030cc3");
  // Here the unfilled slot sits in the middle: nine values make an array of ten, with the nil
  // before the 7.
  ExpectBytes(PathObjectCreateData{300, 2, 0.5f, 1, 7, false, true, false, 42},
              "9acd012cca40000000ca3f00000001c007c2c3c22a");
  // The two cell coordinates always take the five-byte int32 form, d2 and four bytes, even for 3
  // and 4. The neighbouring integers use the shortest form.
  ExpectBytes(TowerBuildData{1, 2, {3, 4}, true, 5, false}, "96010292d200000003d200000004c305c2");
  ExpectBytes(BattleWaitMonstersData{true}, "92c0c3");
  ExpectBytes(BattleWaveMulData{1, 1.5f}, "93c0ca3f800000ca3fc00000");
  ExpectBytes(PlayerHealthData{3, false}, "9203c2");
  // 205 is above 127, the largest one-byte integer, so it needs the cc prefix.
  ExpectBytes(NextBossData{205, true}, "92cccdc3");
  ExpectBytes(BattleSyncData{1.5f}, "91ca3fc00000");
}

TEST(BattleProtocol, InputsAndEnvelopes) {
  using MPSerializer::ToPacket;
  using MPSerializer::ToServicePacket;
  ExpectBytes(InputTowerBuildData{}, "90");
  ExpectBytes(InputTowerGradeUpData{12}, "910c");
  ExpectBytes(InputTowerMergeData{5, 300}, "9205cd012c");
  ExpectBytes(PlayerBuffsData{{3, 7}}, "92c0920307");
  // An envelope is a pair of command number and body, with the body packed separately as a binary
  // blob: c4, a length, then the bytes. An empty record is the single byte 90, hence length 1.
  ExpectBytes(ToServicePacket(NServiceCommand::LOOSE, ServiceLooseData{}), "9207c40190");
  ExpectBytes(ToServicePacket(NServiceCommand::TIME_SCALE, ServiceTimeScaleData{5}),
              "9205c40691ca40a00000");
  // The outer 91 is the record with its one member, the next 92 the list of two packets, and each
  // packet is again a pair of number and blob.
  ExpectBytes(PacketsData{{ToPacket(NextWaveData{}), ToPacket(RoomInitResData{})}},
              "9192921bc401909264c40190");
}

TEST(BattleProtocol, LongRecordsKeepTheirLengths) {
  // Since fields are matched by position, an added or removed member changes the array that the
  // other side reads. The length is pinned here in place of a long byte string.
  EXPECT_EQ(KeyCount<PlayerInfoData>(), 19u);
  EXPECT_EQ(KeyCount<BattleWaveData>(), 13u);
  EXPECT_EQ(KeyCount<BattleRestoreData>(), 9u);
  EXPECT_EQ(KeyCount<FieldRestoreData>(), 16u);
  EXPECT_EQ(KeyCount<TowerRestoreData>(), 27u);
  EXPECT_EQ(KeyCount<MonsterRestoreData>(), 26u);
  EXPECT_EQ(KeyCount<BulletRestoreData>(), 15u);
  EXPECT_EQ(KeyCount<PathObjectRestoreData>(), 12u);
}

TEST(Snapshot, KeepsNestedStatesAndTellsNullFromEmpty) {
  // A state inside a state checks that the recursive record survives the round trip, and that the
  // innermost list, never set, comes back null.
  const auto nested = Share(MonsterLogicStateData{.value2 = 4});
  const auto monster = Share(
      MonsterRestoreData{.logicStates = {Share(MonsterLogicStateData{.nestedStates = {nested}})},
                         .poison = List<Ref<MonsterPoisonRestoreData>>::Empty()});
  const BattleRestoreData sent{.player = Share(FieldRestoreData{.monsters = {monster}})};

  const auto received = MPSerializer::Deserialize<BattleRestoreData>(MPSerializer::Serialize(sent));
  // The poison list was sent empty and must not return as null, while the enemy field was never
  // set and must not return as an object.
  const MonsterRestoreData& restored = *received->player->monsters[0];
  EXPECT_EQ(restored.logicStates[0]->nestedStates[0]->value2, 4);
  EXPECT_TRUE(restored.logicStates[0]->nestedStates[0]->nestedStates.isNull());
  EXPECT_FALSE(restored.poison.isNull());
  EXPECT_FALSE(received->enemy);

  EXPECT_EQ(StatisticData().damages.count(), 5);
  // An array of one element ends before the damages. The member then becomes null and does not
  // keep the five entries a new record has, unlike absent keys in JSON.
  EXPECT_TRUE(MPSerializer::Deserialize<StatisticData>(FromHex("9101"))->damages.isNull());
}

TEST(ProfileSave, Records) {
  // Ticks of 100 nanoseconds since the start of year 1: 738,885 days × 864,000,000,000. The value
  // needs the eight-byte form, prefix cf.
  constexpr std::int64_t kNewYear2024 = 638'396'640'000'000'000;
  const auto noTexts = List<String>::Empty();
  const auto noItems = List<Ref<ShopDailyItemSaveData>>::Empty();
  // Eighteen members exceed the 15 that a one-byte array header can hold, so the header is dc and
  // a two-byte length. After the version come 17 nils.
  ExpectBytes(SaveData{.version = 1}, "dc001201c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0");
  // Empty lists are written as 90 and null lists as c0, so this record and the next differ in the
  // opponents' slots.
  ExpectBytes(BattleInfoSaveData{.pvpLastOpponents = noTexts, .coopLastOpponents = noTexts},
              "9e00c000c09090c0c0000000000000");
  ExpectBytes(BattleInfoSaveData{.currentDeckIndex = -1, .pvpStorageDate = kNewYear2024},
              "9effc000c0c0c0c0c000000000cf08dc0a5c9900c00000");
  ExpectBytes(OptionsSaveData{.notifications = MakeRef<NotificationsSettingsSaveData>()},
              "94ca3f800000ca3f800000c293c2c2c2");
  ExpectBytes(TutorialSaveData{}, "9690c0c0c00000");
  ExpectBytes(ValuesSaveData{nullptr, HolidayType::NEW_YEAR, MenuBattleType::COOP_CLAN},
              "93c00202");
  ExpectBytes(AbValueSaveData{ABType::START_BOARD, 3}, "9200ca40400000");
  ExpectBytes(UpdateInfoSaveData{"1.2.3", 5}, "92a5312e322e3305");
  ExpectBytes(FriendsSaveData{noTexts}, "9190");
  ExpectBytes(ShopSaveData{.dailyItems = noItems,
                           .clanItems = noItems,
                           .crystalBuy = List<int>::Empty(),
                           .bonusesData = List<Ref<DailyBonusSaveData>>::Empty()},
              "9990c0c2c09000009090");
  // A null between two offers keeps its place in the list as c0.
  ExpectBytes(OffersSaveData{{12},
                             {Share(OfferDisplayed{5, false, true}), nullptr,
                              Share(OfferDisplayed{7, true, true})}},
              "92910c939305c2c3c09307c3c3");
  // The amount 1 is given before the id 9 but written after it, because the binary order of a
  // currency is type, id, value.
  ExpectBytes(EmotionsShopItemSaveData{MakeCurrency(CurrencyType::EMOJI, 1, 9), nullptr},
              "9293040901c0");
}

}  // namespace
}  // namespace qx
