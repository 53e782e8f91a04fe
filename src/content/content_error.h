// ContentError: a content file that cannot be used. Its message is one line naming the file, the
// field and what is wrong, e.g. "content/enemies.json: enemies[2].hpMax: must be a positive
// number, not -5"; start-up prints it and stops.
#pragma once

#include <stdexcept>

namespace ak {

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace ak
