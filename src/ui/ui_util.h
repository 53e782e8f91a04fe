// UIUtil: clones of view and notice templates that land on the template's layout, and
// TemplateSource, the note on a node of the template it was built from.
//
// The engine has no generic node copy: a template is a builder registered by resource path. So a
// node can be cloned when it was itself built from a template (UIUtil marks every node it builds
// with a TemplateSource); the copy is built from the same template and then takes the nine layout
// fields of the node it copies, so a template node that its scene moved or resized is copied as
// it stands, active flag included.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace ak {

class Node;
struct Prefab;

class TemplateSource final : public Component {
 public:
  const Prefab* prefab = nullptr;
};

class UIUtil {
 public:
  // Builds the template at `path` under `parent`. An unknown path logs "Prefab not found: <path>"
  // and returns null.
  static Node* Clone(const std::string& path, Node* parent);
  // Builds a copy of `templateNode` under `parent`, then copies from the template's layout, in
  // this order: local scale, local rotation, anchored position (3D), anchor max, anchor min,
  // offset max, offset min, pivot, size. The copy takes the template's own active flag; an
  // inactive copy wakes when it is activated. Null (with an error line) for a node that was not
  // built from a template.
  static Node* Clone(Node* templateNode, Node* parent);
  // The layout copy on its own.
  static void CopyLayout(const Node* from, Node* to);
};

}  // namespace ak
