// Trigger colliders: the Collider2D base with its box and circle shapes. A collider follows its
// node's world position, z rotation and scale, and takes part in contacts while it is enabled on
// an active node (it is listed with the physics system exactly then).
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/shape_overlap.h"

namespace ak {

class PhysicsSystem;

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  // Contacts are reported for pairs in which at least one collider is a trigger. This engine
  // has no solid collisions, so a pair of two non-trigger colliders reports nothing.
  bool isTrigger = true;
  Vec2 offset;  // the shape's centre in the node's local space

  // 0..31; the layer collision matrix (Physics2D::IgnoreLayerCollision) decides which pairs of
  // layers are tested at all.
  int layer() const { return _layer; }
  // Out-of-range layers are refused with an error line; the collider keeps its layer.
  void SetLayer(int layer);

  // The shape in world space at the node's current transform.
  virtual WorldShape WorldShapeNow() const = 0;
  Aabb bounds() const { return WorldShapeNow().Bounds(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;
  void SetListed(bool listed);

  int _layer = 0;
  bool _listed = false;           // registered with the physics system: it may have contacts
  bool _reportedBadPose = false;  // a non-finite transform was logged once
  uint32_t _serial = 0;           // identity while listed; a new one on every listing
  uint32_t _slot = 0;             // index in the physics system's collider list
};

// An oriented box: `size` in local units, rotated with the node's world z rotation.
class BoxCollider2D final : public Collider2D {
 public:
  Vec2 size{1, 1};

  WorldShape WorldShapeNow() const override;
};

// A circle; a non-uniform scale uses the larger of its x and y factors.
class CircleCollider2D final : public Collider2D {
 public:
  float radius = 0.5f;

  WorldShape WorldShapeNow() const override;
};

}  // namespace ak
