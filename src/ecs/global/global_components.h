// The state of the app that belongs to no battle and to no profile.
#pragma once

#include "ecs/global/global_states.h"
#include "engine/base/handle.h"
#include "engine/base/types.h"
#include "engine/math/random.h"

namespace qx {

class AssetManager;
class BootstrapController;
class CameraController;
class FriendsBattleWaitPopup;
class Node;
class ParticleAttractorBhv;
class RewardsTakePopup;
class SceneController;
struct InboxItem;
struct LibLanguages;
struct LibLocalization;
struct LibNames;
struct LibraryData;
enum class BattleType : std::int32_t;

struct AssetsComponent {
  Handle<AssetManager> value;
};

struct AutoBattleComponent {
  bool value = false;
};

struct BadgeRefreshComponent {
  BadgeRefreshType value{};
};

struct BootstrapComponent {
  Handle<BootstrapController> value;
};

struct CameraControllerComponent {
  Handle<CameraController> value;
};

struct CheatsComponent {
  bool value = false;
};

struct EventSystemBlockerComponent {
  BlockerSource value{};
};

struct FpsComponent {
  bool value = false;
};

struct FriendBattleStateComponent {
  FriendBattleState value{};
};

struct FriendsBattleWaitPopupComponent {
  Handle<FriendsBattleWaitPopup> value;
};

// The root of the battle scene.
struct GameComponent {
  Handle<Node> root;
};

struct GameStateComponent {
  GameState value{};
};

struct InboxComponent {
  List<Ref<InboxItem>> items;
};

// A system-language number.
struct LanguageComponent {
  int value = 0;
};

struct LanguagesComponent {
  Ref<LibLanguages> value;
};

struct LastBattleTypeComponent {
  BattleType value{};
};

struct LibraryComponent {
  Ref<LibraryData> library;
};

struct LoadingComponent {
  LoadingState value{};
};

// From 0 to 1, with the key of the text to show.
struct LoadingProgressComponent {
  float value = 0;
  String text;
};

// `def` is English, the fallback for keys that `current` lacks.
struct LocalizationComponent {
  // Null when neither table has it. Screens call `Localize`, which reports a missing text.
  String GetString(std::int32_t hash) const;
  String GetString(std::string_view key) const;

  Ref<LibLocalization> def;
  Ref<LibLocalization> current;
};

struct MainMenuTabComponent {
  MainMenuTab value{};
};

// Each replace asks the main menu to open the clans tab.
struct MoveToClanComponent {
  bool coop = false;
  bool pvp = false;
};

// Each replace asks the main menu to open the shop, at the first section that is set.
struct MoveToShopComponent {
  bool gold = false;
  bool crystal = false;
  bool clan = false;
  bool gears = false;
};

struct NamesComponent {
  Ref<LibNames> value;
};

// Where reward particles fly to in the main menu.
struct ParticleAttractorsComponent {
  Handle<ParticleAttractorBhv> gold;
  Handle<ParticleAttractorBhv> crystal;
  Handle<ParticleAttractorBhv> gear;
  Handle<ParticleAttractorBhv> bpPoints;
  Handle<ParticleAttractorBhv> tower;
  Handle<ParticleAttractorBhv> keys;
  Handle<ParticleAttractorBhv> cup;
  Handle<ParticleAttractorBhv> defender;
};

// `delay` is the seconds until the next ping; `total` and `pings` are in milliseconds.
struct PingComponent {
  float delay = 0;
  double total = 0;
  int count = 0;
  List<double> pings;
};

struct PlayerNameComponent {
  String value;
};

struct RandomComponent {
  Random value;
};

// Grows by one whenever the server's ratings change.
struct RatingsRefreshComponent {
  int value = 0;
};

struct RewardsTakePopupComponent {
  Handle<RewardsTakePopup> value;
};

// The number of running tutorials: the profile is saved only while it is below 1.
struct SaveEnabledComponent {
  int value = 0;
};

// A request to the scene system, on an entity of its own that lives for one frame.
struct SceneActionComponent {
  SceneState state{};
  String name;
  SceneActionType action{};
  bool add = false;
};

struct SceneComponent {
  String name;
  SceneState state{};
  Handle<SceneController> controller;
  SceneLoadState loadState{};
};

struct SceneStateComponent {
  SceneState value{};
};

struct TestDefendersComponent {
  bool value = false;
};

struct TestTowersComponent {
  bool value = false;
};

struct TierViewComponent {
  int value = 0;
};

// This frame's step of the battle clock and of the engine's, in seconds.
struct TimeComponent {
  float delta = 0;
  float frameDelta = 0;
};

struct TimeScaleComponent {
  float value = 0;
};

struct TutorialBattleStartComponent {
  BattleType type{};
};

struct WaitingComponent {
  WaitingSource value{};
};

}  // namespace qx
