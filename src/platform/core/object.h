// Engine objects and their liveness. Nodes and components are objects; a Ref<T> is the only
// handle that may outlive a call, and it tests false once its object has been destroyed.
#pragma once

#include <memory>
#include <string>

namespace ak {

class Object;

// Shared between an object and every Ref to it; outlives the object so a stale Ref can tell.
struct LifeBlock {
  Object* object = nullptr;
  bool alive = true;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // False from the moment the object is destroyed (deferred destroys: at the end of the frame).
  bool IsAlive() const { return _life->alive; }
  const std::shared_ptr<LifeBlock>& life() const { return _life; }

 private:
  friend class Engine;
  std::shared_ptr<LifeBlock> _life;
};

// A handle that knows when its object is gone: a destroyed object is null.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: `Ref<T> r = nullptr` reads naturally
  Ref(T* object) {        // NOLINT: raw pointers from a live call convert freely
    if (object) {
      _life = object->life();
      _ptr = object;
    }
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT: upcasts

  explicit operator bool() const { return _life && _life->alive; }
  T* get() const { return *this ? _ptr : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }

  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(std::nullptr_t) const { return !*this; }
  bool operator==(const T* other) const { return get() == other; }

 private:
  std::shared_ptr<LifeBlock> _life;
  T* _ptr = nullptr;
};

// Destroys a node (with its subtree and components) or a single component at the end of the
// current frame. Destroying twice, or a null pointer, does nothing.
void Destroy(Object* object);
// As Destroy, but now: OnDisable/OnDestroy run and the object is dead when this returns. Its
// memory is released at the end of the frame, so a caller still inside one of its methods is safe.
void DestroyImmediate(Object* object);

}  // namespace ak
