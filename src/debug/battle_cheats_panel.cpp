/*
 * Fills a panel with one button per battle cheat and carries out the cheat that is tapped. Init
 * makes the buttons and keeps the contexts; a tap goes through OnButtonTap to Perform, which sends
 * a service command, calls a helper of ServiceSender or flips a local display. Afterwards the
 * tapped button is labelled anew from the state in the contexts, so the panel keeps no on or off
 * flags of its own.
 */
#include "debug/battle_cheats_panel.h"

#include "battle/net/service_sender.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/wire/service_commands.h"
#include "ecs/contexts.h"
#include "engine/scene/stage.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace qx {
namespace {

// The vital power that one tap adds.
constexpr int kCheatVitalPower = 1000;
// Free towers per side: PT1 to PT5 and ET1 to ET5.
constexpr int kFreeTowers = 5;

struct TimeCheat {
  BattleCheat cheat;
  float scale;
};
// Perform looks a cheat up here before anything else, so a new speed needs a row here, an entry in
// kAll and a text in Label.
constexpr TimeCheat kTimeCheats[] = {{BattleCheat::TIME_X1, 1},
                                     {BattleCheat::TIME_X5, 5},
                                     {BattleCheat::TIME_X10, 10},
                                     {BattleCheat::TIME_X25, 25}};

// The buttons are made in this order. A cheat that is not listed gets no button.
constexpr BattleCheat kAll[] = {BattleCheat::GOD_PLAYER,
                                BattleCheat::GOD_ENEMY,
                                BattleCheat::ADD_VP_PLAYER,
                                BattleCheat::ADD_VP_ENEMY,
                                BattleCheat::TIME_X1,
                                BattleCheat::TIME_X5,
                                BattleCheat::TIME_X10,
                                BattleCheat::TIME_X25,
                                BattleCheat::WIN,
                                BattleCheat::LOOSE,
                                BattleCheat::TIER_UP_PLAYER,
                                BattleCheat::TIER_UP_ENEMY,
                                BattleCheat::PT1,
                                BattleCheat::PT2,
                                BattleCheat::PT3,
                                BattleCheat::PT4,
                                BattleCheat::PT5,
                                BattleCheat::ET1,
                                BattleCheat::ET2,
                                BattleCheat::ET3,
                                BattleCheat::ET4,
                                BattleCheat::ET5,
                                BattleCheat::FPS};

std::string OnOff(std::string_view name, bool on) {
  return std::string(name) + (on ? ": on" : ": off");
}

// The free tower's place in the deck, and whose board it goes on.
std::optional<ServiceBuildTowerData> FreeTower(BattleCheat cheat) {
  // The distance from PT1 is the deck index, counted from 0: PT3 gives 2. This holds only while
  // PT1 to PT5, and likewise ET1 to ET5, have consecutive values in the enum. A cheat outside both
  // runs gives nullopt.
  const int player = static_cast<int>(cheat) - static_cast<int>(BattleCheat::PT1);
  if (player >= 0 && player < kFreeTowers) {
    return ServiceBuildTowerData{player, true};
  }
  const int enemy = static_cast<int>(cheat) - static_cast<int>(BattleCheat::ET1);
  if (enemy >= 0 && enemy < kFreeTowers) {
    return ServiceBuildTowerData{enemy, false};
  }
  return std::nullopt;
}

}  // namespace

QX_BEHAVIOUR(BattleCheatsPanel);
QX_FIELDS(BattleCheatsPanel, Behaviour, _buttonPrefab, _buttons);

// May be called again, for instance with the contexts of another battle. The buttons are then kept
// and only relabelled; their handlers read _contexts at the tap, so they act on the new one.
void BattleCheatsPanel::Init(Contexts& contexts) {
  _contexts = &contexts;
  if (!_entries.empty()) {
    for (const CheatButton& entry : _entries) {
      Refresh(entry);
    }
    return;
  }
  for (const BattleCheat cheat : kAll) {
    Button& button = _buttonPrefab.Instantiate(*_buttons);
    button.node().SetName("cheat" + std::to_string(static_cast<int>(cheat)));
    // The cheat is captured by value, because the loop variable is gone by the time of a tap.
    button.onClick.Connect(this, [this, cheat] { OnButtonTap(cheat); });
    _entries.push_back({cheat, &button});
    Refresh(_entries.back());
  }
}

void BattleCheatsPanel::OnButtonTap(BattleCheat cheat) {
  if (!_contexts) {
    return;
  }
  Perform(cheat);
  // Runs after Perform, so a toggle's label is read from the contexts as the cheat has left them.
  for (const CheatButton& entry : _entries) {
    if (entry.cheat == cheat) {
      Refresh(entry);
    }
  }
}

