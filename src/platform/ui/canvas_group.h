// CanvasGroup: one opacity and two switches for a node and everything under it. Groups nest:
// the effective alpha is the product of the groups above, and interactable / blocksRaycasts
// hold only when every group above allows them. A disabled group counts for nothing.
#pragma once

#include "platform/core/component.h"

namespace ak {

class CanvasGroup final : public Component {
 public:
  float alpha = 1;             // 0..1
  bool interactable = true;    // buttons below accept clicks
  bool blocksRaycasts = true;  // targets below catch touches

  // The effect of every enabled group on and above `node`.
  static float AlphaAt(const Node* node);
  static bool InteractableAt(const Node* node);
  static bool BlocksRaycastsAt(const Node* node);
};

}  // namespace ak
