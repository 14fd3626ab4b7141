/*
 * Drives the battle's interface from both ends. Tests write to the progress and global contexts,
 * as news from the server would, let a few frames pass and read the labels, images and buttons; or
 * they tap, and read the records that the client would send. The fixture catches those records in
 * a list in place of a server, so nothing answers, and a test makes each change of state itself.
 */
#include "battle/core/board.h"
#include "battle/core/tower_operations.h"
#include "battle/net/client_battle_test.h"
#include "battle/view/hud/battle_hud_ui.h"
#include "battle/view/hud/battle_player_info.h"
#include "battle/view/hud/battle_ui.h"
#include "battle/view/hud/siege_views.h"
#include "core/global_extension.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_monster.h"
#include "data/battle/lib_tower.h"
#include "data/meta/lib_cosmetics.h"
#include "data/player/battle_side.h"
#include "data/player/player_info.h"
#include "data/player/tower_profile.h"
#include "data/rest/clan_emblem.h"
#include "data/rest/pvp.h"
#include "data/wire/inputs.h"
#include "data/wire/mp_serializer.h"
#include "data/wire/packets.h"
#include "data/wire/room_control.h"
#include "data/wire/service_commands.h"
#include "debug/battle_cheats_panel.h"
#include "engine/text/string_hash.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "meta/collection/stat_parameter_item.h"
#include "platform/asset_manager.h"
#include "platform/sprites_asset.h"
#include "ui/framework/emoji_animation.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/sound_manager.h"
#include "ui/framework/status_views.h"

namespace qx {
namespace {

constexpr int kPvpBattleId = 1;
constexpr int kCoopBattleId = 2;
// No monster of the game data has it.
constexpr int kUnknownMonster = 60000;
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

class BattleHudTest : public ClientBattleTest {
 protected:
  void SetUp() override {
    ClientBattleTest::SetUp();
    // Set after the base set-up, so that this sink is the one in place when the battle starts. It
    // takes over the bytes of each record and notes its command.
    contexts().network.eventSink = [this](std::uint8_t command, Bytes record) {
      commands.emplace_back(static_cast<NCommand>(command), std::move(record));
    };
  }
  // The state is moved from WAIT to BATTLE by hand, since no server starts the battle, and the
  // sign of waiting is taken away so that it does not cover the interface. What was sent on the
  // way in is cleared, so a test counts only its own records.
  void Enter(int battleId) {
    StartBattle(battleId);
    AwaitState(GameState::WAIT);
    Await([] { return global().loading().value == LoadingState::NONE; });
    global().ReplaceGameState(GameState::BATTLE);
    GlobalExtension::SetWaiting(global(), WaitingSource::BATTLE, false);
    commands.clear();
    Frames();
  }
  void Frames(int count = 2) {
    Await([&] { return count-- == 0; });
  }
  // A wait of 0: the node must be there already, so a test lets frames pass or waits before it
  // looks.
  Node& Find(std::string_view query) { return driver().Until(query, 0); }
  template <class T>
  T& Find(std::string_view query) {
    return driver().Until(query, 0).Require<T>();
  }
  bool Shows(std::string_view query) { return !driver().FindAll(query).empty(); }
  std::string TextOf(std::string_view query) { return std::string(Find<Label>(query).text()); }
  // The records of that command that went to the server.
  template <class Record>
  std::vector<Record> Sent() const {
    // Keeps the order of sending and clears nothing. A second call in the same battle returns the
    // earlier records again, so the expected counts add up from Enter on.
    std::vector<Record> records;
    for (const auto& [command, bytes] : commands) {
      if (command == Record::kCommand) {
        records.push_back(*MPSerializer::Deserialize<Record>(bytes));
      }
    }
    return records;
  }
  // Id and cell are fixed, so this is good for one tower in a battle.
  GameEntity& BuildTower() {
    const auto& deck = contexts().progress.deckProgressPlayer().towers;
    return ProgressExtension::BuildTowerBase(contexts(), 900, {0, 0}, *deck[0], 0, true);
  }

