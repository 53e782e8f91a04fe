// ObjectLoader: loads object templates from the engine's resources by path and creates copies of
// them under a parent, at once or on a later frame. As a component it also offers the same on its
// own node with a template set by the scene's builder.
//
// A path that names no template logs "Prefab not found: <path>" once and hands an empty template
// on: Create of an empty template creates nothing and returns null, and the callbacks of the
// background forms receive null. Nothing throws.
#pragma once

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/resources.h"

namespace ak {

class Node;

class ObjectLoader : public Component {
 public:
  using LoadCallback = std::function<void(const ak::Prefab*)>;
  using CreateCallback = std::function<void(Node*)>;

  // The registered template, or null (with the error line) when there is none.
  static const ak::Prefab* Load(const std::string& path);
  // A copy of `prefab` under `parent` (null: a scene root) with the template's local position and
  // scale. Null for an empty template.
  static Node* Create(const ak::Prefab* prefab, Node* parent);
  static Node* Create(const std::string& path, Node* parent);
  // Starts the load as a routine on `owner`; `callback` (required) receives the template on the
  // next frame, never inside the call. Nothing is delivered if the owner is deactivated or
  // destroyed first; on an inactive owner nothing starts (the engine logs why).
  static void LoadAsync(Component* owner, const std::string& path, LoadCallback callback);
  // LoadAsync, then `callback` (optional) with Create(template, parent). If `parent` was given and
  // has been destroyed by then, nothing is created and the callback receives null.
  static void CreateAsync(Component* owner, const std::string& path, Node* parent,
                          CreateCallback callback);

  // The same on this component's node, with `prefab` as the template.
  Node* Create();
  Node* Create(const std::string& path);
  void CreateAsync(const std::string& path, CreateCallback callback);

  const ak::Prefab* prefab = nullptr;

 private:
  static Routine LoadAsyncCo(std::string path, LoadCallback callback);
};

}  // namespace ak
