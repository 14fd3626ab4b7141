#include "engine/render/world.h"

#include <algorithm>

#include "engine/render/renderer.h"
#include "engine/render/text_spacing.h"
#include "engine/render/world_text.h"

namespace qx {
namespace {

std::int64_t Rank(const Sortable& sortable) {
  return (static_cast<std::int64_t>(sortable.layer) << 32) + sortable.order;
}

}  // namespace

void World::Draw(DrawList& list) {
  if (!camera()) {
    return;
  }
  const Projection view = camera()->projection();
  SpaceTextsApart(view);
  _queue.clear();
  for (const Renderer* renderer : _renderers) {
    const Sortable* group = renderer->_group.get();
    const Sortable& whole = group ? *group : *renderer;
    const Vec3 place = whole.node().position();
    const float nearness = -(place.y * view.heightScale + place.z * view.groundScale);
    if (std::isfinite(nearness)) {
      _queue.push_back(
          {Rank(whole), nearness, whole._serial, Rank(*renderer), renderer->_serial, renderer});
    }
  }
  std::sort(_queue.begin(), _queue.end());
  for (const Queued& queued : _queue) {
    Guarded(typeid(*queued.renderer), [&] { queued.renderer->Draw(list, view); });
  }
}

void World::SpaceTextsApart(const Projection& view) {
  std::vector<WorldText*> shown;
  std::vector<TextSpacing::Placing> texts;
  for (WorldText* text : _apart) {
    text->_shift = {};
    text->_isCrowdedOut = false;
    // A faded one, or one without a text, is in nobody's way.
    if (!text->text().empty() && text->color().a > 0) {
      const Rect bounds = text->ScreenBounds(view);
      shown.push_back(text);
      texts.push_back({bounds, text->crowdReach > 0
                                   ? std::optional(text->crowdReach * bounds.height)
                                   : std::nullopt});
    }
  }
  if (texts.size() < 2 && _clearAreas.empty()) {
    return;
  }
  std::vector<Rect> clear;
  for (const ClearArea* area : _clearAreas) {
    clear.push_back(area->screenArea());
  }
  const std::vector<std::optional<float>> moves =
      TextSpacing::SpaceApart(texts, clear, {kTextSideGap, kTextGap});
  for (std::size_t k = 0; k < shown.size(); ++k) {
    shown[k]->_shift = {0, moves[k].value_or(0)};
    shown[k]->_isCrowdedOut = !moves[k];
  }
}

void World::AddClearArea(const ClearArea& area) {
  _clearAreas.push_back(&area);
}

void World::RemoveClearArea(const ClearArea& area) {
  std::erase(_clearAreas, &area);
}

void World::AddApart(WorldText& text) {
  _apart.push_back(&text);
}

void World::RemoveApart(WorldText& text) {
  std::erase(_apart, &text);
}

void World::Add(Renderer& renderer) {
  renderer._slot = static_cast<int>(_renderers.size());
  _renderers.push_back(&renderer);
}

void World::Remove(Renderer& renderer) {
  if (renderer._slot >= 0) {
    _renderers.back()->_slot = renderer._slot;
    _renderers[renderer._slot] = _renderers.back();
    _renderers.pop_back();
    renderer._slot = -1;
  }
}

}  // namespace qx
