#include "engine/render/world.h"

#include <algorithm>

#include "engine/render/renderer.h"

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
