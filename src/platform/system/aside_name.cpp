/*
 * Builds a timestamped name beside the given path, then counts up from 2 until neither it nor its
 * companion exists.
 */
#include "platform/system/aside_name.h"

#include <ctime>
#include <filesystem>

namespace ak {

std::string AsideName(const std::string& path, const std::string& companionSuffix) {
  namespace fs = std::filesystem;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + ".corrupt-" + stamp;
  std::string name = base;
  std::error_code ec;
  auto taken = [&](const std::string& candidate) {
    // symlink_status does not follow links, so a link with a missing target still counts as taken.
    return fs::exists(fs::symlink_status(candidate, ec)) ||
           (!companionSuffix.empty() && fs::exists(candidate + companionSuffix, ec));
  };
  for (int n = 2; taken(name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

}  // namespace ak
