/*
 * Turns the screen size into a canvas scale and rect, and walks the node tree to draw it or find
 * what a point hits. Refresh recomputes the layout on construction, on a display notification, in
 * Awake and when the reference resolution changes. Awake also decides whether the canvas is
 * nested; a nested one leaves its layout alone, is not listed with the render and UI systems, and
 * answers AppendDraw and Raycast with nothing.
 */
#include "platform/ui/canvas.h"

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/render/screen.h"
#include "platform/system/log.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace ak {
namespace {

// The enabled group on a node, if any (one is all a node needs).
const CanvasGroup* GroupOn(const Node* node) {
  for (int i = 0; i < node->componentCount(); ++i)
    if (auto* g = dynamic_cast<const CanvasGroup*>(node->GetComponentAt(i));
        g && g->IsAlive() && g->enabled())
      return g;
  return nullptr;
}

// Hierarchy order: a node's graphics, then its children in sibling order. `ahead` draws the tree
// as it will be once shown: inactive nodes and groups' alphas do not stop it.
void DrawTree(const Node* node, DrawList& list, float scale, float alpha, bool ahead = false) {
  if (!ahead && !node->activeInHierarchy()) return;
  // Alphas multiply on the way down: a group at 0.5 under another at 0.5 draws its graphics at
  // 0.25.
  if (const CanvasGroup* g = GroupOn(node); g && !ahead) alpha *= Clamp01(g->alpha);
  if (alpha <= 0) return;  // nothing below can show
  for (int i = 0; i < node->componentCount(); ++i)
    if (auto* graphic = dynamic_cast<const Graphic*>(node->GetComponentAt(i));
        graphic &&
        (ahead ? graphic->IsAlive() && graphic->enabled() : graphic->isActiveAndEnabled()))
      graphic->AppendDraw(list, scale, alpha);
  for (int i = 0; i < node->childCount(); ++i)
    DrawTree(node->GetChild(i), list, scale, alpha, ahead);
}

// Same order as drawing, so the last hit is the one on top.
void RaycastTree(const Node* node, Vec3 point, Graphic*& hit) {
  if (!node->activeInHierarchy()) return;
  // Returning here skips the whole subtree, so a group further down cannot switch raycasts back
  // on.
  if (const CanvasGroup* g = GroupOn(node); g && !g->blocksRaycasts) return;
  for (int i = 0; i < node->componentCount(); ++i) {
    auto* graphic = dynamic_cast<Graphic*>(node->GetComponentAt(i));
    if (!graphic || !graphic->raycastTarget || !graphic->isActiveAndEnabled()) continue;
    if (const RectTransform* rt = graphic->rectTransform(); rt && rt->ContainsWorldPoint(point))
      hit = graphic;
  }
  for (int i = 0; i < node->childCount(); ++i) RaycastTree(node->GetChild(i), point, hit);
}

}  // namespace

Canvas::Canvas() {
  Refresh();
  _resizeSubscription = Engine::Current().GetSystem<Display>().Subscribe([this] { Refresh(); });
}

Canvas::~Canvas() {
  SetListed(false);
  if (Engine* engine = Engine::TryCurrent())
    if (auto* display = engine->FindSystem<Display>()) display->Unsubscribe(_resizeSubscription);
}

void Canvas::SetReferenceResolution(Vec2 resolution) {
  // Written as a negated test so that NaN is refused too; Refresh divides by y.
  if (!(resolution.x > 0 && resolution.y > 0)) {
    Log::Error("Canvas reference resolution must be positive; kept " +
               std::to_string(_referenceResolution.x) + " x " +
               std::to_string(_referenceResolution.y) + ".");
    return;
  }
  _referenceResolution = resolution;
  Refresh();
}

void Canvas::Refresh() {
  if (_nested) return;
  Vec2 screen = Screen::size();
  // With the 1280 x 720 reference, a 2400 x 1080 screen gives scale 1.5 and a 1600 x 720 rect.
  _scale = screen.y / _referenceResolution.y;
  Rect now{0, 0, screen.x / _scale, screen.y / _scale};
  // Done before the early return below, so the node is put back at the origin even when the rect
  // has not changed.
  if (Node* n = node()) {
    n->SetLocalPosition({});
    n->SetLocalEulerAngles({});
    n->SetLocalScale(Vec3::One());
  }
  if (now == _rect) return;
  Rect before = _rect;
  _rect = now;
  if (node()) RectTransform::KeepChildrenAnchored(node(), before, now);
}

void Canvas::Awake() {
  // Starts at the parent, since this node's own canvas would match. This has to settle _nested
  // before SetListed is asked to list the canvas.
  for (const Node* n = node()->parent(); n; n = n->parent()) {
    if (n->GetComponent<Canvas>()) {
      _nested = true;
      Log::Error("Canvas on '" + node()->name() + "' sits under another canvas; it is drawn as " +
                 "part of that one. Remove it, or move its node to the scene root.");
      return;
    }
  }
  RectTransform::Of(node());
  Refresh();
}

void Canvas::OnEnable() {
  SetListed(true);
}

void Canvas::OnDisable() {
  SetListed(false);
}

void Canvas::SetListed(bool listed) {
  if (_nested) listed = false;
  // Makes repeats harmless: OnDisable followed by the destructor removes the canvas once.
  if (listed == _listed) return;
  if (listed) {
    Engine& engine = Engine::Current();
    engine.GetSystem<RenderSystem>().Add(static_cast<IScreenLayer*>(this));
    engine.GetSystem<UISystem>().Add(this);
  } else if (Engine* engine = Engine::TryCurrent()) {
    // Removal may come after the engine or one of its systems is gone, so each is looked up and
    // tested first.
    if (auto* render = engine->FindSystem<RenderSystem>())
      render->Remove(static_cast<IScreenLayer*>(this));
    if (auto* ui = engine->FindSystem<UISystem>()) ui->Remove(this);
  }
  _listed = listed;
}

void Canvas::AppendDraw(DrawList& list) {
  if (_nested || !node()) return;
  DrawTree(node(), list, _scale, 1);
}

void Canvas::AppendAhead(const Node* root, DrawList& list) const {
  if (root) DrawTree(root, list, _scale, 1, true);
}

Graphic* Canvas::Raycast(Vec2 screen) const {
  if (_nested || !node()) return nullptr;
  Graphic* hit = nullptr;
  RaycastTree(node(), ScreenToCanvasPoint(screen), hit);
  return hit;
}

Canvas* Canvas::Of(const Node* node) {
  Canvas* found = nullptr;
  // Does not stop at the first match: the last one found is the highest, the canvas that draws
  // those nested below it.
  for (const Node* n = node; n; n = n->parent())
    if (Canvas* c = n->GetComponent<Canvas>()) found = c;
  return found;
}

}  // namespace ak
