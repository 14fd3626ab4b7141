/*
 * Drives the frame and ends the life of nodes. `Update` starts and updates the scheduled
 * behaviours, then advances routines, tweens and pools; `LateUpdate` follows, and `EndFrame` runs
 * the destroy hooks of the nodes queued by `Node::Destroy` before it frees them. `Clear` repeats
 * that last step until both top nodes are empty. Stages are linked from newest to oldest, and
 * `current` heads the list.
 */
#include "engine/scene/stage.h"

#include "engine/scene/behaviour.h"

namespace qx {
namespace {

Stage* current = nullptr;

}  // namespace

Stage::Stage()
    : _previous(std::exchange(current, this)),
      _root(new Node(*this, "Root", true)),
      _storage(new Node(*this, "Storage", false)),
      _pools(*_storage) {
  // Set by hand, as a new node starts with false and no scene could become active under that. The
  // storage keeps false, so whatever is below it stays inactive.
  _root->_activeInTree = true;
}

Stage::~Stage() {
  Clear();
  // Unlinks from any place in the list: with A, B and C, newest last, destroying B makes A the
  // `_previous` of C and leaves C current.
  Stage** link = &current;
  while (*link != this) {
    link = &(*link)->_previous;
  }
  *link = _previous;
}

Stage& Stage::Current() {
  Check(current != nullptr, "There is no stage");
  return *current;
}

Node& Stage::LoadScene(const Template& scene) {
  Node& node = scene.InstantiateInactive(*_root);
  node.SetName(scene.key());
  node.SetActive(true);
  return node;
}

Node* Stage::FindScene(std::string_view name) const {
  for (const auto& scene : _root->children()) {
    if (scene->name() == name && !scene->isDestroyed()) {
      return scene.get();
    }
  }
  return nullptr;
}

void Stage::Update(float realDelta) {
  _realDelta = realDelta;
  _delta = realDelta * _timeScale;
  _realTime += _realDelta;
  _time += _delta;
  _routines.BeginFrame();

  // By index: hooks enable further behaviours, which join this frame.
  for (std::size_t i = 0; i < _scheduled.size(); ++i) {
    Behaviour& behaviour = *_scheduled[i];
    // `OnStart` runs once, right before the first update. `_running` is read again below because
    // that hook may switch the behaviour off.
    if (behaviour._running && !std::exchange(behaviour._started, true)) {
      behaviour.Run(&Behaviour::OnStart);
    }
    if (behaviour._running && behaviour._wantsUpdate) {
      behaviour.Run(&Behaviour::OnUpdate);
    }
  }
  _routines.Update(_delta, _realDelta);
  _tweens.Update(_delta, _realDelta);
  _pools.Update(_delta);
}

void Stage::LateUpdate() {
  for (std::size_t i = 0; i < _scheduled.size(); ++i) {
    Behaviour& behaviour = *_scheduled[i];
    // A behaviour enabled after the walk in `Update` has not started yet and waits for the next
    // frame.
    if (behaviour._running && behaviour._started && behaviour._wantsLateUpdate) {
      behaviour.Run(&Behaviour::OnLateUpdate);
    }
  }
}

void Stage::EndFrame() {
  _routines.EndFrame();
  FreeDestroyedNodes();
}

void Stage::Step(float realDelta) {
  Update(realDelta);
  LateUpdate();
  EndFrame();
}

void Stage::FreeDestroyedNodes() {
  // All hooks run before anything is freed, so that they can still reach their neighbours. A node
  // that an earlier hook took out from under a doomed one (a pooled row back to its pool) lives on.
  for (std::size_t i = 0; i < _doomed.size(); ++i) {
    Node& doomed = *_doomed[i];
    for (Behaviour* behaviour : CreatedBehaviours(doomed)) {
      if (behaviour->node().IsInside(doomed)) {
        // Cleared first, so that a node queued both by itself and within a doomed ancestor gets
        // `OnDestroy` once.
        behaviour->_created = false;
        behaviour->Run(&Behaviour::OnDestroy);
      }
    }
  }
  // Has to come before the freeing below, because `_scheduled` holds plain pointers.
  std::erase_if(_scheduled, [](Behaviour* behaviour) {
    behaviour->_scheduled = behaviour->needsFrames();
    return !behaviour->_scheduled;
  });
  for (const Handle<Node>& node : std::exchange(_doomed, {})) {
    // Dropping what `Detach` returns frees the node with its subtree, and the handles of doomed
    // nodes inside it turn empty.
    if (node) {
      node->Detach();
    }
  }
}

std::vector<Behaviour*> Stage::CreatedBehaviours(Node& top) const {
  std::vector<Behaviour*> created;
  top.Walk([&](Node& node) {
    for (const auto& behaviour : node.behaviours()) {
      if (behaviour->_created) {
        created.push_back(behaviour.get());
      }
    }
  });
  return created;
}

void Stage::NotifyAppPause(bool paused) {
  for (Behaviour* behaviour : CreatedBehaviours(*_root)) {
    if (behaviour->_running) {
      Guarded(typeid(*behaviour), [&] { behaviour->OnAppPause(paused); });
    }
  }
}

void Stage::NotifyAppQuit() {
  for (Behaviour* behaviour : CreatedBehaviours(*_root)) {
    if (behaviour->_running) {
      behaviour->Run(&Behaviour::OnAppQuit);
    }
  }
}

// The newest scene goes first: it may rely on the older ones to its last hook.
void Stage::Clear() {
  while (_root->childCount() > 0 || _storage->childCount() > 0) {
    _pools.Clear();
    _storage->DestroyChildren();
    if (_root->childCount() > 0) {
      _root->children().back()->Destroy();
    }
    EndFrame();
  }
  _tweens = {};
}

void* Stage::FindService(const std::type_info& type) const {
  for (auto service = _services.rbegin(); service != _services.rend(); ++service) {
    // Searched from the back, so the service provided last wins. The type must be the very one
    // given to `Provide`; a base class does not match.
    if (*service->first == type) {
      return service->second;
    }
  }
  return nullptr;
}

}  // namespace qx
