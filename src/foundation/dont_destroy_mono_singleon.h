// DontDestroyMonoSingleon<T>: the base of a persistent component of which only the first object
// survives. Any later object of the kind is destroyed, node and all, the moment it is created.
#pragma once

#include <type_traits>

#include "platform/core/component.h"
#include "platform/core/node.h"
#include "platform/core/object.h"

namespace ak {

template <class T>
class DontDestroyMonoSingleon : public Component {
 public:
  static T* Instance() { return instance.get(); }

 protected:
  void Awake() final {
    static_assert(std::is_base_of_v<DontDestroyMonoSingleon<T>, T>);
    if (instance) {
      // The duplicate never gets OnAwake; the engine still calls its OnDestroy, as for any
      // object that awoke, so an override there must not assume OnAwake ran.
      DestroyImmediate(node());
      return;
    }
    instance = static_cast<T*>(this);
    OnAwake();
    node()->DontDestroyOnLoad();
  }
  virtual void OnAwake() {}

  // A destroyed instance reads as empty, so a new object may take its place.
  static inline Ref<T> instance;
};

}  // namespace ak
