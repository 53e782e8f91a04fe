// ContentService: load once, read everywhere.
#include "content/content_service.h"

#include <stdexcept>

#include "content/content_loader.h"
#include "platform/system/log.h"

namespace ak {

// Holds one GameContent and hands out references to it. The new content is complete before it
// replaces the old, so a throw changes nothing, but a successful reload releases the old content
// and references taken earlier must not be used.
const GameContent& ContentService::Load(const std::string& assetsRoot) {
  auto content = std::make_shared<const GameContent>(ContentLoader::Load(assetsRoot));
  _content = std::move(content);
  Log::Info("Content loaded from " + assetsRoot + ": " + std::to_string(_content->enemies.size()) +
            " enemy kinds, " + std::to_string(_content->stages.rows.size()) + " stage rows, " +
            std::to_string(_content->arrows.size()) + " arrow levels");
  return *_content;
}

const GameContent& ContentService::content() const {
  if (!_content) throw std::logic_error("ContentService: content() before Load; load it at start.");
  return *_content;
}

}  // namespace ak
