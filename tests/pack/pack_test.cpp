/*
 * Tests the way from content sources to the packed library, from both ends. Small sources written
 * inline go through merging, text, template and packing steps, which collect their complaints in
 * Findings instead of stopping at the first. The real packed files are loaded for a round trip and
 * as a sound starting point, which the library check tests then spoil in one place per case.
 * Expected messages name the file or record and the key, so a change of wording or of the real
 * content can call for a change here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/battle/library_manager.h"
#include "data/battle/library_records.h"
#include "engine/serial/json_value.h"
#include "engine/text/string_hash.h"
#include "pack/content_packer.h"
#include "pack/library_check.h"
#include "pack/library_sources.h"
#include "pack/template_sources.h"
#include "pack/text_sources.h"
#include "support/packed_content.h"

namespace qx {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

TEST(PackedContentTest, TheLibrarySurvivesReadWriteRead) {
  const std::string packed = ReadPackedFile("library.json");
  const std::string written = LibraryManager::Write(*LibraryManager::Load(packed));
  // The comparison is of whole texts, so the order of members and the form of numbers must survive
  // too, not just the values.
  EXPECT_EQ(written, packed);
  // Counts the top-level members of the written object, so a section added to or dropped from the
  // library changes this number.
  EXPECT_EQ(Json::Value::Parse(written).asObject().size(), 34u);
}

TEST(PackedContentTest, TextsAreFoundByTheHashesOfTheLibrary) {
  const auto library = LibraryManager::Load(ReadPackedFile("library.json"));
  const auto english =
      LibraryManager::LoadLocalization(ReadPackedFile("Localization/English.json"));
  for (const auto& tower : library->towers) {
    // A title is a hash, not a text. A blank result means that the tower's title has no entry in
    // the English file, and the tower's name is printed to find it.
    EXPECT_FALSE(english->GetString(tower->title).isBlank()) << tower->name;
  }
  const auto languages =
      LibraryManager::LoadLanguages(ReadPackedFile("Localization/languages.json"));
  // English has to stay the first entry of the language list.
  EXPECT_EQ(languages->languages[0]->language, kEnglishLanguage);
  EXPECT_FALSE(LibraryManager::LoadNames(ReadPackedFile("Names/names.json"))->names.empty());
}

TEST(LibrarySourcesTest, MergesFilesAndExpandsShorthands) {
  // The second file adds to the first: buildCost may be repeated because the value is the same,
  // lists such as gradeCosts are joined, and battle 2 starts from battle 1, which stands in the
  // other file.
  const std::vector<SourceFile> files = {
      {"a.json", R"({"globals":{"buildCost":5,"gradeCosts":[1],"rarityColors":["#ff0000"]},
          "battles":[{"id":1,"health":3,"title":"#str_a","icon":"#unmade","bosses":[1],
            "waves":[{"spawns":[{"$count":3,"$step":{"time":0.5},"monsterId":7,"time":2}]}]}]})"},
      {"b.json", R"({"globals":{"buildCost":5,"gradeCosts":[2]},
          "battles":[{"$base":1,"id":2,"bosses":[4]}]})"}};
  Findings findings;
  const auto library = MergeLibrarySources(files, {.texts = {"str_a"}}, findings);
  EXPECT_THAT(findings.errors, IsEmpty());
  // An icon without a sprite does not count as an error. It is reported once, at battle 1 where it
  // is written, and not again for battle 2, which is based on it.
  EXPECT_THAT(findings.missingAssets,
              ElementsAre("a.json: battles[0].icon: there is no sprite unmade"));
  EXPECT_THAT(library->globals->gradeCosts.items(), ElementsAre(1, 2));
  EXPECT_EQ(library->globals->rarityColors[0], (Color{1, 0, 0, 1}));
  const LibBattle& derived = *library->GetBattle(2);
  EXPECT_EQ(derived.title, StringHash("str_a"));
  // A list given next to `$base` replaces the inherited one: battle 2 has only boss 4, not 1 and
  // 4, while the title and the waves come from battle 1.
  EXPECT_THAT(derived.bosses.items(), ElementsAre(4));
  // `$count` 3 turns one spawn into three, and `$step` adds 0.5 to the time for each further one:
  // 2, 2.5 and 3. What `$step` does not name, like monsterId 7, is the same in all of them.
  ASSERT_EQ(derived.waves[0]->spawns.count(), 3);
  EXPECT_EQ(derived.waves[0]->spawns[2]->time, 3);
  EXPECT_EQ(derived.waves[0]->spawns[2]->monsterId, 7);
}

TEST(LibrarySourcesTest, ABrokenFileIsNamedWithItsKey) {
  // Each JSON is merged as b.json after an a.json that sets buildCost to 5, which is what the last
  // case contradicts with 6. The misspelt srt_none shows that a title is looked up as a text
  // whatever its prefix.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"towers":[})", "b.json: "},
      {R"({"towers":[{"attack":{"valeu":1}}]})", "b.json: towers[0].attack.valeu is not a member"},
      {R"({"towers":[{"rarity":"EPIC"}]})", "towers[0].rarity"},
      {R"({"towers":[{"title":"#str_none"}]})", "towers[0].title: str_none has no text"},
      {R"({"towers":[{"title":"#srt_none"}]})", "towers[0].title: srt_none has no text"},
      {R"({"towers":[{"id":1,"id":2}]})", "towers[0].id is given twice"},
      {R"({"towers":[null]})", "towers[0] is null"},
      {R"({"towers":[{"$base":9}]})", "towers[0].$base names id 9"},
      {R"({"towers":[{"$count":2,"$step":{"id":1}}]})", "towers[0].$step.id"},
      {R"({"globals":{"buildCost":6}})", "b.json: globals.buildCost already has another value"},
  };
  for (const auto& [json, message] : cases) {
    Findings findings;
    MergeLibrarySources({{"a.json", R"({"globals":{"buildCost":5}})"}, {"b.json", json}}, {},
                        findings);
    // Exactly one error is allowed, so a broken key must not cause follow-up messages.
    EXPECT_THAT(findings.errors, ElementsAre(HasSubstr(message))) << json;
  }
}

TEST(TextSourcesTest, ReadsLinesAndReportsConflicts) {
  Findings findings;
  // The key ends at the first equals sign, so the text of str_a may contain another one. The
  // written `\n` becomes a line break, and the blank and the carriage return at the line's end are
  // dropped. Comments and empty lines still count, which puts str_a at a.txt:3. In b.txt the same
  // text for str_b is accepted, while another text for str_a is reported and the first one stays.
  const auto table = ReadStringTable({{"a.txt", "# note\r\n\r\nstr_a = x = 1\\ny \r\nstr_b = B"},
                                      {"b.txt", "str_b = B\nstr_a = other\nno equals sign"}},
                                     findings);
  EXPECT_EQ(table.GetString("str_a"), "x = 1\ny");
  // The first two keys differ but share a hash. Since texts are looked up by hash alone, one of
  // them would be shown in place of the other.
  CheckHashCollisions({"str_ax3", "str_bxP", "str_a"}, "the text keys", findings);
  // `str_{kind}` is completed later and therefore not looked up, while str_lost on the second line
  // is.
  CheckTemplateTexts({"t.xml", "<A k=\"str_a\" p=\"str_{kind}\"/>\n<B k=\"str_lost\"/>"}, {"str_a"},
                     findings);
  EXPECT_THAT(findings.errors,
              ElementsAre("b.txt:2: str_a already has another text at a.txt:3",
                          "b.txt:3: expected `key = text`", HasSubstr("have the same hash"),
                          "t.xml:2: str_lost has no text in text/en"));
}

TEST(TemplateSourcesTest, FindsTheKeysInsideFilesAndReportsBrokenOnes) {
  Findings findings;
  // A lone Node without a key takes the name of its file, here Single, whereas a Theme gives no
  // key. Inside Templates only the direct children count, so inner is left out.
  const NameSet keys = ReadTemplateKeys(
      {{"a/Single.xml", "<Node/>"},
       {"a/theme.xml", "<Theme/>"},
       {"a/set.xml",
        "<Templates><!-- note --><Node key='A'><Node key='inner'/></Node></Templates>"},
       {"b/set.xml", "<Templates><Node key='B'/>\n<Node key='Single'/>\n<Node/></Templates>"},
       {"b/Broken.xml", "<Node>\n</Edon>"}},
      findings);
  EXPECT_THAT(keys, ElementsAre("A", "B", "Single"));
  // Single clashes across files, since the key taken from a file name shares one space with the
  // written keys. A child of Templates has no file name to fall back on, so the third line is an
  // error. The mismatched closing tag is reported at its own line.
  EXPECT_THAT(findings.errors,
              ElementsAre("b/set.xml:2: another template already has the key Single",
                          HasSubstr("b/set.xml:3: "), HasSubstr("b/Broken.xml:2: ")));
}

TEST(TemplateSourcesTest, EverySoundThatATemplatePlaysIsMade) {
  Findings findings;
  // There is a template hum but no sound of that name, so the two kinds of lookup can be told
  // apart.
  const ContentNames names{.templates = {"ding", "hum"}, .sounds = {"ding", "hum_clip"}};
  // A Sound template plays the sound called like its key unless clip names another: ding is found
  // by its key, hum through hum_clip, and lost not at all.
  CheckTemplateSounds({"s.xml",
                       "<Templates>\n<Sound key='ding'/>\n<Sound key='hum' clip='hum_clip'/>"
                       "\n<Sound key='lost'/>\n</Templates>"},
                      names, findings);
  // Attributes and Sound actions name sound templates rather than sounds, so hum passes here.
  // raritySounds is a list split at blanks, and the double blank yields no extra name. soundToggle
  // is not taken for a sound, the action Show has no clip to check, and a clip starting with `$`
  // is left alone.
  CheckTemplateSounds(
      {"v.xml",
       "<Rect sound='ding' clickSound='' bossMusic='gone' soundToggle='toggle'"
       " raritySounds='ding  hum lost'>\n"
       "<Fx><OnEnableDelayEvent><action node='.' call='Sound' clip='ding'/>"
       "<action node='.' call='Show'/>\n<action node='.' call='Sound' clip='quiet'/>"
       "<action node='.' call='Sound' clip='$lost'/>"
       "</OnEnableDelayEvent></Fx></Rect>"},
      names, findings);
  // Missing sounds count as missing assets, so the list of errors has to stay empty.
  EXPECT_THAT(findings.errors, ElementsAre());
  EXPECT_THAT(findings.missingAssets, ElementsAre("s.xml:4: there is no sound lost",
                                                  "v.xml:1: there is no sound template gone",
                                                  "v.xml:1: there is no sound template lost",
                                                  "v.xml:3: there is no sound template quiet"));
}

TEST(ContentPackerTest, BrokenContentIsNotWrittenAndStrictWantsEveryAsset) {
  const TemporaryFolder folder;
  PackOptions options{.contentDir = folder.path(), .outputDir = folder.path() + "/out"};
  Files::Write(folder.path() + "/library/a.json",
               R"({"buffs":[{"icon":"#made"},{"icon":"#unmade"}]})");
  // Sprites are named by file without their folder, so the two made.svg collide. The same name
  // satisfies the icon `#made`, which leaves unmade as the only missing one.
  Files::Write(folder.path() + "/art/a/made.svg", "");
  Files::Write(folder.path() + "/art/b/made.svg", "");
  const Findings lenient = PackContent(options);
  EXPECT_THAT(lenient.errors, Contains(HasSubstr("art/b/made.svg: another folder")));
  EXPECT_THAT(lenient.errors, Contains("globals is missing"));
  EXPECT_THAT(lenient.missingAssets, ElementsAre(HasSubstr("sprite unmade")));
  // With errors present not even the output folder is created, so a failed run leaves no
  // half-written content.
  EXPECT_FALSE(Files::Exists(options.outputDir));

  options.strict = true;
  // The same folder is packed again. With strict set, the missing sprite moves up among the
  // errors.
  EXPECT_THAT(PackContent(options).errors, Contains(HasSubstr("sprite unmade")));
}

// Hands back the errors alone; missing assets are dropped, so the cases below cannot match on
// them.
std::vector<std::string> ErrorsOf(const LibraryData& library) {
  Findings findings;
  CheckLibrary(library, {}, findings);
  return findings.errors;
}

// Ids like 900 and 901 stand for records that the real library does not have. Some messages carry
// a computed bound: startLevel 1 and maxLevel 99 need 99 - 1 = 98 entries, and two parameters of 0
// fail because their sum must be above 0. A value of 2 with tierStep -1 fails because it sinks to
// 0 after two steps.
TEST(LibraryCheckTest, ABrokenRecordIsNamedWithItsKey) {
  // Each is added to the real library.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"towers":[{"id":1}]})", "tower 1: id belongs to an earlier tower"},
      {R"({"towers":[{"id":900,"name":"Odd","bulletId":901}]})",
       "tower 900 (Odd): bulletId names bullet 901"},
      {R"({"towers":[{"effects":[{"type":"MECH"}]}]})", "specialBulletId names bullet 0"},
      {R"({"towers":[{"bulletId":1,"effects":[{"type":"INFECT"}]}]})", "with a pathObjectId"},
      {R"({"monsters":[{"logics":[{"type":"AURA_SPEEDUP","parameters":[1,1,1,1,0,0]}]}]})",
       "parameters[4] + parameters[5] must be above 0"},
      {R"({"towers":[{"id":900}]})", "tower 900: attack is missing"},
      {R"({"towers":[{"id":900,"startLevel":1,"maxLevel":99}]})", "maxLevel needs 98 entries"},
      {R"({"towers":[{"attack":{"type":"CUSTOM","customValues":[1]}}]})",
       "attack.customValues has 1 entries, but maxTier"},
      {R"({"towers":[{"effects":[{"type":"FIRE","stats":[{}]}]}]})",
       "effects[0].stats has 1 entries, but FIRE needs 2"},
      {R"({"towers":[{"effects":[{"type":"VP_GENERATE","stats":[{},{"value":2,"tierStep":-1}]}]}]})",
       "effects[0].stats[1] must be above 0"},
      {R"({"towers":[{"effects":[{"type":"EVERY_N_SHOT_DMG","stats":[{"value":0.4},{}]}]}]})",
       "stats[0] must be at least 1"},
      {R"({"monsters":[{"logics":[{"type":"RANDOM_LOGIC","nestedLogic":[{"type":"HEAL"}]}]}]})",
       "logics[0].nestedLogic[0].parameters has 0 entries, but HEAL needs 4"},
      {R"({"monsters":[{"logics":[{"parameters":[0]}]}]})", "parameters[0] must be above 0"},
      {R"({"specialCells":[{"cellType":"WIND_CELL","modifiers":[5]}]})", "WIND_CELL needs 2"},
      {R"({"battles":[{"id":900}]})", "battle 900: waves is empty"},
      {R"({"battles":[{"waves":[{"boss":true}]}]})", "waves[0].waitMonsters must be true"},
      {R"({"battles":[{"type":"CLAN_WAR_SIEGE","waves":[{}]}]})", "but the defenders need"},
      {R"({"boards":[{"id":900}]})", "pvpPathPoints must be those of the first board"},
      {R"({"defenders":[{"id":900,"bossId":901}]})", "defender 900: bossId names monster 901"},
  };
  const auto real = LibraryManager::Load(ReadPackedFile("library.json"));
  for (const auto& [json, message] : cases) {
    // The cases only append records, so a copy of the library loaded once is enough for each.
    LibraryData library = *real;
    const auto extra = LibraryManager::Load(json);
    const auto append = [](auto& list, const auto& more) {
      // Appending keeps the real records in front. That is why a second tower 1 is the one blamed,
      // with the id belonging to an earlier tower.
      std::ranges::copy(more, std::back_inserter(list));
    };
    // Only the lists joined here reach the check. A case for another kind of record needs its own
    // line, or its message will never appear.
    append(library.towers, extra->towers);
    append(library.monsters, extra->monsters);
    append(library.specialCells, extra->specialCells);
    append(library.battles, extra->battles);
    append(library.boards, extra->boards);
    append(library.defenders, extra->defenders);
    // A sparse record can break several rules at once, so the message only has to be among the
    // errors.
    EXPECT_THAT(ErrorsOf(library), Contains(HasSubstr(message))) << json;
  }
}

// Each lambda spoils one setting in the real library, and none captures anything, so they fit a
// plain function pointer. Many cases lean on the real content, such as which avatars are unlocked,
// the ids and names of chests and the rank at which towers of a rarity appear. Indices count from
// 0 but ranks from 1: countRank[3] is reported as rank 4.
TEST(LibraryCheckTest, ABrokenSettingIsNamedWithItsKey) {
  const std::pair<void (*)(LibraryData&), const char*> cases[] = {
      {[](LibraryData& data) { data.globals->syncDivide = 0; },
       "globals.syncDivide must be above 0"},
      {[](LibraryData& data) { data.globals->defaultDeck[0] = 900; },
       "defaultDeck names tower 900"},
      {[](LibraryData& data) { data.pvp->mmRankMax.RemoveAt(0); }, "pvp.mmRankMax has"},
      {[](LibraryData& data) { data.pvp->rankRatings[1] = -1; }, "pvp.rankRatings must rise"},
      {[](LibraryData& data) { data.coop->battleId = data.pvp->battleId; }, "a COOP battle"},
      {[](LibraryData& data) { data.coop->chestKeysCost = 0; },
       "coop.chestKeysCost must be above 0"},
      {[](LibraryData& data) { data.bot->minThinkTime = 0; }, "bot.minThinkTime must be above 0"},
      {[](LibraryData& data) { data.bot->coopGens.RemoveAt(0); }, "bot.coopGens has"},
      {[](LibraryData& data) { data.training = nullptr; }, "training is missing"},
      {[](LibraryData& data) { data.globals->defaultAvatar = 18; },
       "defaultAvatar names 18, which is not in unlockedAvatars"},
      {[](LibraryData& data) { data.globals->holidays[0]->end = "soon"; },
       "globals.holidays[0].end must be a cron expression"},
      {[](LibraryData& data) { data.pvp->pointsRewards[1]->points = 0; },
       "pvp.pointsRewards[1].points must rise"},
      {[](LibraryData& data) { data.pvp->pvpPasses.RemoveAt(0); }, "pvp.pvpPasses must begin"},
      {[](LibraryData& data) { data.coop->chest = 900; }, "coop.chest names chest 900"},
      {[](LibraryData& data) { data.chests[0]->goldRank.RemoveAt(0); },
       "chest 1 (wooden): goldRank has"},
      {[](LibraryData& data) { data.chests[0]->flags = 1; }, "flagsPool has 0 entries"},
      {[](LibraryData& data) { data.GetChest(3)->towers[2]->count = 1; },
       "chest 3 (golden): towers[2] gives 1 pieces at rank 1, where no UNIQUE tower is unlocked"},
      {[](LibraryData& data) { data.GetChest(5)->towers[3]->countRank[3] = 1; },
       "chest 5 (royal): towers[3] gives 1 pieces at rank 4, where no LEGENDARY"},
      {[](LibraryData& data) { data.GetChest(2)->fixedTowers = {1, 2, 6}; },
       "chest 2 (silver): towers[2] gives 1 pieces at rank 3, where no UNIQUE"},
      {[](LibraryData& data) { data.GetChest(10)->fixedDefenders = {1}; },
       "chest 10 (clan): defenders[1] gives pieces of RARE defenders, which it has none of"},
      {[](LibraryData& data) { data.shop->shopSlots[0]->items.clear(); },
       "shopSlots[0].items needs a CURRENCY item for rank 1"},
      {[](LibraryData& data) { data.shop->shopSlots[0]->items[0]->price->value = 10; },
       "shopSlots[0].items[0].currency is GOLD at a price"},
      {[](LibraryData& data) { data.shop->shopClans[0]->items[0]->type = ShopItemType::TOWER; },
       "must be CURRENCY or DEFENDER"},
      {[](LibraryData& data) { data.shop->shopCrystals[0]->skuId = 900; }, "skuId names sku 900"},
      {[](LibraryData& data) { data.offers[0]->awards[0]->type = CurrencyType::FLAG; },
       "awards[0].type must be TOWER"},
      {[](LibraryData& data) { data.GetOffer(142)->active = false; },
       "unlock towers at rank 20, but no active offer holds one of them"},
      {[](LibraryData& data) { data.quests->GetQuestWithId(101)->valueId = 0; },
       "quest 101 (first_battle): valueId must be -1"},
      {[](LibraryData& data) { data.quests->GetQuestWithId(1001)->id = 101; },
       "id must be unique across all quest trees"},
      {[](LibraryData& data) { data.quests->adsChestId = 101; }, "adsChestId names root quest 101"},
      {[](LibraryData& data) { data.battlePass->seasons[0]->rewards[2]->points = 0; },
       "season 1 (ember): rewards[2].points must be above 0"},
      {[](LibraryData& data) {
         // Replaces the first daily reward by a tower with the unknown id 900.
         data.dailyRewards->rewards[0] = MakeCurrency(CurrencyType::TOWER, 1, 900);
       },
       "dailyRewards.rewards[0].id names tower 900"},
      {[](LibraryData& data) { std::swap(data.emojis[0], data.emojis[1]); },
       "id must be 1, its place in the list"},
      {[](LibraryData& data) { data.emojiCollections[1]->emojis.push_back(1); },
       "must be in exactly one collection"},
      {[](LibraryData& data) { data.clan->war->stage2Points = 0; },
       "clan.war.stage2Points must be above 0"},
      {[](LibraryData& data) { data.clan->war->duelBattleIds[0] = data.pvp->battleId; },
       "a CLAN_WAR_DUEL battle"},
      {[](LibraryData& data) { data.leagues->leagues.RemoveAt(2); }, "id must be from 1 to"},
      {[](LibraryData& data) { data.ratings[0]->rewards[1]->place = 1; },
       "rewards[1].place must rise"},
      {[](LibraryData& data) {
         // The condition gets a type but no parameters, so it has 0 entries where WAVE_NUM needs
         // 2.
         data.tutorials.push_back(
             Share(LibTutorial{.condition = Share(LibCondition{.type = ConditionType::WAVE_NUM})}));
       },
       "condition.parameters has 0 entries, but WAVE_NUM needs 2"},
  };
  for (const auto& [spoil, message] : cases) {
    // Loaded anew for every case, because the lambdas write through pointers such as globals and
    // pvp. A copy of the library would share those objects and carry the damage into the next
    // case.
    const auto library = LibraryManager::Load(ReadPackedFile("library.json"));
    spoil(*library);
    EXPECT_THAT(ErrorsOf(*library), Contains(HasSubstr(message)));
  }
}

}  // namespace
}  // namespace qx