  std::vector<std::pair<NCommand, Bytes>> commands;
};

TEST_F(BattleHudTest, EachDeckTowerHasAGradeButtonAndTheEnemysDeckReadsBackwards) {
  Enter(kPvpBattleId);
  const auto& player = contexts().progress.deckProgressPlayer().towers;
  const Node& buttons = Find("towerPowerUpButtons");
  ASSERT_EQ(buttons.childCount(), player.count());
  for (int i = 0; i < player.count(); ++i) {
    // The names count from 1, the deck from 0.
    EXPECT_EQ(buttons.child(i).name(), "TowerPowerUpButton" + std::to_string(i + 1));
  }
  const auto& enemy = contexts().progress.deckProgressEnemy().towers;
  const Node& views = Find("enemyTowerViews");
  ASSERT_EQ(views.childCount(), enemy.count());
  EXPECT_EQ(views.child(0).Find("towerIcon")->Require<Image>().sprite(),
            SpritesAsset::GetSprite(enemy.back()->libTower->icon));
}

TEST_F(BattleHudTest, AnEnemyTowerOpensItsInfoWithTheGradeThatTheEnemyHasReached) {
  Enter(kPvpBattleId);
  ProgressContext& progress = contexts().progress;
  const auto& enemy = progress.deckProgressEnemy().towers;
  // The grade sits on the progress entity of the tower's kind, found by the id that the deck entry
  // holds. It is set before the popup opens, which reads it then.
  ContextsExtensions::GetEntityWithId(progress, enemy.back()->entityID)->ReplaceGrade(2);
  Frames();
  // The first view shows the last tower of the enemy's deck.
  Find("enemyTowerViews").child(0).Require<Button>().onClick.Emit();
  Frames(10);
  Node& popup = Find("towerInfoPopup");
  EXPECT_EQ(popup.Find("titleText")->Require<LocalizationText>().Component().text(),
            Localize(enemy.back()->libTower->title));
  const LibTower& tower = *enemy.back()->libTower;
  // The last but one argument is the grade. The check that 0 and 2 give different attacks guards
  // the test itself: if they were equal, there would be no gain to show in green.
  const float base = tower.attack->ForTower(tower.startLevel, tower.startLevel, 0, 0);
  const float graded = tower.attack->ForTower(tower.startLevel, tower.startLevel, 2, 0);
  ASSERT_NE(base, graded);
  bool shown = false;
  // One stat row with a green part is enough, wherever it stands in the popup.
  popup.Walk([&](Node& node) {
    if (const auto* row = node.Get<StatParameterItem>()) {
      shown = shown || row->valueText().find("<color=#00FF00>") != std::string::npos;
    }
  });
  EXPECT_TRUE(shown);
  // The tower is the enemy's, so the popup offers nothing to do with it.
  EXPECT_FALSE(popup.Find("buttons")->activeInTree());
  EXPECT_FALSE(popup.Find("holds")->activeInTree());
}

// A battle starts without it, and the enemy's losses are not the player's.
TEST_F(BattleHudTest, AHeartThatThePlayerLosesSounds) {
  // Started before the battle, so that silence on entering means that no heart was lost, not that
  // there were no sounds yet.
  SoundManager::Instance().StartRoutine(global().assets().value->LoadSounds());
  Enter(kPvpBattleId);
  const auto played = [] {
    return SoundManager::Instance().GetSoundTime(StringHash("health_lost")) > 0;
  };
  // Entering sets the health for the first time, and that must not count as a loss.
  EXPECT_FALSE(played());
  contexts().progress.ReplaceEnemyHealth(2, 4);
  Frames();
  EXPECT_FALSE(played());
  contexts().progress.ReplacePlayerHealth(2, 4);
  Frames();
  EXPECT_TRUE(played());
}

TEST_F(BattleHudTest, HealthPointsShowTheMaximumAndWhatIsLeft) {
  Enter(kPvpBattleId);
  // Two hearts left of a maximum of four: hearts 1 and 2 are full, 3 and 4 are empty, and the
  // fifth is switched off.
  contexts().progress.ReplacePlayerHealth(2, 4);
  Frames();
  const Node& hearts = Find("playerHealthContainer");
  const auto heart = [&](int number) -> Node& {
    return *hearts.Find("playerHeart" + std::to_string(number));
  };
  const auto shown = [&](int number, std::string_view part) {
    return heart(number).Find(part)->activeInTree();
  };
  for (int number = 1; number <= 5; ++number) {
    EXPECT_EQ(heart(number).activeSelf(), number <= 4) << number;
    EXPECT_EQ(shown(number, "full"), number <= 2) << number;
  }
  // Full and empty exclude each other, which the loop above does not check.
  EXPECT_TRUE(shown(3, "empty") && !shown(2, "empty"));

  // With a maximum of 0 even the first heart goes.
  contexts().progress.ReplaceEnemyHealth(0, 0);
  Frames();
  EXPECT_FALSE(Find("enemyHealthContainer").Find("enemyHeart1")->activeSelf());
}

TEST_F(BattleHudTest, ThePriceTurnsRedWhenVitalPowerIsShortOfIt) {
  Enter(kPvpBattleId);
  ProgressContext& progress = contexts().progress;
  const struct {
    int vp, cost;
    // From the second step on, one value changes at a time: the vital power, then the price, then
    // the vital power again. So a change of either has to renew the colour. An amount equal to the
    // price is enough, as 50 for 50 shows.
    Color color;
  } steps[] = {{40, 50, kRed}, {50, 50, kWhite}, {50, 60, kRed}, {70, 60, kWhite}};
  for (const auto& step : steps) {
    progress.ReplacePlayerVitalPower(step.vp);
    progress.ReplacePlayerBuildCost(step.cost);
    Frames();
    EXPECT_EQ(Find<Label>("buildCostText").color(), step.color) << step.vp << " " << step.cost;
    EXPECT_EQ(TextOf("buildCostText"), std::to_string(step.cost));
    EXPECT_EQ(TextOf("vitalPowerText"), std::to_string(step.vp));
  }
}

TEST_F(BattleHudTest, AGradeButtonTakesVitalPowerAndATowerOnTheBoard) {
  Enter(kPvpBattleId);
  ProgressContext& progress = contexts().progress;
  const Node& button = Find("TowerPowerUpButton1");
  // Both helpers look the state up anew at each call, so they follow the changes made below.
  const auto usable = [&] { return button.Require<Button>().interactable(); };
  const auto price = [&]() -> Label& { return button.Find("costText")->Require<Label>(); };

  // Exactly the price of the first grade. The price turns white, but the button needs a tower on
  // the board as well.
  progress.ReplacePlayerVitalPower(100);
  Frames();
  EXPECT_EQ(price().text(), "100");
  EXPECT_EQ(price().color(), kWhite);
  EXPECT_FALSE(usable());  // the board is empty

  BuildTower();
  // The vital power stays at 100, so it is the tower that makes the button usable here and not a
  // fuller purse.
  progress.ReplacePlayerBuildCost(progress.playerBuildCost().value + 10);
  Frames();
  EXPECT_TRUE(usable());
  progress.ReplacePlayerVitalPower(99);
  Frames();
  EXPECT_FALSE(usable());
  EXPECT_EQ(price().color(), kRed);

  // A grade that the vital power cannot pay disables the button without a change of it.
  ProgressEntity& kind = *ContextsExtensions::GetEntityWithId(
      progress, progress.deckProgressPlayer().towers[0]->entityID);
  // 150 pays for the first grade at 100 but not for the second at 200, so raising the grade alone
  // has to switch the button off.
  progress.ReplacePlayerVitalPower(150);
  Frames();
  EXPECT_TRUE(usable());
  kind.ReplaceGrade(1);
  Frames();
  EXPECT_EQ(price().text(), "200");
  EXPECT_EQ(price().color(), kRed);
  EXPECT_FALSE(usable());
  // The label counts from 1: grade 1 reads as level 2.
  EXPECT_EQ(Find<Label>("TowerPowerUpButton1/levelText").text(), "Lv. 2");

  // Grade 4 is the last one. The label says MAX and not 5, and the price goes, as there is nothing
  // left to buy.
  kind.ReplaceGrade(4);
  Frames();
  EXPECT_FALSE(price().node().activeSelf());
  EXPECT_EQ(Find<Label>("TowerPowerUpButton1/levelText").text(), "Lv. MAX");
  EXPECT_FALSE(usable());

  // Back at a price of 100 with 150 to spend, the button works again and can be tapped.
  kind.ReplaceGrade(0);
  Frames();
  driver().Tap("TowerPowerUpButton1");
  const auto sent = Sent<InputTowerGradeUpData>();
  ASSERT_EQ(sent.size(), 1u);
  // The record names the tower by its id in the library, not by its place in the deck or its
  // entity.
  EXPECT_EQ(sent[0].towerLibId, progress.deckProgressPlayer().towers[0]->libTower->id);
}

TEST_F(BattleHudTest, BuildAndEmojiGoToTheServerAndTheEmojiShowsAtOnce) {
  const Ref<LibEmoji> emoji = library->emojis[2];
  // Set before the battle is entered. The emoji under test is third in the library but second in
  // the player's choice, so a mix-up of the two indices would send another id.
  contexts().profile.ReplaceCurrentEmojis({library->emojis[0]->id, emoji->id});
  Enter(kPvpBattleId);
  // Building sends a record and takes no further confirmation.
  driver().Tap("buildButton");
  EXPECT_EQ(Sent<InputTowerBuildData>().size(), 1u);

  driver().Tap("emojiButton");
  driver().Tap("EmojiPopup/EmojiButton[1]");
  // The popup closes by itself after the choice.
  driver().Absent("EmojiPopup", 1);
  const auto sent = Sent<InputEmojiData>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].eid, emoji->id);
  driver().Wait(0.4f);
  // The bubble plays the emoji's frames.
  EXPECT_EQ(Find<EmojiAnimation>("playerEmojiShow/emojiImage").animationName(), emoji->animName);
  // The frames are sprites whose names begin with the name of the animation, so the prefix holds
  // whichever frame is up.
  EXPECT_TRUE(
      Find<Image>("playerEmojiShow/emojiImage").sprite().name().starts_with(emoji->animName));
  // The player's own emoji must not appear on the enemy's side.
  EXPECT_FALSE(Shows("enemyEmojiShow/emojiImage"));

