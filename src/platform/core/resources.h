// Resources: templates (prefabs) registered by resource path and cloned under a parent, and
// text resources read from the assets directory.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace ak {

class Node;

// A template: a builder that creates the object under the given parent, plus the transform a
// fresh copy takes when the template names one (otherwise the builder's own placement stands).
struct Prefab {
  std::string path;
  std::function<Node*(Node* parent)> build;
  std::optional<Vec3> localPosition;
  std::optional<Vec3> localScale;
};

class Resources {
 public:
  Resources();

  void RegisterPrefab(const std::string& path, std::function<Node*(Node* parent)> build,
                      std::optional<Vec3> localPosition = std::nullopt,
                      std::optional<Vec3> localScale = std::nullopt);
  // Null when nothing is registered under the path.
  const Prefab* LoadPrefab(const std::string& path) const;
  // Every registered template's path, in path order.
  std::vector<std::string> PrefabPaths() const;

  // Runs the template's builder under `parent` in one build (so Awake comes after the builder
  // has set every field) and gives the copy the template's local position and scale, where the
  // template names them.
  static Node* Instantiate(const Prefab& prefab, Node* parent);

  // Text resource by name: "<root>/<name>", then with ".json" / ".txt", then the lowercase name.
  // Only regular files count, and no more than `maxBytes` of one are read: a caller with a limit
  // passes one more than it and refuses a text that long.
  std::optional<std::string> LoadText(const std::string& name,
                                      size_t maxBytes = static_cast<size_t>(-1)) const;
  // The file LoadText reads for `name`, or the empty text when there is none.
  std::string TextPath(const std::string& name) const;
  void SetAssetsRoot(std::string dir) { _assetsRoot = std::move(dir); }
  const std::string& assetsRoot() const { return _assetsRoot; }

 private:
  std::map<std::string, std::unique_ptr<Prefab>> _prefabs;
  std::string _assetsRoot;
};

}  // namespace ak
