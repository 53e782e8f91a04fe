/*
 * Keeps prefabs by path, builds copies of them under a parent, and reads text files below the
 * assets root. A copy is built and placed inside one build scope. Text loading first resolves the
 * name to an existing file, then reads it in chunks up to the caller's limit; a rejected name, a
 * missing file and a read error all come back as no value.
 */
#include "platform/core/resources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "platform/core/engine.h"
#include "platform/core/node.h"

namespace ak {

Resources::Resources() = default;

void Resources::RegisterPrefab(const std::string& path, std::function<Node*(Node* parent)> build,
                               std::optional<Vec3> localPosition, std::optional<Vec3> localScale) {
  // Re-registering keeps the same Prefab object: loaders and pools may hold a pointer to it.
  auto& slot = _prefabs[path];
  if (!slot) slot = std::make_unique<Prefab>();
  Prefab* prefab = slot.get();
  prefab->path = path;
  prefab->build = std::move(build);
  prefab->localPosition = localPosition;
  prefab->localScale = localScale;
}

const Prefab* Resources::LoadPrefab(const std::string& path) const {
  auto it = _prefabs.find(path);
  return it == _prefabs.end() ? nullptr : it->second.get();
}

Node* Resources::Instantiate(const Prefab& prefab, Node* parent) {
  if (!prefab.build) return nullptr;
  Node* node = nullptr;
  {
    // The inner block closes this scope before the return, so parent, position and scale are
    // settled while the build is still open.
    BuildScope build;
    node = prefab.build(parent);
    if (node) {
      // Comes before the position and scale, which are local and must relate to the final parent.
      if (node->parent() != parent) node->SetParent(parent);
      if (prefab.localPosition) node->SetLocalPosition(*prefab.localPosition);
      if (prefab.localScale) node->SetLocalScale(*prefab.localScale);
    }
  }
  return node;
}

std::vector<std::string> Resources::PrefabPaths() const {
  std::vector<std::string> paths;
  paths.reserve(_prefabs.size());
  for (const auto& [path, prefab] : _prefabs) paths.push_back(path);
  return paths;
}

std::string Resources::TextPath(const std::string& name) const {
  namespace fs = std::filesystem;
  // Resource names are ours, not the player's, but a name must still stay inside the assets.
  if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') return {};
  // Lowercases the name only, never the root. The unsigned char parameter matters: std::tolower is
  // undefined for negative values.
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const fs::path root(_assetsRoot);
  for (const std::string& candidate :
       {name, name + ".json", name + ".txt", lower, lower + ".json", lower + ".txt"}) {
    fs::path file = root / candidate;
    // With an error code the check doesn't throw; a candidate that can't be examined just doesn't
    // match.
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) return file.string();
  }
  return {};
}

std::optional<std::string> Resources::LoadText(const std::string& name, size_t maxBytes) const {
  std::string path = TextPath(name);
  if (path.empty()) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  char chunk[65536];
  while (text.size() < maxBytes && in) {
    // With maxBytes 100000 the first read asks for 65536 bytes and the second for at most 34464.
    in.read(chunk, static_cast<std::streamsize>(std::min(sizeof chunk, maxBytes - text.size())));
    text.append(chunk, static_cast<size_t>(in.gcount()));
  }
  // Reaching the end of the file sets eof and fail but not bad, so a short file still succeeds.
  if (in.bad()) return std::nullopt;
  return text;
}

}  // namespace ak
