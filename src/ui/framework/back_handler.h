// The back key acts on one thing: what was opened last and is still open.
#pragma once

#include "ecs/global/global_states.h"
#include "engine/scene/sole_instance.h"

namespace qx {

// On the back stack exactly while it runs. One that keeps the empty `OnBack` swallows the key.
class BackHandler : public Behaviour {
 public:
  virtual void OnBack() {}
  // Closes without cancelling and then runs `action`. For the popups that wait for a battle only.
  virtual void OnBackHide(Action /*action*/) {}
  // What is on its way out swallows the key: its outcome is decided.
  virtual bool isClosing() const { return false; }

 protected:
  // Overrides call these first.
  void OnEnable() override;
  void OnDisable() override;
};

class BackController : public SoleInstance<BackController> {
 public:
  void AddHandler(BackHandler& handler) { _handlers.push_back(&handler); }
  // A scene's root comes in after the parts of its scene that open with it, since children are
  // enabled first, and still belongs under them.
  void AddBelowItsParts(BackHandler& root);
  void RemoveHandler(const BackHandler& handler);
  // With the scenes' controllers.
  int Count() const { return _handlers.count(); }
  // What the back key acts on now.
  BackHandler* Top() const { return _handlers.empty() ? nullptr : _handlers.back().get(); }

  // Presses back once on everything above that scene's controller, from the top down.
  void BackToScene(SceneState scene);
  // Closes the popups that wait for a battle. `action` runs once for each: with none, never.
  void WaitingHide(const Action& action = {});

 protected:
  void OnUpdate() override;

 private:
  std::vector<Handle<BackHandler>> FromTheTop() const;

  List<Handle<BackHandler>> _handlers;
};

}  // namespace qx
