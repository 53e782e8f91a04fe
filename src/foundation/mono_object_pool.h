// MonoObjectPool: a first-in first-out pool of copies of one template. GetObject hands out the
// object that has waited longest, or a new copy under Parent when none waits; HideObject takes an
// object back.
#pragma once

#include <deque>

#include "foundation/pooled_mono_object.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"

namespace ak {

class Node;

class MonoObjectPool : public Component {
 public:
  // Null, with an error line, when no template is set or its copy carries no PooledMonoObject.
  PooledMonoObject* GetObject();
  // Ignores null.
  void HideObject(PooledMonoObject* obj);

  size_t availableCount() const { return _available.size(); }

  // Set by the scene's builder: the template (its root carries a PooledMonoObject) and the node
  // new copies go under.
  const ::ak::Prefab* Prefab = nullptr;
  Ref<Node> Parent;

 private:
  // Objects destroyed while waiting here (their scene went away) are skipped, never handed out.
  std::deque<Ref<PooledMonoObject>> _available;
};

}  // namespace ak