  // The enemy's comes from the server, and a bubble goes again after a while.
  contexts().progress.ReplaceEnemyEmojiShow(library->emojis[0]->id);
  driver().Wait(0.4f);
  EXPECT_TRUE(Shows("enemyEmojiShow/emojiImage"));
  driver().Wait(3);
  EXPECT_FALSE(Shows("playerEmojiShow/emojiImage") || Shows("enemyEmojiShow/emojiImage"));
}

TEST_F(BattleHudTest, TheBossWheelStopsOnTheDrawnBossAndThenReportsReady) {
  Enter(kPvpBattleId);
  const LibBattle& battle = *contexts().progress.initBattle().battle;
  const int boss = battle.bosses[1];
  // The wheel belongs to this state, which it leaves for WAIT when it is done, so the state is set
  // before the boss arrives.
  global().ReplaceGameState(GameState::ANIMATION);
  contexts().progress.ReplaceNextBoss(boss, true);
  driver().Until("BossSelectUI", 1);
  // The icon of the next boss would give the draw away while the wheel still turns, and READY
  // would come too early.
  EXPECT_FALSE(Shows("pvpNextBossObj"));
  EXPECT_TRUE(Sent<NBattleCommandData>().empty());
  driver().Back();  // the wheel takes the key and does nothing
  // Up to 9 seconds for the spin. The second argument is the longest wait, not a fixed one.
  driver().Absent("BossSelectUI", 9);

  EXPECT_EQ(global().gameState().value, GameState::WAIT);
  const auto sent = Sent<NBattleCommandData>();
  // Exactly one READY, although the back key was pressed during the spin.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].command, NBattleCommand::READY);
  EXPECT_EQ(Find<Image>("pvpNextBossIcon").sprite(),
            SpritesAsset::GetSprite(library->GetMonster(boss)->icon));
}

