// RectTransform: rectangle layout of a UI node inside its parent's rect — anchors, pivot, size
// and anchored position, with the offsets of the rect's corners as a second view of the same.
//
// The node's local position stays the truth (tweens move UI nodes by position); the anchored
// position is derived from it and the parent rect, and setting it sets the local position.
// When a parent rect changes size or pivot (a window resize reaching the canvas, a stretched
// parent), each child keeps its anchored position, so anchored elements stay put.
//
// Every setter keeps the anchored position and size delta, except the two offsets (which move
// one corner) and the pivot (which keeps the rect in place). So copying a layout field by field —
// scale, rotation, anchored position, anchors, offsets, pivot, size — lands on the source's rect
// even when the pivots differed.
#pragma once

#include <array>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/rect.h"

namespace ak {

class RectTransform final : public Component {
 public:
  // The node's RectTransform, added when it has none.
  static RectTransform* Of(Node* node);

  Vec2 anchorMin() const { return _anchorMin; }
  void SetAnchorMin(Vec2 anchor);
  Vec2 anchorMax() const { return _anchorMax; }
  void SetAnchorMax(Vec2 anchor);
  Vec2 pivot() const { return _pivot; }
  void SetPivot(Vec2 pivot);
  // The rect's size minus the size of the anchor box in the parent.
  Vec2 sizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vec2 sizeDelta);
  // Where the pivot sits relative to the anchor reference point (the point between the anchors
  // that the pivot picks).
  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);
  Vec3 anchoredPosition3D() const;
  void SetAnchoredPosition3D(Vec3 position);
  // Lower-left and upper-right corners relative to the lower-left / upper-right anchors.
  Vec2 offsetMin() const;
  void SetOffsetMin(Vec2 offset);
  Vec2 offsetMax() const;
  void SetOffsetMax(Vec2 offset);

  // The rect in the node's local space (the pivot at the origin). On a canvas root it is the
  // canvas rect.
  Rect rect() const;
  Vec2 size() const { return rect().size(); }
  // Sets sizeDelta so the rect has this size under the current anchors.
  void SetSize(Vec2 size);
  // Anchors to the parent's corners with the given offsets (zero: fill the parent).
  void Stretch(Vec2 offsetMin = {}, Vec2 offsetMax = {});

  // World corners: lower-left, lower-right, upper-right, upper-left.
  std::array<Vec3, 4> WorldCorners() const;
  // Whether a world (canvas-unit) point falls inside the rect, honouring the node's rotation and
  // scale. A node scaled to zero on either axis contains nothing.
  bool ContainsWorldPoint(Vec3 world) const;
  // The screen pixel in this rect's local space, through the canvas above; false when there is
  // no canvas or the node is scaled to zero.
  bool ScreenPointToLocal(Vec2 screen, Vec2* local) const;

  // Re-derives the local positions of the node's child rects after its rect went from `before`
  // to its current rect, so they keep their anchored positions. Called by the setters here and by
  // the canvas when the screen changes.
  static void KeepChildrenAnchored(Node* parent, const Rect& before, const Rect& after);

 private:
  Rect ParentRect() const;
  Vec2 AnchorReference(const Rect& parentRect) const;
  Vec2 SizeIn(const Rect& parentRect) const;
  // Applies a change of the layout fields while keeping the anchored position, then tells the
  // children if the rect changed.
  template <class F>
  void ChangeKeepingPosition(F&& change);

  Vec2 _anchorMin{0.5f, 0.5f};
  Vec2 _anchorMax{0.5f, 0.5f};
  Vec2 _pivot{0.5f, 0.5f};
  Vec2 _sizeDelta{100, 100};
};

}  // namespace ak
