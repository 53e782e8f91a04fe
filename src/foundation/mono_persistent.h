// MonoPersistent<T>: the base of components placed in a scene that register themselves when
// created and then persist across scene loads. The first object becomes the instance; a later one
// stays in its scene as a plain object.
#pragma once

#include <type_traits>

#include "platform/core/component.h"
#include "platform/core/node.h"

namespace ak {

template <class T>
class MonoPersistent : public Component {
 public:
  // Empty until an object of this kind has awoken, and again once that object is destroyed.
  static T* Instance() { return instance.get(); }

 protected:
  // Registration lives here, so derived classes take part through OnAwake.
  void Awake() final {
    static_assert(std::is_base_of_v<MonoPersistent<T>, T>);
    if (!instance) {
      instance = static_cast<T*>(this);
      node()->DontDestroyOnLoad();
    }
    OnAwake();
  }
  // Called on every object of this kind, also on one that did not become the instance.
  virtual void OnAwake() {}

  static inline Ref<T> instance;
};

}  // namespace ak
