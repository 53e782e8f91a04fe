/*
 * Computes a node's rect, and the position of its pivot, from the parent's layout rect and four
 * stored fields: two anchors, pivot and size delta. Nothing derived is cached: rect() and the
 * anchored position are worked out on each call, climbing through the parents until a
 * layout-driving canvas or a node without layout ends the climb. Setters therefore read the old
 * values first, change a field, write the local position back, and pass any rect change down
 * through KeepChildrenAnchored.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/node.h"
#include "platform/ui/canvas.h"

namespace ak {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}

// The rect a canvas root drives, or null when the node is not one.
const Canvas* DrivingCanvas(const Node* node) {
  const Canvas* canvas = node->GetComponent<Canvas>();
  return canvas && canvas->drivesLayout() ? canvas : nullptr;
}

// The rect that children of `node` lay out in; zero when the node has no layout of its own.
Rect LayoutRectOf(const Node* node) {
  // With a zero rect the anchors fall on the parent's origin, so a child's size is its size delta
  // and its anchored position equals its local position.
  if (!node) return {};
  if (const Canvas* canvas = DrivingCanvas(node)) return canvas->rect();
  if (const auto* rt = node->GetComponent<RectTransform>()) return rt->rect();
  return {};
}

}  // namespace

RectTransform* RectTransform::Of(Node* node) {
  if (auto* rt = node->GetComponent<RectTransform>()) return rt;
  return node->AddComponent<RectTransform>();
}

Rect RectTransform::ParentRect() const {
  return LayoutRectOf(node()->parent());
}

Vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
  // The pivot also picks the point between the anchors. In a parent spanning x -100 to 100, with
  // anchors 0 and 1 and pivot 0.25, the reference is -100 + 200 * 0.25 = -50.
  Vec2 between = _anchorMin + Mul(_anchorMax - _anchorMin, _pivot);
  return parentRect.min() + Mul(parentRect.size(), between);
}

Vec2 RectTransform::SizeIn(const Rect& parentRect) const {
  // Equal anchors leave just the size delta. Anchors 0 and 1 in a 200-wide parent with a delta of
  // -20 give 180.
  return Mul(parentRect.size(), _anchorMax - _anchorMin) + _sizeDelta;
}

Rect RectTransform::rect() const {
  if (const Canvas* canvas = DrivingCanvas(node())) return canvas->rect();
  Vec2 size = SizeIn(ParentRect());
  // A 100 by 40 rect with pivot (0.5, 0) starts at (-50, 0), so the pivot is at the origin.
  return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::anchoredPosition() const {
  return node()->localPosition().xy() - AnchorReference(ParentRect());
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  SetAnchoredPosition3D({position.x, position.y, node()->localPosition().z});
}

Vec3 RectTransform::anchoredPosition3D() const {
  Vec2 ap = anchoredPosition();
  return {ap.x, ap.y, node()->localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vec3 position) {
  Vec2 at = AnchorReference(ParentRect()) + position.xy();
  node()->SetLocalPosition({at.x, at.y, position.z});
}

template <class F>
void RectTransform::ChangeKeepingPosition(F&& change) {
  // Both values depend on the fields about to change, so they must be read before change() runs.
  Vec3 ap = anchoredPosition3D();
  Rect before = rect();
  change();
  SetAnchoredPosition3D(ap);
  Rect after = rect();
  if (!(before == after)) KeepChildrenAnchored(node(), before, after);
}

void RectTransform::SetAnchorMin(Vec2 anchor) {
  ChangeKeepingPosition([&] { _anchorMin = anchor; });
}

void RectTransform::SetAnchorMax(Vec2 anchor) {
  ChangeKeepingPosition([&] { _anchorMax = anchor; });
}

void RectTransform::SetSizeDelta(Vec2 sizeDelta) {
  ChangeKeepingPosition([&] { _sizeDelta = sizeDelta; });
}

void RectTransform::SetSize(Vec2 size) {
  SetSizeDelta(size - Mul(ParentRect().size(), _anchorMax - _anchorMin));
}

Vec2 RectTransform::offsetMin() const {
  return anchoredPosition() - Mul(_sizeDelta, _pivot);
}

Vec2 RectTransform::offsetMax() const {
  return anchoredPosition() + Mul(_sizeDelta, Vec2{1, 1} - _pivot);
}

void RectTransform::SetOffsetMin(Vec2 offset) {
  // The upper-right corner stays where it is.
  Vec2 max = offsetMax();
  Vec2 sizeDelta = max - offset;
  Vec2 ap = offset + Mul(sizeDelta, _pivot);
  // This first restores the old anchored position; the call after it moves the pivot to match the
  // new size. Moving the node leaves its local rect unchanged, so the children need no second
  // pass.
  ChangeKeepingPosition([&] { _sizeDelta = sizeDelta; });
  SetAnchoredPosition(ap);
}

void RectTransform::SetOffsetMax(Vec2 offset) {
  // The lower-left corner stays where it is.
  Vec2 min = offsetMin();
  Vec2 sizeDelta = offset - min;
  Vec2 ap = min + Mul(sizeDelta, _pivot);
  ChangeKeepingPosition([&] { _sizeDelta = sizeDelta; });
  SetAnchoredPosition(ap);
}

void RectTransform::SetPivot(Vec2 pivot) {
  // The rect stays in place: its corners keep their offsets and the pivot moves inside it.
  Vec2 min = offsetMin();
  float z = node()->localPosition().z;
  Rect before = rect();
  // The field is set directly because ChangeKeepingPosition would hold the anchored position and
  // so shift the rect. The local rect is measured from the pivot, so it usually differs afterwards
  // and the children have to be moved back.
  _pivot = pivot;
  Vec2 ap = min + Mul(_sizeDelta, _pivot);
  SetAnchoredPosition3D({ap.x, ap.y, z});
  Rect after = rect();
  if (!(before == after)) KeepChildrenAnchored(node(), before, after);
}

void RectTransform::Stretch(Vec2 offsetMin, Vec2 offsetMax) {
  SetAnchorMin({0, 0});
  SetAnchorMax({1, 1});
  // Once both offsets are set, the size delta is offsetMax - offsetMin. Offsets (10, 10) and (-10,
  // -10) leave a margin of 10 on each side.
  SetOffsetMin(offsetMin);
  SetOffsetMax(offsetMax);
}

void RectTransform::KeepChildrenAnchored(Node* parent, const Rect& before, const Rect& after) {
  for (int i = 0; i < parent->childCount(); ++i) {
    Node* child = parent->GetChild(i);
    auto* rt = child->GetComponent<RectTransform>();
    // A canvas that drives its own layout takes its rect from itself, not from this parent.
    if (!rt || DrivingCanvas(child)) continue;
    // The parent has already changed, so rt->rect() would give the new size here. The old size and
    // anchored position are rebuilt from `before`.
    Vec2 size = rt->SizeIn(before);
    Rect childBefore{-rt->_pivot.x * size.x, -rt->_pivot.y * size.y, size.x, size.y};
    Vec3 local = child->localPosition();
    Vec2 ap = local.xy() - rt->AnchorReference(before);
    Vec2 at = rt->AnchorReference(after) + ap;
    child->SetLocalPosition({at.x, at.y, local.z});
    Rect childAfter = rt->rect();
    // The walk goes deeper only where a child's own rect changed; a child with equal anchors keeps
    // its size and ends it.
    if (!(childBefore == childAfter)) KeepChildrenAnchored(child, childBefore, childAfter);
  }
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
  Rect r = rect();
  const Node* n = node();
  return {n->TransformPoint({r.x, r.y}), n->TransformPoint({r.x + r.width, r.y}),
          n->TransformPoint({r.x + r.width, r.y + r.height}),
          n->TransformPoint({r.x, r.y + r.height})};
}

bool RectTransform::ContainsWorldPoint(Vec3 world) const {
  // InverseTransformPoint maps every point to the origin of a zero-scaled node, which would
  // make a popup scaled to nothing catch every tap.
  Vec3 scale = node()->lossyScale();
  if (scale.x == 0 || scale.y == 0) return false;
  return rect().Contains(node()->InverseTransformPoint(world).xy());
}

bool RectTransform::ScreenPointToLocal(Vec2 screen, Vec2* local) const {
  const Canvas* canvas = Canvas::Of(node());
  Vec3 scale = node()->lossyScale();
  if (!canvas || scale.x == 0 || scale.y == 0) return false;
  Vec2 world = canvas->ScreenToCanvasPoint(screen);
  // A null `local` just asks whether the conversion is possible.
  if (local) *local = node()->InverseTransformPoint(world).xy();
  return true;
}

}  // namespace ak
