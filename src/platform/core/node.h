// Node: the scene-graph object. It owns its components and children, has a name, a tag, an
// active flag and a 2D transform (Euler angles in degrees; z is the 2D rotation).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace ak {

class Component;

class Node final : public Object {
 public:
  // Creates a node under `parent`, or as a root of the current scene when parent is null.
  static Node* Create(std::string name = "Node", Node* parent = nullptr);
  ~Node() override;

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);

  // Roots survive scene loads when kept; marking any node keeps its root.
  void DontDestroyOnLoad();
  bool keptAcrossLoads() const;

  // --- hierarchy ---
  Node* parent() const { return _parent; }
  Node* root();
  // Moves the node under `parent` (null: a scene root) as its last child.
  void SetParent(Node* parent, bool worldPositionStays = false);
  int childCount() const { return static_cast<int>(_children.size()); }
  Node* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Node* ancestor) const;
  // Child by name, or by a path of names separated by '/'. Inactive children count.
  Node* Find(std::string_view path) const;
  // First active node with that name anywhere in the loaded scenes.
  static Node* FindInScene(std::string_view name);
  static Node* FindWithTag(std::string_view tag);
  static std::vector<Node*> FindAllWithTag(std::string_view tag);

  // --- transform ---
  Vec3 localPosition() const { return _localPosition; }
  void SetLocalPosition(Vec3 p) { _localPosition = p; }
  Vec3 localEulerAngles() const { return _localEuler; }
  void SetLocalEulerAngles(Vec3 e) { _localEuler = e; }
  Vec3 localScale() const { return _localScale; }
  void SetLocalScale(Vec3 s) { _localScale = s; }
  Vec3 position() const;
  void SetPosition(Vec3 world);
  Vec3 eulerAngles() const;
  void SetEulerAngles(Vec3 world);
  Vec3 lossyScale() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // --- components ---
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && IsLive(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && IsLive(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& child : _children)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->_parent)
      if (T* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  int componentCount() const { return static_cast<int>(_components.size()); }
  Component* GetComponentAt(int index) const { return _components[index].get(); }

 private:
  friend class Engine;
  friend class Component;

  Node() = default;
  void Attach(std::unique_ptr<Component> component);
  static bool IsLive(const Component* c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (auto& child : _children) child->CollectInChildren<T>(out, includeInactive);
  }
  void RefreshActive();
  std::unique_ptr<Node> Detach();
  std::vector<std::unique_ptr<Node>>& Siblings();

  std::string _name;
  std::string _tag = "Untagged";
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _keep = false;
  bool _destroying = false;
  Node* _parent = nullptr;
  std::vector<std::unique_ptr<Node>> _children;
  std::vector<std::unique_ptr<Component>> _components;
  Vec3 _localPosition;
  Vec3 _localEuler;
  Vec3 _localScale = Vec3::One();
};

}  // namespace ak
