// `archer-keep stages [--json]`: builds the 69 stage cells from the content and prints them.
#pragma once

#include <ostream>
#include <string>

namespace ak {

struct StagesOptions {
  std::string assetsDir;  // empty: the engine's assets directory
  bool json = false;      // a JSON array instead of the readable table
};

// Returns the exit code: 0, or 2 when the content is bad (its one-line message goes to `err`).
int RunStagesCommand(const StagesOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ak