// An end during the spin, or the way back to the menu after a lost connection, is past the boss.
TEST_F(BattleHudTest, WhatHappensDuringTheSpinIsNotOverwrittenByTheWheel) {
  Enter(kPvpBattleId);
  // Two states that something else may set during the spin: the result of the battle and none at
  // all. The wheel may move on to WAIT only from its own state, so both have to survive its end.
  for (const GameState meanwhile : {GameState::RESULT, GameState::NONE}) {
    SCOPED_TRACE(static_cast<int>(meanwhile));
    global().ReplaceGameState(GameState::ANIMATION);
    contexts().progress.ReplaceNextBoss(contexts().progress.initBattle().battle->bosses[0], true);
    driver().Until("BossSelectUI", 1);
    global().ReplaceGameState(meanwhile);
    driver().Absent("BossSelectUI", 9);
    EXPECT_NE(global().gameState().value, GameState::WAIT);
    // The list is not cleared between the rounds, so the second round also shows that the first
    // sent nothing late.
    EXPECT_TRUE(Sent<NBattleCommandData>().empty());
  }
}

TEST_F(BattleHudTest, ABossThatTheGameDataLacksIsStillAnsweredWithReady) {
  Enter(kPvpBattleId);
  global().ReplaceGameState(GameState::ANIMATION);
  contexts().progress.ReplaceNextBoss(kUnknownMonster, true);
  // Far shorter than a spin: with no boss to stop on, there is no wheel, and the answer goes out
  // at once. Without it the client would stay in ANIMATION.
  driver().Wait(0.1f);
  EXPECT_EQ(global().gameState().value, GameState::WAIT);
  const auto sent = Sent<NBattleCommandData>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].command, NBattleCommand::READY);
}

