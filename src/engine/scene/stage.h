// The running world of one client: its scenes, frame time, routines, tweens, pools and services.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/node.h"
#include "engine/scene/pools.h"
#include "engine/tween/tween.h"

namespace qx {

class Stage {
 public:
  Stage();
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  // The newest stage that exists.
  static Stage& Current();

  // Scenes are the root's children and are loaded side by side.
  Node& root() const { return *_root; }
  // Returns the template's root node, named after the scene. To unload it, destroy it.
  Node& LoadScene(const Template& scene);
  Node* FindScene(std::string_view name) const;
  // An inactive node that holds what is in no scene.
  Node& storage() const { return *_storage; }

  // A frame is these three in order, which `Step` runs.
  void Update(float realDelta);
  void LateUpdate();
  void EndFrame();
  void Step(float realDelta);

  void NotifyAppPause(bool paused);
  void NotifyAppQuit();
  // Destroys every node now, while the services that their hooks use still exist.
  void Clear();

  // Seconds of game time, which follows the time scale, and of real time.
  float deltaTime() const { return _delta; }
  float realDeltaTime() const { return _realDelta; }
  double time() const { return _time; }
  double realTime() const { return _realTime; }
  float timeScale() const { return _timeScale; }
  void SetTimeScale(float scale) { _timeScale = scale; }

  RoutineRunner& routines() { return _routines; }
  Tweener& tweens() { return _tweens; }
  Pools& pools() { return _pools; }

  // Services, such as the clock or the audio device, by their type. The caller keeps them alive.
  template <class T>
  void Provide(T& service) {
    _services.emplace_back(&typeid(T), &service);
  }
  template <class T>
  T* FindService() const {
    return static_cast<T*>(FindService(typeid(T)));
  }
  template <class T>
  T& Get() const {
    T* service = FindService<T>();
    if (!service) {
      FailAbsent(typeid(T*));
    }
    return *service;
  }

 private:
  friend class Behaviour;
  friend class Node;

  void* FindService(const std::type_info& type) const;
  std::vector<Behaviour*> CreatedBehaviours(Node& top) const;
  void FreeDestroyedNodes();

  Stage* _previous;
  std::vector<std::pair<const std::type_info*, void*>> _services;
  RoutineRunner _routines;
  Tweener _tweens;
  std::unique_ptr<Node> _root;
  std::unique_ptr<Node> _storage;
  Pools _pools;
  std::vector<Behaviour*> _scheduled;
  std::vector<Handle<Node>> _doomed;

  float _timeScale = 1;
  float _delta = 0;
  float _realDelta = 0;
  double _time = 0;
  double _realTime = 0;
};

// A service of the current stage: `Service<Clock>()`.
template <class T>
T& Service() {
  return Stage::Current().Get<T>();
}

}  // namespace qx
