/*
 * Ties each object to a shared life block that its destructor marks dead, and passes destroy
 * requests to the current engine: deferred ones are queued, immediate ones dispatched as node or
 * component.
 */
#include "platform/core/object.h"

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"

namespace ak {

Object::Object() : _life(std::make_shared<LifeBlock>()) {
  _life->object = this;
}

Object::~Object() {
  _life->alive = false;
  _life->object = nullptr;
}

void Destroy(Object* object) {
  if (!object || !object->IsAlive()) return;
  Engine* engine = Engine::TryCurrent();
  if (!engine) return;
  // Queues the life block, not the pointer, so an object that dies earlier is still recognisable.
  engine->_pendingDestroy.push_back(object->life());
}

void DestroyImmediate(Object* object) {
  if (!object || !object->IsAlive()) return;
  Engine* engine = Engine::TryCurrent();
  if (!engine) return;
  if (auto* node = dynamic_cast<Node*>(object)) {
    engine->DestroyNow(node);
  } else if (auto* component = dynamic_cast<Component*>(object)) {
    engine->DestroyNow(component);
  }
}

}  // namespace ak
