// ContentService: the process's loaded content. Start-up loads it once from the assets directory
// (a bad file stops the start with a ContentError); the templates and the battle read it from here.
#pragma once

#include <memory>
#include <string>

#include "definitions/game_content.h"
#include "foundation/service.h"

namespace ak {

class ContentService : public Service<ContentService> {
 public:
  // Loads and checks every content file; on a ContentError the content held so far stays.
  const GameContent& Load(const std::string& assetsRoot);
  bool loaded() const { return _content != nullptr; }
  // The loaded content; throws std::logic_error before the first successful Load.
  const GameContent& content() const;

 private:
  std::shared_ptr<const GameContent> _content;
};

}  // namespace ak
