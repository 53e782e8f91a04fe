// UIUtil: template clones and the layout copy.
#include "ui/ui_util.h"

#include "foundation/object_loader.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/resources.h"
#include "platform/system/log.h"
#include "platform/ui/rect_transform.h"

namespace ak {

// Builds nodes from registered templates and marks each root with the prefab it came from, so that
// the node can be copied later by building that prefab again. Cloning by path loads, builds and
// marks; cloning a node reads the mark, builds afresh and then copies layout and active flag.
// Other changes made to the source node since it was built, such as its text or colours, do not
// reach the copy. Both ways return null on failure, so callers must test the result.
Node* UIUtil::Clone(const std::string& path, Node* parent) {
  const Prefab* prefab = ObjectLoader::Load(path);
  if (!prefab) return nullptr;
  Node* copy = Resources::Instantiate(*prefab, parent);
  if (!copy) {
    Log::Error("The template at '" + path + "' built nothing.");
    return nullptr;
  }
  copy->AddComponent<TemplateSource>()->prefab = prefab;
  return copy;
}

// The mark sits on the root of a build only, so a child inside a template cannot be cloned by
// itself unless it was made by UIUtil too.
Node* UIUtil::Clone(Node* templateNode, Node* parent) {
  if (!templateNode || !templateNode->IsAlive()) {
    Log::Error("UIUtil::Clone was given no template node.");
    return nullptr;
  }
  const TemplateSource* source = templateNode->GetComponent<TemplateSource>();
  if (!source || !source->prefab) {
    Log::Error("Cannot clone '" + templateNode->name() +
               "': it was not built from a registered template. Build it with UIUtil::Clone.");
    return nullptr;
  }
  const Prefab* prefab = source->prefab;
  Node* copy = nullptr;
  {
    // One build around the copy and its deactivation, so an inactive copy wakes only when it is
    // activated, as its template would.
    BuildScope build;
    copy = Resources::Instantiate(*prefab, parent);
    if (!copy) {
      Log::Error("The template at '" + prefab->path + "' built nothing.");
      return nullptr;
    }
    // The copy is marked as well, so it can serve as the source of further clones.
    copy->AddComponent<TemplateSource>()->prefab = prefab;
    CopyLayout(templateNode, copy);
    copy->SetActive(templateNode->activeSelf());
  }
  return copy;
}

void UIUtil::CopyLayout(const Node* from, Node* to) {
  to->SetLocalScale(from->localScale());
  to->SetLocalEulerAngles(from->localEulerAngles());
  // Without a RectTransform the source has no anchors, offsets or pivot to copy, and its plain
  // local position is enough.
  const RectTransform* src = from->GetComponent<RectTransform>();
  if (!src) {
    to->SetLocalPosition(from->localPosition());
    return;
  }
  RectTransform* dst = RectTransform::Of(to);
  dst->SetAnchoredPosition3D(src->anchoredPosition3D());
  dst->SetAnchorMax(src->anchorMax());
  dst->SetAnchorMin(src->anchorMin());
  dst->SetOffsetMax(src->offsetMax());
  dst->SetOffsetMin(src->offsetMin());
  dst->SetPivot(src->pivot());
  dst->SetSizeDelta(src->sizeDelta());
}

}  // namespace ak
