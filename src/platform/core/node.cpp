/*
 * Keeps the scene tree: each node is owned by its parent's _children or by the engine's _roots,
 * and _parent is a plain pointer back. Moves take the node out with Detach and hand the ownership
 * to the new list. The active state is cached per node, and RefreshActive carries changes down the
 * tree and to the engine, which calls the components. World transforms are not cached but worked
 * out through the parents on each request.
 */
#include "platform/core/node.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/system/log.h"

namespace ak {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Turns counter-clockwise with y up: (1, 0) by 90 degrees gives (0, 1), within rounding. An angle
// of 0 returns the input exactly.
Vec3 RotateZ(Vec3 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// Yields 0 for a zero divisor, so a node flattened to scale 0 does not spread infinities or NaN
// through the transforms.
float SafeDiv(float a, float b) {
  return b == 0 ? 0 : a / b;
}

// Depth first, a node before its children. An inactive node ends the search of its branch, as
// everything below it is inactive too.
template <class Pred>
Node* FindFirst(Node* node, Pred& pred) {
  if (!node->activeInHierarchy()) return nullptr;
  if (pred(node)) return node;
  for (int i = 0; i < node->childCount(); ++i)
    if (Node* hit = FindFirst(node->GetChild(i), pred)) return hit;
  return nullptr;
}

template <class Pred>
void FindEvery(Node* node, Pred& pred, std::vector<Node*>& out) {
  if (!node->activeInHierarchy()) return;
  if (pred(node)) out.push_back(node);
  for (int i = 0; i < node->childCount(); ++i) FindEvery(node->GetChild(i), pred, out);
}

}  // namespace

Node* Node::Create(std::string name, Node* parent) {
  Engine& engine = Engine::Current();
  std::unique_ptr<Node> node(new Node());
  Node* raw = node.get();
  raw->_name = std::move(name);
  // A dead or dying parent counts as none and the node becomes a root, so it does not join a
  // subtree that is being torn down.
  if (parent && parent->IsAlive() && !parent->_destroying) {
    raw->_parent = parent;
    raw->_activeInHierarchy = parent->_activeInHierarchy;
    parent->_children.push_back(std::move(node));
  } else {
    engine.AddRoot(std::move(node));
  }
  return raw;
}

Node::~Node() = default;

void Node::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  RefreshActive();
}

// Stops where the effective state does not change, since everything below depends on it: a child
// switched off itself stays off when its parent comes on, and its subtree is not visited. A node
// being destroyed is left to the engine's teardown.
void Node::RefreshActive() {
  bool now = _activeSelf && (!_parent || _parent->_activeInHierarchy);
  if (now == _activeInHierarchy || _destroying) return;
  _activeInHierarchy = now;
  Engine& engine = Engine::Current();
  // Callbacks below may flip this node again, or destroy, add or move its components and
  // children: the walk goes over copies of the lists, and every step re-checks that the state
  // it is propagating still holds. Objects destroyed meanwhile stay in memory until the frame's
  // end, and the engine skips them.
  std::vector<Component*> components;
  for (auto& c : _components) components.push_back(c.get());
  for (Component* c : components) {
    if (_activeInHierarchy != now) return;
    if (now) {
      engine.Activate(c);
    } else {
      engine.Deactivate(c);
    }
  }
  std::vector<Node*> children;
  for (auto& child : _children) children.push_back(child.get());
  for (Node* child : children) {
    if (_activeInHierarchy != now) return;
    // A child that a callback moved elsewhere was already refreshed by SetParent under its new
    // parent.
    if (child->_parent == this) child->RefreshActive();
  }
}

void Node::DontDestroyOnLoad() {
  // The flag sits on the root, where keptAcrossLoads looks for it; after a move to another tree,
  // that tree's root decides.
  root()->_keep = true;
}

bool Node::keptAcrossLoads() const {
  const Node* n = this;
  while (n->_parent) n = n->_parent;
  return n->_keep;
}

Node* Node::root() {
  Node* n = this;
  while (n->_parent) n = n->_parent;
  return n;
}

std::vector<std::unique_ptr<Node>>& Node::Siblings() {
  return _parent ? _parent->_children : Engine::Current()._roots;
}

// Hands the ownership to the caller, who must store or bury the node. _parent is left as it was;
// the result is null if the node is not in its list.
std::unique_ptr<Node> Node::Detach() {
  auto& siblings = Siblings();
  // From the back: teardown and despawning take recent nodes first, so this stays O(1) there
  // (a front-to-back search made destroying every root quadratic).
  for (size_t i = siblings.size(); i-- > 0;) {
    if (siblings[i].get() != this) continue;
    std::unique_ptr<Node> self = std::move(siblings[i]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(i));
    return self;
  }
  return nullptr;
}

bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = _parent; n; n = n->_parent)
    if (n == ancestor) return true;
  return false;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (parent == _parent || _destroying) return;
  if (parent == this || (parent && parent->IsChildOf(this))) {
    Log::Error("Cannot move '" + _name + "' under '" + parent->_name +
               "': a node cannot become a child of itself or of its own subtree.");
    return;
  }
  if (parent && (!parent->IsAlive() || parent->_destroying)) parent = nullptr;
  // Read before the move, because all three depend on the old parents.
  Vec3 worldPos = position(), worldEuler = eulerAngles(), worldScale = lossyScale();
  std::unique_ptr<Node> self = Detach();
  _parent = parent;
  if (parent) {
    parent->_children.push_back(std::move(self));
  } else {
    Engine::Current().AddRoot(std::move(self));
  }
  if (worldPositionStays) {
    // These setters convert through _parent, so they must follow its change.
    SetPosition(worldPos);
    SetEulerAngles(worldEuler);
    // Divides out the new parent's scale: world scale 2 under a parent of scale 4 becomes local
    // 0.5.
    Vec3 ps = parent ? parent->lossyScale() : Vec3::One();
    _localScale = {SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y),
                   SafeDiv(worldScale.z, ps.z)};
  }
  // Comes last, so the callbacks it triggers see the node in its final place.
  RefreshActive();
}

Node* Node::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return _children[index].get();
}

// A linear search, giving -1 if the node is not in its list. The const_cast is there only to call
// the non-const Siblings; nothing is changed.
int Node::GetSiblingIndex() const {
  auto& siblings = const_cast<Node*>(this)->Siblings();
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return -1;
}

void Node::SetSiblingIndex(int index) {
  auto& siblings = Siblings();
  int from = GetSiblingIndex();
  if (from < 0) return;
  int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  if (from == to) return;
  std::unique_ptr<Node> self = std::move(siblings[from]);
  // The target counts positions after the removal: moving A to 2 in A, B, C leaves B, C and then
  // inserts at the end, giving B, C, A.
  siblings.erase(siblings.begin() + from);
  siblings.insert(siblings.begin() + to, std::move(self));
}

void Node::SetAsLastSibling() {
  SetSiblingIndex(static_cast<int>(Siblings().size()) - 1);
}

// Walks down one name per '/' and, unlike the scene searches, also finds inactive nodes. It takes
// the first child that matches and does not go back: for "a/b" with two children named a, only the
// first is searched for b. An empty path gives null.
Node* Node::Find(std::string_view path) const {
  const Node* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (auto& child : current->_children)
      if (child->_name == part) {
        next = child.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return current == this ? nullptr : const_cast<Node*>(current);
}

// Goes through the roots in order, so the first active match in tree order wins when names repeat.
Node* Node::FindInScene(std::string_view name) {
  auto pred = [name](Node* n) { return n->_name == name; };
  for (auto& root : Engine::Current().roots())
    if (Node* hit = FindFirst(root.get(), pred)) return hit;
  return nullptr;
}

Node* Node::FindWithTag(std::string_view tag) {
  auto pred = [tag](Node* n) { return n->_tag == tag; };
  for (auto& root : Engine::Current().roots())
    if (Node* hit = FindFirst(root.get(), pred)) return hit;
  return nullptr;
}

std::vector<Node*> Node::FindAllWithTag(std::string_view tag) {
  std::vector<Node*> out;
  auto pred = [tag](Node* n) { return n->_tag == tag; };
  for (auto& root : Engine::Current().roots()) FindEvery(root.get(), pred, out);
  return out;
}

// Scales, rotates, then shifts, and passes the result up to the parent. With scale 2, 90 degrees
// and position (5, 0), the local point (1, 0) becomes (2, 0), (0, 2) and finally (5, 2).
Vec3 Node::TransformPoint(Vec3 local) const {
  Vec3 q = _localPosition + RotateZ(local.Scaled(_localScale), _localEuler.z);
  return _parent ? _parent->TransformPoint(q) : q;
}

// Undoes TransformPoint in reverse order, outermost parent first: (5, 2) in that example leads
// back to (1, 0). An axis with zero scale comes back as 0, since its original value is lost.
Vec3 Node::InverseTransformPoint(Vec3 world) const {
  Vec3 q = _parent ? _parent->InverseTransformPoint(world) : world;
  Vec3 d = RotateZ(q - _localPosition, -_localEuler.z);
  return {SafeDiv(d.x, _localScale.x), SafeDiv(d.y, _localScale.y), SafeDiv(d.z, _localScale.z)};
}

Vec3 Node::position() const {
  return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Node::SetPosition(Vec3 world) {
  _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
}

// Adding the angles matches TransformPoint, which rotates about z only. The sum is not wrapped:
// 270 under 180 reads as 450.
Vec3 Node::eulerAngles() const {
  Vec3 e = _localEuler;
  for (const Node* n = _parent; n; n = n->_parent) e = e + n->_localEuler;
  return e;
}

void Node::SetEulerAngles(Vec3 world) {
  _localEuler = _parent ? world - _parent->eulerAngles() : world;
}

// The product of all scales up to the root, axis by axis; rotation between the levels is not taken
// into account.
Vec3 Node::lossyScale() const {
  Vec3 s = _localScale;
  for (const Node* n = _parent; n; n = n->_parent) s = s.Scaled(n->_localScale);
  return s;
}

// The node link and the ownership are in place before Activate, since Awake may use both. On an
// inactive node the component is registered but waits until RefreshActive activates it.
void Node::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->_node = this;
  _components.push_back(std::move(component));
  Engine& engine = Engine::Current();
  engine.Register(c);
  if (_activeInHierarchy && !_destroying) engine.Activate(c);
}

bool Node::IsLive(const Component* c) {
  return c->IsAlive();
}

}  // namespace ak
