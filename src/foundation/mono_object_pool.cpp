/*
 * Recycles copies of a template through a queue: hidden objects join at the back and are taken
 * from the front, and a new copy is made only once the queue yields no live object.
 */
#include "foundation/mono_object_pool.h"

#include "platform/core/node.h"
#include "platform/system/log.h"

namespace ak {

PooledMonoObject* MonoObjectPool::GetObject() {
  PooledMonoObject* obj = nullptr;
  while (!obj && !_available.empty()) {
    // A destroyed entry reads as null, so the loop discards it and tries the next.
    obj = _available.front().get();
    _available.pop_front();
  }
  if (!obj) {
    if (!Prefab) {
      Log::Error("The object pool on '" + name() + "' has no template to copy.");
      return nullptr;
    }
    Node* copy = Resources::Instantiate(*Prefab, Parent.get());
    // Instantiate gives the copy the template's local position and scale.
    if (!copy) return nullptr;
    obj = copy->GetComponent<PooledMonoObject>();
    if (!obj) {
      Log::Error("The template '" + Prefab->path + "' of the object pool on '" + name() +
                 "' has no PooledMonoObject on its root.");
      // Otherwise the unusable copy would stay under Parent.
      DestroyImmediate(copy);
      return nullptr;
    }
  }
  obj->OnShow();
  return obj;
}

void MonoObjectPool::HideObject(PooledMonoObject* obj) {
  if (!obj) return;
  obj->OnHide();
  _available.push_back(obj);
}

}  // namespace ak
