#include "battle/view/shown_pieces.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "battle/core/board_pieces.h"
#include "battle/view/hud/battle_hud_ui.h"
#include "battle/view/monster.h"
#include "battle/view/tower.h"
#include "data/battle/lib_monster.h"
#include "data/battle/lib_tower.h"
#include "ecs/contexts.h"

namespace qx::ShownPieces {
namespace {

bool IsBelow(const Node& node, const Node* root) {
  for (const Node* above = node.parent(); above; above = above->parent()) {
    if (above == root) {
      return true;
    }
  }
  return false;
}

const View* ShownView(const GameEntity& entity, const Node* root) {
  const View* view = entity.hasView() ? entity.view().value.get() : nullptr;
  return entity.isVisible() && view && view->node().activeInTree() && IsBelow(view->node(), root)
             ? view
             : nullptr;
}

// A monster grows to its full size as it spawns; one that the board already held stands at it.
std::string GrowingNote(const View& view) {
  const float size = view.node().localScale().x;
  return size < 1 ? fmt::format(" at {}% size", BoardPieces::BarPercent(size)) : std::string();
}

// What the view of a tower or a monster shows; the other views show their entity as it is.
std::string ShownLine(const Contexts& contexts, const GameEntity& entity, const View& view) {
  const std::string_view side = BoardPieces::SideOf(entity, true);
  if (const auto* tower = dynamic_cast<const Tower*>(&view)) {
    return BoardPieces::TowerLine(entity.tower().lib->id, tower->ShownTier(), tower->ShownMarks(),
                                  side);
  }
  if (const auto* monster = dynamic_cast<const Monster*>(&view)) {
    const float fill = monster->ShownHealthFill();
    return BoardPieces::MonsterLine(entity.monster().lib->id, entity.health().current,
                                    fill == MonsterHealthBar::kNoBar
                                        ? BoardPieces::kNoBar
                                        : BoardPieces::BarPercent(fill),
                                    monster->ShownMarks(), side) +
           GrowingNote(view);
  }
  return BoardPieces::Describe(contexts, entity, true);
}

// A grade button reads "Lv. 3", or the top level's word.
std::string LevelRead(const std::string& label) {
  const std::string_view last = std::string_view(label).substr(label.find_last_of(' ') + 1);
  const bool isNumber =
      !last.empty() && std::ranges::all_of(last, [](char c) { return std::isdigit(c) != 0; });
  return isNumber ? std::string(last) : std::string(BoardPieces::kTopLevel);
}

void AddStanding(const Node& scene, std::vector<std::string>& lines) {
  const BattleHudUI* hud = scene.GetInChildren<BattleHudUI>();
  if (!hud) {
    return;
  }
  for (const bool own : {true, false}) {
    for (const auto& [towerId, label] : hud->ShownLevels(own)) {
      lines.push_back(BoardPieces::DeckLine(towerId, LevelRead(label), own ? "own" : "other"));
    }
  }
  if (const LibMonster* boss = hud->ShownBoss()) {
    lines.push_back(BoardPieces::BossLine(boss->id));
  }
  if (const int skulls = hud->ShownSkulls(); skulls >= 0) {
    lines.push_back(BoardPieces::DefendersLine(skulls));
  }
  hud->ListReadings(lines);
}

}  // namespace

std::vector<std::string> Listed(const Contexts& contexts) {
  const GlobalContext& global = contexts.global;
  const Node* root = global.hasGame() ? global.game().root.get() : nullptr;
  std::vector<std::string> pieces;
  for (const GameEntity& entity : contexts.game.entities()) {
    if (BoardPieces::Describe(contexts, entity, true).empty()) {
      continue;
    }
    const View* view = ShownView(entity, root);
    pieces.push_back(view ? ShownLine(contexts, entity, *view)
                          : std::string(kUnseen) + BoardPieces::Describe(contexts, entity, true));
  }
  if (root) {
    const Node* scene = root;
    while (scene->parent()) {
      scene = scene->parent();
    }
    AddStanding(*scene, pieces);
  }
  std::ranges::sort(pieces);
  return pieces;
}

}  // namespace qx::ShownPieces
