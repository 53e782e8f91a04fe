// MonoReference<T>: the base of scene components reachable through a static Instance while they
// live. The object registers itself when created and unregisters when destroyed, so Instance is
// empty before its scene builds it and after the scene has gone.
#pragma once

#include <type_traits>

#include "platform/core/component.h"
#include "platform/core/node.h"

namespace ak {

template <class T>
class MonoReference : public Component {
 public:
  static T* Instance() { return instance.get(); }

 protected:
  void Awake() final {
    static_assert(std::is_base_of_v<MonoReference<T>, T>);
    if (!instance) instance = static_cast<T*>(this);
    OnAwake();
  }
  void OnDestroy() final {
    OnDestroyObj();
    // Only the registered object unregisters: a stray duplicate going away must not leave the
    // live instance unreachable.
    if (instance == static_cast<T*>(this)) instance = nullptr;
  }
  virtual void OnAwake() {}
  virtual void OnDestroyObj() {}

  static inline Ref<T> instance;
};

}  // namespace ak
