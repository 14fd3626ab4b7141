#include "battle/view/shown_pieces.h"

#include <algorithm>
#include <cctype>
#include <set>

#include <fmt/format.h>

#include "battle/core/board_pieces.h"
#include "battle/view/board_views.h"
#include "battle/view/hud/battle_hud_ui.h"
#include "battle/view/monster.h"
#include "battle/view/tower.h"
#include "battle/view/visibility_systems.h"
#include "data/battle/lib_bullet.h"
#include "data/battle/lib_monster.h"
#include "data/battle/lib_special_cell.h"
#include "data/battle/lib_tower.h"
#include "ecs/contexts.h"
#include "platform/asset_manager.h"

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

// A view shows its piece only where the piece is, and in the look of the piece's kind.
constexpr float kPlaceTolerance = 0.01f;

bool StandsInPlace(const GameEntity& entity, const View& view) {
  return !entity.hasPosition() || (view.ShownPlace() - entity.position().value).sqrMagnitude() <
                                      kPlaceTolerance * kPlaceTolerance;
}

bool LooksAs(const Contexts& contexts, const View& view, const String& templateKey) {
  const Template source = contexts.global.assets().value->GetTemplateView(templateKey);
  return source && view.node().blueprint() == source.blueprint();
}

// The tier look that a shot's or a path object's view shows, or what the rules hold where its
// template has none.
template <class Looks>
TierLook ShownTierOf(const GameEntity& entity, const View& view) {
  const auto* looks = dynamic_cast<const Looks*>(&view);
  const std::optional<TierLook> shown = looks ? looks->ShownLook() : std::nullopt;
  return {shown ? shown->tier : entity.tier().value,
          shown ? shown->special.value_or(entity.isSpecial()) : entity.isSpecial()};
}

// What the view shows of the piece, and the template whose look shows its kind.
struct Look {
  std::string line;
  String templateKey;
};

BoardPieces::MonsterGait GaitShown(const Monster& monster) {
  using enum BoardPieces::MonsterGait;
  return monster.ShownDying() ? kDies : monster.ShownWalking() ? kWalks : kStands;
}

Look TowerLook(const GameEntity& entity, const Tower& tower, std::string_view side) {
  return {
      BoardPieces::TowerLine(entity.tower().lib->id, tower.ShownTier(), tower.ShownMarks(),
                             {.active = tower.ShownActive(), .aiming = tower.ShownAiming()}, side),
      entity.tower().lib->assetBundleId};
}

Look MonsterLook(const Contexts& contexts, const GameEntity& entity, const Monster& monster,
                 std::string_view side) {
  const float fill = monster.ShownHealthFill();
  return {BoardPieces::MonsterLine(entity.monster().lib->id, entity.health().current,
                                   fill == MonsterHealthBar::kNoBar ? BoardPieces::kNoBar
                                                                    : BoardPieces::BarPercent(fill),
                                   monster.ShownMarks(), GaitShown(monster), side) +
              GrowingNote(monster),
          VisibilitySystems::MonsterTemplate(contexts, *entity.monster().lib)};
}

std::optional<Look> LookOf(const Contexts& contexts, const GameEntity& entity, const View& view) {
  const std::string_view side = BoardPieces::SideOf(entity, true);
  // In the view of another kind it shows what the rules hold, in no template's look.
  if (entity.hasTower() || entity.hasMonster()) {
    const auto* tower = dynamic_cast<const Tower*>(&view);
    const auto* monster = dynamic_cast<const Monster*>(&view);
    if (entity.hasTower() && tower) {
      return TowerLook(entity, *tower, side);
    }
    if (entity.hasMonster() && monster) {
      return MonsterLook(contexts, entity, *monster, side);
    }
    return Look{BoardPieces::Describe(contexts, entity, true), String()};
  }
  if (entity.hasBullet()) {
    const TierLook look = ShownTierOf<Bullet>(entity, view);
    return Look{BoardPieces::BulletLine(entity.bullet().lib->id, entity.bullet().libTower->id,
                                        look.tier, *look.special, side),
                entity.bullet().lib->assetBundleId};
  }
  if (entity.hasPathObject()) {
    const TierLook look = ShownTierOf<PathObject>(entity, view);
    return Look{
        BoardPieces::PathObjectLine(entity.pathObject().lib->id, look.tier, *look.special, side),
        entity.pathObject().lib->assetBundleId};
  }
  if (entity.hasSpecialCell()) {
    return Look{BoardPieces::SpecialCellLine(entity.specialCell().lib->id, side),
                entity.specialCell().lib->assetBundleId};
  }
  return std::nullopt;
}

// What the view of a piece shows: its look names its kind, its tier look its tier, where it has one
// per tier, and it stands where its piece is.
std::string ShownLine(const Contexts& contexts, const GameEntity& entity, const View& view) {
  std::optional<Look> look = LookOf(contexts, entity, view);
  if (!look) {
    return BoardPieces::Describe(contexts, entity, true);
  }
  if (!LooksAs(contexts, view, look->templateKey)) {
    look->line += kOtherLook;
  }
  if (!StandsInPlace(entity, view)) {
    look->line += kOutOfPlace;
  }
  return look->line;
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

// A view that shows on the board while no entity holds it, as one left behind by a piece that is
// gone, shows a piece that the battle does not hold.
void AddStrays(const Contexts& contexts, Node& root, std::vector<std::string>& lines) {
  std::set<const View*> held;
  for (const GameEntity& entity : contexts.game.entities()) {
    if (entity.hasView() && entity.view().value) {
      held.insert(entity.view().value.get());
    }
  }
  for (const View* view : root.GetAllInChildren<View>()) {
    if (view->node().activeInTree() && !held.contains(view)) {
      lines.push_back(fmt::format("{}{}", kStray, view->node().name()));
    }
  }
}

}  // namespace

std::vector<std::string> Listed(const Contexts& contexts) {
  const GlobalContext& global = contexts.global;
  Node* root = global.hasGame() ? global.game().root.get() : nullptr;
  std::vector<std::string> pieces;
  if (root) {
    AddStrays(contexts, *root, pieces);
  }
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
