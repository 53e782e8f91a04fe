// GuidHelper: fresh random identifiers (RFC 4122 version 4) for new records.
#pragma once

#include <string>

namespace ak {

class GuidHelper {
 public:
  // 36 characters: lowercase hex digits in the groups 8-4-4-4-12 joined by hyphens. Drawn from
  // the operating system's random source, not the game generator, so a fixed game seed does
  // not make two players' records share ids.
  static std::string NewGuid();
};

}  // namespace ak