// Speeds and free towers are told apart by table and by range, and both return early; the switch
// sees only the remaining cheats.
void BattleCheatsPanel::Perform(BattleCheat cheat) {
  Contexts& contexts = *_contexts;
  for (const TimeCheat& time : kTimeCheats) {
    if (time.cheat == cheat) {
      ServiceSender::Send(contexts, NServiceCommand::TIME_SCALE, ServiceTimeScaleData{time.scale});
      // The local stage takes the same scale as the one sent, so that the picture keeps pace with
      // the battle.
      Stage::Current().SetTimeScale(time.scale);
      return;
    }
  }
  if (const auto tower = FreeTower(cheat)) {
    return ServiceSender::Send(contexts, NServiceCommand::BUILD_TOWER, *tower);
  }
  switch (cheat) {
    case BattleCheat::GOD_PLAYER:
    case BattleCheat::GOD_ENEMY: {
      // One branch serves both sides: the flag of the chosen side is read from the progress
      // context and its opposite is requested, so a second tap turns the cheat off again.
      const bool player = cheat == BattleCheat::GOD_PLAYER;
      const ProgressContext& progress = contexts.progress;
      return ServiceSender::SetGod(contexts, player,
                                   !(player ? progress.isGodPlayer() : progress.isGodEnemy()));
    }
    case BattleCheat::ADD_VP_PLAYER:
    case BattleCheat::ADD_VP_ENEMY:
      return ServiceSender::AddVitalPower(contexts, cheat == BattleCheat::ADD_VP_PLAYER,
                                          kCheatVitalPower);
    case BattleCheat::WIN:
      return ServiceSender::Send(contexts, NServiceCommand::WIN, ServiceWinData{});
    case BattleCheat::LOOSE:
      return ServiceSender::Send(contexts, NServiceCommand::LOOSE, ServiceLooseData{});
    case BattleCheat::TIER_UP_PLAYER:
      return ServiceSender::Send(contexts, NServiceCommand::TIER_UP_PLAYER,
                                 ServiceTierUpPlayerData{});
    case BattleCheat::TIER_UP_ENEMY:
      return ServiceSender::Send(contexts, NServiceCommand::TIER_UP_ENEMY,
                                 ServiceTierUpEnemyData{});
    case BattleCheat::FPS: {
      // Purely local, no command is sent. The flag in the global context flips even when there is
      // no shared UI or counter to show or hide.
      const bool shown = !contexts.global.fps().value;
      contexts.global.ReplaceFps(shown);
      if (BootstrapUI* shared = BootstrapUI::FindInstance(); shared && shared->fps) {
        shared->fps->SetActive(shown);
      }
      return;
    }
    default:
      return;
  }
}

// Before Init has given contexts, the toggles read as off.
std::string BattleCheatsPanel::Label(BattleCheat cheat) const {
  const Contexts* contexts = _contexts;
  switch (cheat) {
    case BattleCheat::GOD_PLAYER:
      return OnOff("God player", contexts && contexts->progress.isGodPlayer());
    case BattleCheat::GOD_ENEMY:
      return OnOff("God enemy", contexts && contexts->progress.isGodEnemy());
    case BattleCheat::ADD_VP_PLAYER:
      // The amount is written out here and below, so a change of kCheatVitalPower must be repeated
      // in both texts.
      return "+1000 VP player";
    case BattleCheat::ADD_VP_ENEMY:
      return "+1000 VP enemy";
    case BattleCheat::TIME_X1:
      return "Time x1";
    case BattleCheat::TIME_X5:
      return "Time x5";
    case BattleCheat::TIME_X10:
      return "Time x10";
    case BattleCheat::TIME_X25:
      return "Time x25";
    case BattleCheat::WIN:
      return "Win";
    case BattleCheat::LOOSE:
      return "Lose";
    case BattleCheat::TIER_UP_PLAYER:
      return "Tier up player";
    case BattleCheat::TIER_UP_ENEMY:
      return "Tier up enemy";
    case BattleCheat::FPS:
      return OnOff("FPS", contexts && contexts->global.hasFps() && contexts->global.fps().value);
    default: {
      const auto tower = FreeTower(cheat);
      // Deck indexes count from 0 and labels from 1: PT3 has index 2 and reads "Player tower 3". A
      // cheat with no text of its own gets an empty label.
      return tower
                 ? fmt::format("{} tower {}", tower->player ? "Player" : "Enemy", tower->index + 1)
                 : std::string();
    }
  }
}

void BattleCheatsPanel::Refresh(const CheatButton& entry) const {
  if (!entry.button) {
    return;
  }
  // A prefab without a child named "label", or whose child has no label component, just keeps its
  // look.
  if (Node* label = entry.button->node().Find("label")) {
    // The qualified name is needed, since inside this class Label means the method above.
    if (auto* text = label->Get<qx::Label>()) {
      text->SetText(Label(entry.cheat));
    }
  }
}

}  // namespace qx
