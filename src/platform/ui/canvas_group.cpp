/*
 * Works out what the groups on a node and its ancestors add up to. Each query starts from a
 * neutral value, 1 or true, and folds in the enabled groups from the node up to the root, so a
 * node without groups is unrestricted.
 */
#include "platform/ui/canvas_group.h"

#include "platform/core/math.h"
#include "platform/core/node.h"

namespace ak {
namespace {

// A group counts while it is enabled; its node's activity is the caller's business.
template <class F>
void ForEachGroup(const Node* node, F&& visit) {
  for (const Node* n = node; n; n = n->parent())
    for (int i = 0; i < n->componentCount(); ++i)
      if (auto* g = dynamic_cast<const CanvasGroup*>(n->GetComponentAt(i));
          g && g->IsAlive() && g->enabled())
        visit(*g);
}

}  // namespace

float CanvasGroup::AlphaAt(const Node* node) {
  float alpha = 1;
  // Clamped one by one, so an alpha of 2 cannot make up for a parent's 0.5.
  ForEachGroup(node, [&](const CanvasGroup& g) { alpha *= Clamp01(g.alpha); });
  return alpha;
}

bool CanvasGroup::InteractableAt(const Node* node) {
  bool allowed = true;
  ForEachGroup(node, [&](const CanvasGroup& g) { allowed = allowed && g.interactable; });
  return allowed;
}

bool CanvasGroup::BlocksRaycastsAt(const Node* node) {
  bool blocks = true;
  ForEachGroup(node, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
  return blocks;
}

}  // namespace ak
