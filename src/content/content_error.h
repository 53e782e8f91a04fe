// ContentError: a content file that cannot be used. Its message is one line naming the file, the
// field and what is wrong, e.g. "content/enemies.json: enemies[2].hpMax: must be a positive
// number, not -5"; start-up prints it and stops. Whatever the file holds, the message stays one
// line: control characters and bytes that are not UTF-8 are escaped.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/system/json_text.h"

namespace ak {

class ContentError : public std::runtime_error {
 public:
  explicit ContentError(const std::string& what) : std::runtime_error(OneLine(what)) {}
};

}  // namespace ak
