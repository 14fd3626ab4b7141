#include "engine/render/world.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "engine/render/renderer.h"
#include "engine/render/text_spacing.h"
#include "engine/render/world_text.h"

namespace qx {
namespace {

std::int64_t Rank(const Sortable& sortable) {
  return (static_cast<std::int64_t>(sortable.layer) << 32) + sortable.order;
}

// Where a renderer that is nowhere to be seen sorts, beyond every nearness.
constexpr float kNowhere = std::numeric_limits<float>::infinity();

// Past this many steps per renderer, the order has changed too much to be mended step by step.
constexpr std::size_t kMendingSteps = 8;

// Sorts by moving each item back to its place, unless that takes more than `steps` moves. Quick
// where the order is nearly right already.
template <class T>
bool SortByInsertion(std::vector<T>& items, std::size_t first, std::size_t last,
                     std::size_t steps) {
  for (std::size_t i = first + 1; i < last; ++i) {
    if (!(items[i] < items[i - 1])) {
      continue;
    }
    T item = items[i];
    std::size_t j = i;
    do {
      items[j] = items[j - 1];
      --j;
      if (steps-- == 0) {
        items[j] = item;
        return false;
      }
    } while (j > first && item < items[j - 1]);
    items[j] = item;
  }
  return true;
}

}  // namespace

void World::Draw(DrawList& list) {
  if (!camera()) {
    return;
  }
  const Projection view = camera()->projection();
  SpaceTextsApart(view);
  _queue.clear();
  std::size_t ordered = 0;
  for (std::size_t slot = 0; slot < _renderers.size(); ++slot) {
    Renderer* renderer = _renderers[slot];
    ordered += slot < _ordered && renderer;
    if (!renderer) {
      continue;
    }
    const Sortable* group = renderer->_group.get();
    const Sortable& whole = group ? *group : *renderer;
    const Vec3 place = whole.node().position();
    const float nearness = -(place.y * view.heightScale + place.z * view.groundScale);
    // One nowhere to be seen keeps a place in the order, and is not drawn.
    _queue.push_back({Rank(whole), std::isfinite(nearness) ? nearness : kNowhere, whole._serial,
                      Rank(*renderer), renderer->_serial, renderer});
  }
  _ordered = ordered;
  SortQueue();
  // Renderers may come and go while others draw.
  _renderers.clear();
  for (const Queued& queued : _queue) {
    queued.renderer->_slot = static_cast<int>(_renderers.size());
    _renderers.push_back(queued.renderer);
  }
  _ordered = _renderers.size();
  _holes = 0;
  for (const Queued& queued : _queue) {
    if (queued.nearness != kNowhere) {
      Guarded(typeid(*queued.renderer), [&] { queued.renderer->Draw(list, view); });
    }
  }
}

void World::SortQueue() {
  const auto settled = _queue.begin() + static_cast<std::ptrdiff_t>(_ordered);
  if (!SortByInsertion(_queue, 0, _ordered, kMendingSteps * _ordered)) {
    std::sort(_queue.begin(), settled);
  }
  std::sort(settled, _queue.end());
  _merged.clear();
  std::merge(_queue.begin(), settled, settled, _queue.end(), std::back_inserter(_merged));
  std::swap(_queue, _merged);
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
    _renderers[renderer._slot] = nullptr;
    renderer._slot = -1;
    // While nothing is drawn, nothing else fills the holes.
    if (++_holes > _renderers.size() / 2) {
      CloseHoles();
    }
  }
}

void World::CloseHoles() {
  std::size_t kept = 0;
  std::size_t keptInOrder = 0;
  for (std::size_t slot = 0; slot < _renderers.size(); ++slot) {
    if (Renderer* renderer = _renderers[slot]) {
      keptInOrder += slot < _ordered;
      renderer->_slot = static_cast<int>(kept);
      _renderers[kept++] = renderer;
    }
  }
  _ordered = keptInOrder;
  _renderers.resize(kept);
  _holes = 0;
}

}  // namespace qx