TEST_F(BattleHudTest, TheBackKeyAsksToSurrenderAndOnlyYesSendsIt) {
  Enter(kPvpBattleId);
  // The battle scene's controller hands it the key while no popup is open.
  Find<BattleUI>("BattleUI").OnBack();
  // Declining closes the dialog and sends nothing, which the next lines check before the other way
  // in is tried.
  driver().Tap("DialogPopup/cancelButton");
  driver().Absent("DialogPopup", 1);
  EXPECT_TRUE(Sent<ServicePacketData>().empty());

  // The menu's button leads to the same dialog. One packet at the end therefore comes from this
  // round, the first having sent none.
  driver().Tap("menuButton");
  driver().Tap("MenuPopup/surrenderButton");
  driver().Tap("DialogPopup/acceptButton");
  driver().Absent("DialogPopup", 1);
  const auto sent = Sent<ServicePacketData>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].cmd, NServiceCommand::LOOSE);
}

// Without the cheats flag the panel is still set up, and stays out of sight with its button.
TEST_F(BattleHudTest, TheCheatPanelIsSetUpInEveryBattleButShowsOnlyWithCheats) {
  Enter(kPvpBattleId);
  BattleUI& ui = Find<BattleUI>("BattleUI");
  // Asserted first, because the next line goes through the reference.
  ASSERT_TRUE(ui.cheatsPanel);
  const Node& panel = ui.cheatsPanel->node();
  // The first cheat button exists even though the panel is hidden, so the set-up has run.
  EXPECT_NE(panel.Find("cheat0"), nullptr);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_FALSE(Shows("cheatsButton") || Shows("hideUIButton"));
}

TEST_F(BattleHudTest, ACoopBattleShowsItsWaveAndNeitherTimerNorSurrender) {
  Enter(kCoopBattleId);
  EXPECT_TRUE(Shows("coopContainer"));
  EXPECT_FALSE(Shows("pvpContainer") || Shows("playerHealthContainer"));
  EXPECT_EQ(TextOf("waveText"), "Wave 1");
  // With nothing to surrender, the back key opens no dialog. The wait gives a dialog the time to
  // appear if one were coming.
  Find<BattleUI>("BattleUI").OnBack();
  driver().Wait(0.3f);
  EXPECT_FALSE(Shows("DialogPopup"));
  driver().Tap("menuButton");
  EXPECT_FALSE(Shows("MenuPopup/surrenderButton"));
}

