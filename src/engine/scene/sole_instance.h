// For a behaviour of which the app has one: `class AdsManager : public SoleInstance<AdsManager>`.
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

// The instance is held weakly, so nothing of it is left once its stage is gone.
template <class T>
class SoleInstance : public Behaviour {
 public:
  // The one created last. An error when there is none.
  static T& Instance() { return *_instance; }
  static T* FindInstance() { return _instance.get(); }

 protected:
  // An override calls this first.
  void OnCreate() override { _instance = static_cast<T*>(this); }

 private:
  static inline Handle<T> _instance;
};

}  // namespace qx
