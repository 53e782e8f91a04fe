#include "foundation/object_loader.h"

#include <utility>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/system/log.h"

namespace ak {

const ak::Prefab* ObjectLoader::Load(const std::string& path) {
  const ak::Prefab* loaded = Engine::Current().resources().LoadPrefab(path);
  if (!loaded) Log::Error("Prefab not found: " + path);
  return loaded;
}

Node* ObjectLoader::Create(const ak::Prefab* prefab, Node* parent) {
  if (!prefab) return nullptr;
  return Resources::Instantiate(*prefab, parent);
}

Node* ObjectLoader::Create(const std::string& path, Node* parent) {
  return Create(Load(path), parent);
}

void ObjectLoader::LoadAsync(Component* owner, const std::string& path, LoadCallback callback) {
  if (!owner || !owner->IsAlive()) {
    Log::Error("Cannot load '" + path + "' in the background: its owner has been destroyed.");
    return;
  }
  owner->StartRoutine(LoadAsyncCo(path, std::move(callback)));
}

void ObjectLoader::CreateAsync(Component* owner, const std::string& path, Node* parent,
                               CreateCallback callback) {
  Ref<Node> parentRef = parent;
  bool hasParent = parent != nullptr;
  LoadAsync(owner, path,
            [parentRef, hasParent, callback = std::move(callback)](const ak::Prefab* loaded) {
              // A copy under a parent that is gone would turn up as a stray scene root.
              Node* created = hasParent && !parentRef ? nullptr : Create(loaded, parentRef.get());
              if (callback) callback(created);
            });
}

Node* ObjectLoader::Create() {
  return Create(prefab, node());
}

Node* ObjectLoader::Create(const std::string& path) {
  return Create(Load(path), node());
}

void ObjectLoader::CreateAsync(const std::string& path, CreateCallback callback) {
  CreateAsync(this, path, node(), std::move(callback));
}

Routine ObjectLoader::LoadAsyncCo(std::string path, LoadCallback callback) {
  // Templates are builders registered in memory, so the "background" load is a one-frame wait;
  // the lookup happens on completion so a template registered meanwhile is found.
  co_await NextFrame{};
  callback(Load(path));
}

}  // namespace ak
