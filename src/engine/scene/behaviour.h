// The base of everything that gives a node a look or a purpose. An error in a hook is logged under
// the behaviour's class and stops nothing else.
#pragma once

#include "engine/base/handle.h"
#include "engine/base/types.h"
#include "engine/routine/routine.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"

namespace qx {

class Behaviour : public Tracked {
 public:
  virtual ~Behaviour() = default;

  // Not yet in the constructor.
  Node& node() const { return *_node; }
  Stage& stage() const { return _node->stage(); }

  // Switches the whole node.
  void SetActive(bool active) { _node->SetActive(active); }

  // Switches this behaviour alone. It runs while it is enabled and its node is active in the tree.
  bool enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool isRunning() const { return _running; }

  // The routine ends when the node is deactivated; on an inactive node it does not start.
  RoutineHandle StartRoutine(Routine routine);
  void StopAllRoutines();

  // Written by `QX_FIELDS`.
  virtual void BindFields(FieldBinder&) {}

 protected:
  // Once, when the node is first active in the tree: after its descendants', before any `OnEnable`.
  virtual void OnCreate() {}
  // When it starts and stops running, also because an ancestor is switched.
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // Once, before its first update.
  virtual void OnStart() {}
  // Every frame while it runs. Do not call these defaults: they sign the behaviour off.
  virtual void OnUpdate() { _wantsUpdate = false; }
  virtual void OnLateUpdate() { _wantsLateUpdate = false; }
  // At the end of the frame in which its node was destroyed, if it was ever created.
  virtual void OnDestroy() {}
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnAppQuit() {}
  // A child was added, removed, reordered or switched. Only to take note: change no node here.
  virtual void OnChildrenChanged() {}
  virtual void OnParentChanged() {}

 private:
  friend class Node;
  friend class Stage;

  void Run(void (Behaviour::*hook)());
  void CreateIfDue();
  void RefreshRunning();
  bool needsFrames() const { return _running && (!_started || _wantsUpdate || _wantsLateUpdate); }

  Node* _node = nullptr;
  bool _enabled = true;
  bool _created = false;
  bool _running = false;
  bool _started = false;
  bool _wantsUpdate = true;
  bool _wantsLateUpdate = true;
  bool _scheduled = false;
  bool _hasRoutines = false;
};

}  // namespace qx