TEST_F(BattleHudTest, APlayerCardShowsRankRatingAndShares) {
  Enter(kPvpBattleId);
  // The card comes from markup written here, so the test depends on the names of its nodes and not
  // on the look of the game's own cards. Each part that Init fills or hides has its name in it.
  Service<TemplateLibrary>().AddText("SampleCard.xml", R"(
    <Column behaviour="BattlePlayerInfo">
      <Image name="playerWin" sprite="icon_crown" size="40"/>
      <Label name="nameText"/>
      <Label name="clanNameText"/>
      <ClanEmblem name="clanEmblem"/>
      <Row name="rankObject"><Image name="rankImage" size="40"/><Label name="rankText"/></Row>
      <Rect name="leagueObject"><LeagueBadge name="leagueView"/></Rect>
      <Column name="statContainer">
        <Label name="ratingText"/><Label name="critText"/><Label name="winRateText"/>
      </Column>
    </Column>)");
  auto& card = Service<TemplateLibrary>()
                   .Get("SampleCard")
                   .Instantiate(Find("battleHud"))
                   .Require<BattlePlayerInfo>();
  const auto text = [&](std::string_view name) {
    return card.node().Find(name)->Require<Label>().text();
  };
  PvpUserInfo info;
  info.name = "Wren";
  info.rank = 7;
  info.points = 1200;
  info.critDamage = 0.125f;
  info.winRate = 0.375f;
  // The second argument is the change of the rating, the third decides whether the stats show, and
  // the fourth whether the league takes the place of the rank.
  card.Init(info, -15, true, false);
  EXPECT_EQ(text("nameText"), "Wren");
  EXPECT_EQ(text("clanNameText"), "Not in a clan");
  EXPECT_EQ(text("rankText"), "7");
  // The rank is padded to two digits in the name of the sprite, so 7 becomes 07.
  EXPECT_EQ(card.node().Find("rankImage")->Require<Image>().sprite(),
            SpritesAsset::GetSprite("icon_rank_07"));
  EXPECT_EQ(text("ratingText"), "1200 <color=#FF0000>-15</color>");
  // The shares are 12.5 and 37.5 percent. Both are exact in binary, so they are true halves and
  // become 12 and 38.
  EXPECT_EQ(text("critText"), "12%");  // halves go to the even neighbour
  EXPECT_EQ(text("winRateText"), "38%");

  // Rank 0 stands for having none, and hides the icon together with its number.
  info.rank = 0;
  card.Init(info, 15, true, false);
  EXPECT_FALSE(card.node().Find("rankObject")->activeSelf());
  EXPECT_EQ(text("ratingText"), "1200 <color=#00FF00>+15</color>");
  // A change of 0 adds nothing to the rating, not even a sign.
  card.Init(info, 0, false, false);
  EXPECT_EQ(text("ratingText"), "1200");
  EXPECT_FALSE(card.node().Find("statContainer")->activeSelf());
  EXPECT_FALSE(card.node().Find("clanEmblem")->activeSelf());
  EXPECT_FALSE(card.node().Find("leagueObject")->activeSelf());

  // A clanmate in a league battle: the emblem beside the clan's name, the league for the rank.
  info.rank = 7;
  info.clan = Share(ClanShortInfo{.clanId = "c1",
                                  .name = "Gale",
                                  .emblem = Share(ClanEmblem{.back = 0, .middle = 0, .front = 0})});
  info.league = 2;
  info.leaguePoints = 90;
  card.Init(info, 0, false, true);
  EXPECT_EQ(text("clanNameText"), "Gale");
  EXPECT_TRUE(card.node().Find("clanEmblem")->activeSelf());
  EXPECT_FALSE(card.node().Find("rankObject")->activeSelf());
  ASSERT_TRUE(card.node().Find("leagueObject")->activeSelf());
  EXPECT_EQ(card.node().Find("leagueObject")->Find("icon")->Require<Image>().sprite(),
            SpritesAsset::GetSprite("icon_league_2"));
  // The 90 are the points given above. The 150 are not part of the info, so the card has to find
  // the goal of the league by itself.
  EXPECT_EQ(card.node().Find("pointsProgress")->Require<ProgressView>().count->text(), "90/150");
}

TEST_F(BattleHudTest, ASiegeShowsASkullForEachDefenderLeftAndNamesItsPlayer) {
  Enter(kPvpBattleId);
  ProgressContext& progress = contexts().progress;
  List<Ref<DefenderProfile>> defenders;
  for (int i = 0; i < 5; ++i) {
    defenders.push_back(MakeRef<DefenderProfile>());
  }
  // The profile of the player is left empty, so the panel has to fall back on its stand-by names
  // and hide the emblem.
  progress.ReplaceSiege(defenders, MakeRef<PlayerInfo>());
  progress.ReplaceCurrentDefender(0);
  Node& panel = *Find("battleHud").Find("siegeTopPanel");
  // This is no siege battle, so the test switches the panel on and calls its Init itself, after
  // the siege data that it reads is in place.
  panel.SetActive(true);
  Frames();
  panel.Require<SiegePlayerInfo>().Init(contexts());
  const auto label = [&](std::string_view name) {
    return panel.Find(name)->Require<Label>().text();
  };
  EXPECT_EQ(label("clanNameText"), "UnKnownClan");
  EXPECT_FALSE(panel.Find("clanEmblem")->activeSelf());
  EXPECT_EQ(label("siegePlayerName"), "UnknownUser");

  const Node& skulls = *panel.Find("skulls");
  const auto shown = [&] {
    int count = 0;
    for (const auto& skull : skulls.children()) {
      count += skull->activeSelf() ? 1 : 0;
    }
    return count;
  };
  // The number left is 5 minus the index of the current defender, but not below 0: 3 leaves 2, 5
  // leaves none, and 7 does not go negative. Going from 3 back to 0 shows that skulls also return.
  for (const auto [defender, left] : {std::pair{3, 2}, {0, 5}, {5, 0}, {7, 0}}) {
    progress.ReplaceCurrentDefender(defender);
    Frames();
    EXPECT_EQ(shown(), left) << defender;
  }
}

}  // namespace
}  // namespace qx
