// The name a damaged file is moved to, beside it and never over anything already there.
#pragma once

#include <string>

namespace ak {

// "<path>.corrupt-<local time>", with "-2", "-3"… while that name (or, when `companionSuffix` is
// given, that name plus the suffix, e.g. a database's "-journal") is taken: a rename would
// silently replace it, and a file set aside is never to be lost.
std::string AsideName(const std::string& path, const std::string& companionSuffix = "");

}  // namespace ak
